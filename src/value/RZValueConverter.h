// The visitor that the framework's type dispatch calls to fill an RZValue from a reference of
// any framework type: numbers and strings become scalars, lists, maps and structures become
// Arrays (maps and named structures as [key, value] pairs), raw bytes a Binary. Objects,
// pointers, iterators and unnamed kinds are refused with RZError("RZValue", "conversion", ...).
#pragma once

#include "platform/AnyReference.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class RZValue;

class RZValueConverter {
public:
  /// Aims the converter at `value`, which it fills in place.
  explicit RZValueConverter(RZValue* value) : target(value) {}

  void visitVoid() {}
  /// A truth value (byte size 0) becomes a Bool, any other integer an Int of its low 32 bits.
  void visitInt(std::int64_t value, bool isSigned, unsigned int byteSize);
  void visitFloat(double value, unsigned int byteSize);
  /// A String of the bytes, NULs included.
  void visitString(const char* data, std::size_t size);
  /// The target is emptied as an Array (an Int target throws), then gets one element each.
  void visitList(const std::vector<ku::AnyReference>& elements);
  void visitVarArgs(const std::vector<ku::AnyReference>& elements);
  /// An Array of [key, value] Arrays.
  void visitMap(const std::vector<std::pair<ku::AnyReference, ku::AnyReference>>& entries);
  /// An Array of [name, member] Arrays, or of the members when there are no names; a number of
  /// names that differs from the number of members throws.
  void visitTuple(const std::string& className, const std::vector<ku::AnyReference>& members,
                  const std::vector<std::string>& names);
  /// The content, converted and assigned; an object content throws.
  void visitDynamic(const ku::AnyReference& content);
  /// A Binary of the bytes.
  void visitRaw(const char* data, std::size_t size);
  [[noreturn]] void visitObject(const ku::AnyReference& reference);
  [[noreturn]] void visitAnyObject(const ku::AnyReference& reference);
  [[noreturn]] void visitPointer(const ku::AnyReference& reference);
  [[noreturn]] void visitIterator(const ku::AnyReference& reference);
  [[noreturn]] void visitUnknown(const ku::AnyReference& reference);

private:
  RZValue* target;  // the value being filled; not owned
};
