// Kinds, conversions and equality of the dynamic value.
#include "platform/AnyValue.h"

namespace ku {

AnyValue::AnyValue(bool value) : valueKind(Kind::Bool), boolValue(value) {}
AnyValue::AnyValue(int value) : valueKind(Kind::Int), intValue(value) {}
AnyValue::AnyValue(unsigned int value) : valueKind(Kind::Int), intValue(value) {}
AnyValue::AnyValue(long value) : valueKind(Kind::Int), intValue(value) {}
AnyValue::AnyValue(long long value) : valueKind(Kind::Int), intValue(value) {}
AnyValue::AnyValue(unsigned long value) : valueKind(Kind::Int), intValue(static_cast<std::int64_t>(value)) {}
AnyValue::AnyValue(unsigned long long value) : valueKind(Kind::Int), intValue(static_cast<std::int64_t>(value)) {}
AnyValue::AnyValue(double value) : valueKind(Kind::Float), floatValue(value) {}
AnyValue::AnyValue(float value) : valueKind(Kind::Float), floatValue(value) {}
// A null pointer gives an empty String rather than an error.
AnyValue::AnyValue(const char* value) : valueKind(Kind::String), stringValue(value ? value : "") {}
AnyValue::AnyValue(std::string value) : valueKind(Kind::String), stringValue(std::move(value)) {}
AnyValue::AnyValue(List value) : valueKind(Kind::List), listValue(std::move(value)) {}
AnyValue::AnyValue(Map value) : valueKind(Kind::Map), mapValue(std::move(value)) {}

// The default constructor gives Invalid; this kind is the valid empty value, which isValid()
// accepts and hasValue() rejects.
AnyValue AnyValue::none() {
  AnyValue value;
  value.valueKind = Kind::None;
  return value;
}

// Declared [[noreturn]], so the conversions below may end on this call without returning a value.
void AnyValue::refuse(const char* wanted) const {
  throw AnyValueError(std::string("cannot convert a value of kind ") + kindName(valueKind) + " to " + wanted);
}

bool AnyValue::toBool() const {
  if (valueKind == Kind::Bool) return boolValue;
  // Any non-zero Int is true, e.g. 2 gives true and 0 false; a Float is refused.
  if (valueKind == Kind::Int) return intValue != 0;
  refuse("bool");
}

std::int64_t AnyValue::toInt() const {
  if (valueKind == Kind::Int) return intValue;
  if (valueKind == Kind::Bool) return boolValue ? 1 : 0;
  // The cast drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
  if (valueKind == Kind::Float) return static_cast<std::int64_t>(floatValue);
  refuse("int");
}

double AnyValue::toDouble() const {
  if (valueKind == Kind::Float) return floatValue;
  if (valueKind == Kind::Int) return static_cast<double>(intValue);
  refuse("float");
}

std::string AnyValue::toString() const {
  if (valueKind == Kind::String) return stringValue;
  refuse("string");
}

const AnyValue::List& AnyValue::toList() const {
  if (valueKind == Kind::List) return listValue;
  refuse("list");
}

const AnyValue::Map& AnyValue::toMap() const {
  if (valueKind == Kind::Map) return mapValue;
  refuse("map");
}

// toList throws unless this is a List, and toString throws on the first item that is not a String,
// so the whole conversion fails rather than yielding a partial list.
std::vector<std::string> AnyValue::toStringList() const {
  std::vector<std::string> texts;
  for (const AnyValue& item : toList())
    texts.push_back(item.toString());
  return texts;
}

// A Float uses std::to_string's fixed six decimals, e.g. 1.5 gives "1.500000"; Invalid, None, List
// and Map give empty text.
std::string AnyValue::text() const {
  switch (valueKind) {
    case Kind::Bool: return boolValue ? "true" : "false";
    case Kind::Int: return std::to_string(intValue);
    case Kind::Float: return std::to_string(floatValue);
    case Kind::String: return stringValue;
    default: return std::string();
  }
}

bool AnyValue::operator==(const AnyValue& other) const {
  // Kinds must match exactly, so Int 1 differs from Float 1.0 and from Bool true.
  if (valueKind != other.valueKind) return false;
  switch (valueKind) {
    case Kind::Bool: return boolValue == other.boolValue;
    case Kind::Int: return intValue == other.intValue;
    case Kind::Float: return floatValue == other.floatValue;
    case Kind::String: return stringValue == other.stringValue;
    case Kind::List: return listValue == other.listValue;
    case Kind::Map: return mapValue == other.mapValue;
    // Invalid equals Invalid and None equals None, since neither holds anything to compare.
    default: return true;
  }
}

const char* AnyValue::kindName(Kind kind) {
  switch (kind) {
    case Kind::Invalid: return "invalid";
    case Kind::None: return "none";
    case Kind::Bool: return "bool";
    case Kind::Int: return "int";
    case Kind::Float: return "float";
    case Kind::String: return "string";
    case Kind::List: return "list";
    case Kind::Map: return "map";
  }
  // Reached only for a value outside the enumerators, since every one returns above.
  return "";
}

}  // namespace ku
