// Conversions of framework references into RZValue. Elements, keys, values and members are each
// converted into a fresh value (RZValue::fromAnyReference) and appended, so a failure keeps what
// was appended before it.
#include "value/RZValueConverter.h"

#include "value/RZValue.h"
#include "value/RZValueChecks.h"

#include <climits>

// Byte size 0 marks a truth value and gives a Bool. Any other integer keeps only its low 32 bits,
// so 4294967297 (2^32 + 1) becomes Int 1.
void RZValueConverter::visitInt(std::int64_t value, bool, unsigned int byteSize) {
  if (byteSize == 0)
    *target = value != 0;
  else
    *target = static_cast<int>(static_cast<std::uint32_t>(value));
}

// Goes through the double assignment, so the value is stored narrowed to a 32-bit Float.
void RZValueConverter::visitFloat(double value, unsigned int) { *target = value; }

void RZValueConverter::visitString(const char* data, std::size_t size) {
  *target = RZValue(std::string(data, size));
}

void RZValueConverter::visitList(const std::vector<ku::AnyReference>& elements) {
  // Emptying first turns an Invalid target into an empty Array and drops any old elements, so the
  // pushes start from zero.
  target->arraySetSize(0);
  for (const ku::AnyReference& element : elements)
    target->arrayPush(RZValue::fromAnyReference(element));
}

void RZValueConverter::visitVarArgs(const std::vector<ku::AnyReference>& elements) { visitList(elements); }

namespace {

// A failure converting `second` throws before the pair is returned, so no half-built pair reaches
// the target.
RZValue pairOf(RZValue first, const ku::AnyReference& second) {
  RZValue pair;
  pair.arrayPush(first);
  pair.arrayPush(RZValue::fromAnyReference(second));
  return pair;
}

}  // namespace

void RZValueConverter::visitMap(const std::vector<std::pair<ku::AnyReference, ku::AnyReference>>& entries) {
  target->arraySetSize(0);
  for (const auto& entry : entries)
    target->arrayPush(pairOf(RZValue::fromAnyReference(entry.first), entry.second));
}

void RZValueConverter::visitTuple(const std::string&, const std::vector<ku::AnyReference>& members,
                                  const std::vector<std::string>& names) {
  // Structures without member names become plain lists of their members.
  if (names.empty())
    return visitList(members);
  target->arraySetSize(0);
  // The target is emptied before this check, so a name/member count mismatch leaves an empty Array
  // behind.
  if (names.size() != members.size())
    RZVALUE_THROW("conversion", "Mismatch struct size. size(variableName) != size(value)");
  for (std::size_t i = 0; i < members.size(); ++i)
    target->arrayPush(pairOf(RZValue(names[i]), members[i]));
}

void RZValueConverter::visitDynamic(const ku::AnyReference& content) {
  // An object content is refused here rather than passed on to conversion.
  if (content.kind() == ku::TypeKind::Object)
    RZVALUE_THROW("conversion", "object type not handled");
  *target = RZValue::fromAnyReference(content);
}

void RZValueConverter::visitRaw(const char* data, std::size_t size) {
  // setBinary takes an int count, so a size above INT_MAX throws "Assert failed" instead of
  // wrapping to a wrong count.
  RZVALUE_ASSERT(size <= static_cast<std::size_t>(INT_MAX));
  target->setBinary(data, static_cast<int>(size));
}

void RZValueConverter::visitObject(const ku::AnyReference&) { RZVALUE_THROW("conversion", "object type not handled"); }

void RZValueConverter::visitAnyObject(const ku::AnyReference&) {
  RZVALUE_THROW("conversion", "object type not handled");
}

void RZValueConverter::visitPointer(const ku::AnyReference&) { RZVALUE_THROW("conversion", "pointer type not handled"); }

void RZValueConverter::visitIterator(const ku::AnyReference&) {
  RZVALUE_THROW("conversion", "iterator type not handled");
}

void RZValueConverter::visitUnknown(const ku::AnyReference&) { RZVALUE_THROW("conversion", "unknown type not handled"); }
