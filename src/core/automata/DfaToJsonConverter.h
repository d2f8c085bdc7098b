// The JSON form of a DFA: a "nodes" array of {"name", "group"} entries and a "links" array of
// {"source", "target", "value"} entries, written by the property-tree JSON writer (every value a
// string).
#pragma once

#include "core/automata/DfaVisitor.h"

#include <QHash>
#include <boost/property_tree/ptree.hpp>
#include <string>

namespace RZ {
namespace Dialog {

class DfaToJsonConverter : public DfaVisitor {
public:
  void visit(DfaNode* node) override;
  /// The pretty-printed JSON text of the entries so far.
  std::string getJson() const;

private:
  int xGetNodeNumber(const DfaNode* node);

  boost::property_tree::ptree nodes;   // one entry per visited node
  boost::property_tree::ptree links;   // one entry per link of a visited node
  QHash<const DfaNode*, int> numbers;  // node numbers, given when a node is first met
};

}  // namespace Dialog
}  // namespace RZ
