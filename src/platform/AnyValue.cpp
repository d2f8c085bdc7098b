// Kinds, conversions and equality of the dynamic value.
#include "platform/AnyValue.h"

namespace ku {

AnyValue::AnyValue(bool value) : fKind(Kind::Bool), fBool(value) {}
AnyValue::AnyValue(int value) : fKind(Kind::Int), fInt(value) {}
AnyValue::AnyValue(unsigned int value) : fKind(Kind::Int), fInt(value) {}
AnyValue::AnyValue(long value) : fKind(Kind::Int), fInt(value) {}
AnyValue::AnyValue(long long value) : fKind(Kind::Int), fInt(value) {}
AnyValue::AnyValue(unsigned long value) : fKind(Kind::Int), fInt(static_cast<std::int64_t>(value)) {}
AnyValue::AnyValue(unsigned long long value) : fKind(Kind::Int), fInt(static_cast<std::int64_t>(value)) {}
AnyValue::AnyValue(double value) : fKind(Kind::Float), fFloat(value) {}
AnyValue::AnyValue(float value) : fKind(Kind::Float), fFloat(value) {}
AnyValue::AnyValue(const char* value) : fKind(Kind::String), fString(value ? value : "") {}
AnyValue::AnyValue(std::string value) : fKind(Kind::String), fString(std::move(value)) {}
AnyValue::AnyValue(List value) : fKind(Kind::List), fList(std::move(value)) {}
AnyValue::AnyValue(Map value) : fKind(Kind::Map), fMap(std::move(value)) {}

AnyValue AnyValue::none() {
  AnyValue value;
  value.fKind = Kind::None;
  return value;
}

void AnyValue::refuse(const char* wanted) const {
  throw AnyValueError(std::string("cannot convert a value of kind ") + kindName(fKind) + " to " + wanted);
}

bool AnyValue::toBool() const {
  if (fKind == Kind::Bool) return fBool;
  if (fKind == Kind::Int) return fInt != 0;
  refuse("bool");
}

std::int64_t AnyValue::toInt() const {
  if (fKind == Kind::Int) return fInt;
  if (fKind == Kind::Bool) return fBool ? 1 : 0;
  if (fKind == Kind::Float) return static_cast<std::int64_t>(fFloat);
  refuse("int");
}

double AnyValue::toDouble() const {
  if (fKind == Kind::Float) return fFloat;
  if (fKind == Kind::Int) return static_cast<double>(fInt);
  refuse("float");
}

std::string AnyValue::toString() const {
  if (fKind == Kind::String) return fString;
  refuse("string");
}

const AnyValue::List& AnyValue::toList() const {
  if (fKind == Kind::List) return fList;
  refuse("list");
}

const AnyValue::Map& AnyValue::toMap() const {
  if (fKind == Kind::Map) return fMap;
  refuse("map");
}

std::vector<std::string> AnyValue::toStringList() const {
  std::vector<std::string> texts;
  for (const AnyValue& item : toList())
    texts.push_back(item.toString());
  return texts;
}

std::string AnyValue::text() const {
  switch (fKind) {
    case Kind::Bool: return fBool ? "true" : "false";
    case Kind::Int: return std::to_string(fInt);
    case Kind::Float: return std::to_string(fFloat);
    case Kind::String: return fString;
    default: return std::string();
  }
}

bool AnyValue::operator==(const AnyValue& other) const {
  if (fKind != other.fKind) return false;
  switch (fKind) {
    case Kind::Bool: return fBool == other.fBool;
    case Kind::Int: return fInt == other.fInt;
    case Kind::Float: return fFloat == other.fFloat;
    case Kind::String: return fString == other.fString;
    case Kind::List: return fList == other.fList;
    case Kind::Map: return fMap == other.fMap;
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
  return "";
}

}  // namespace ku
