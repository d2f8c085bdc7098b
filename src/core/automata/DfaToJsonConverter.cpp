// The JSON form of a DFA.
#include "core/automata/DfaToJsonConverter.h"

#include "core/automata/DfaNode.h"

#include <boost/property_tree/json_parser.hpp>
#include <sstream>

namespace RZ {
namespace Dialog {

namespace {
const int NodeGroup = 1;  // every node is drawn in the same group
const int LinkValue = 4;  // every link has the same weight
}  // namespace

int DfaToJsonConverter::xGetNodeNumber(const DfaNode* node) {
  auto found = numbers.constFind(node);
  if (found == numbers.constEnd()) found = numbers.insert(node, numbers.size());
  return found.value();
}

void DfaToJsonConverter::visit(DfaNode* node) {
  const int number = xGetNodeNumber(node);
  boost::property_tree::ptree entry;
  entry.put("name", number);
  entry.put("group", NodeGroup);
  nodes.push_back(std::make_pair("", entry));
  for (const DfaLink& link : node->getLinks()) {
    boost::property_tree::ptree linkEntry;
    linkEntry.put("source", number);
    linkEntry.put("target", xGetNodeNumber(link.getTarget()));
    linkEntry.put("value", LinkValue);
    links.push_back(std::make_pair("", linkEntry));
  }
}

std::string DfaToJsonConverter::getJson() const {
  boost::property_tree::ptree tree;
  tree.add_child("nodes", nodes);
  tree.add_child("links", links);
  std::ostringstream out;
  boost::property_tree::write_json(out, tree, true);
  return out.str();
}

}  // namespace Dialog
}  // namespace RZ
