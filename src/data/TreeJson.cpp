// Compact JSON writing of property trees.
#include "data/TreeJson.h"

#include <boost/property_tree/json_parser.hpp>
#include <sstream>

namespace RZ {
namespace Dialog {

QString treeToJson(const boost::property_tree::ptree& tree) {
  std::ostringstream text;
  boost::property_tree::write_json(text, tree, false);
  return QString::fromStdString(text.str());
}

}  // namespace Dialog
}  // namespace RZ
