// One outgoing transition of a DFA node, held by value in its source node.
#pragma once

#include "core/automata/DfaEdge.h"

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

  /// The model file's record: the target (tracked), then the edge.
  template <class Archive>
  void serialize(Archive& ar, const unsigned int /*version*/) {
    ar & target;
    ar & edge;
  }

private:
  DfaEdge edge;     // the label
  DfaNode* target;  // not owned: the automaton's nodes are freed by DFA::destroy
};

}  // namespace Dialog
}  // namespace RZ
