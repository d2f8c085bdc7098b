// One outgoing transition of a DFA node, held by value in its source node.
#pragma once

#include "core/automata/DfaEdge.h"

#include <boost/archive/archive_exception.hpp>

namespace RZ {
namespace Dialog {

class DfaNode;

class DfaLink {
public:
  /// An empty edge and no target.
  DfaLink() : target(nullptr) {}
  DfaLink(const DfaEdge& edge, DfaNode* target) : edge(edge), target(target) {}

  const DfaEdge& getEdge() const { return edge; }
  DlgElement* getElement() const { return edge.getElement(); }
  DfaNode* getTarget() const { return target; }

  /// The model file's record: the target (tracked), then the edge. A link always leads to a node,
  /// so a file whose link leads nowhere is damaged: every walk of the automaton would follow it.
  template <class Archive>
  void serialize(Archive& ar, const unsigned int /*version*/) {
    ar & target;
    if (Archive::is_loading::value && target == nullptr)
      throw boost::archive::archive_exception(boost::archive::archive_exception::other_exception, "link without a target");
    ar & edge;
  }

private:
  DfaEdge edge;     // the label
  DfaNode* target;  // not owned: the automaton's nodes are freed by DFA::destroy
};

}  // namespace Dialog
}  // namespace RZ
