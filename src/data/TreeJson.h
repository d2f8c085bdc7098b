// The compact JSON text of a property tree, as the session record and the log records are sent:
// one line, every value a JSON string, keys in the order of the tree's children, a line break at
// the end. UTF-8 bytes pass through unchanged.
#pragma once

#include <QString>
#include <boost/property_tree/ptree.hpp>

namespace RZ {
namespace Dialog {

/// The tree written by the property-tree JSON writer in its compact form, decoded from UTF-8.
/// Throws boost::property_tree::json_parser_error when a node holds both a value and children,
/// or when the root holds a value.
QString treeToJson(const boost::property_tree::ptree& tree);

}  // namespace Dialog
}  // namespace RZ
