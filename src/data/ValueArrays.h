// Small builders of RZValue Arrays: the rows and [column, value] pairs handed to the database
// module, and the arrays written into the robot memory.
#pragma once

#include "value/RZValue.h"

#include <initializer_list>
#include <string>

namespace RZ {
namespace Dialog {

/// An Array of the values, in order; an empty list gives an empty Array.
inline RZValue arrayOf(std::initializer_list<RZValue> values) {
  RZValue array;
  array.arraySetSize(0);
  for (const RZValue& value : values)
    array.arrayPush(value);
  return array;
}

/// The [column name, value] pair of a database row.
inline RZValue columnPair(const std::string& column, const RZValue& value) { return arrayOf({RZValue(column), value}); }

}  // namespace Dialog
}  // namespace RZ
