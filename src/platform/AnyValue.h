// The framework's dynamic value: what crosses a call by method name or a signal. It holds one of
// a few kinds (bool, 64-bit integer, float, UTF-8 text, list, map of text to value) or nothing.
// Conversions to C++ types are explicit (`to<T>()`) and throw ku::AnyValueError when the kinds
// do not fit, so a caller never reads a value as something it is not.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace ku {

class AnyValueError : public std::runtime_error {
public:
  explicit AnyValueError(const std::string& text) : std::runtime_error(text) {}
};

class AnyValue {
public:
  /// Invalid: no value at all. None: a valid value that is empty (an unset optional).
  enum class Kind { Invalid, None, Bool, Int, Float, String, List, Map };
  using List = std::vector<AnyValue>;
  using Map = std::map<std::string, AnyValue>;

  AnyValue() = default;
  AnyValue(bool value);
  AnyValue(int value);
  AnyValue(unsigned int value);
  AnyValue(long value);
  AnyValue(long long value);
  AnyValue(unsigned long value);
  AnyValue(unsigned long long value);
  AnyValue(double value);
  AnyValue(float value);
  AnyValue(const char* value);
  AnyValue(std::string value);
  AnyValue(List value);
  AnyValue(Map value);
  template <typename T>
  AnyValue(const std::vector<T>& values) : valueKind(Kind::List) {
    for (const T& v : values) listValue.emplace_back(v);
  }

  /// The valid empty value.
  static AnyValue none();

  Kind kind() const { return valueKind; }
  /// False only for the invalid value.
  bool isValid() const { return valueKind != Kind::Invalid; }
  /// True for a valid value that is not None.
  bool hasValue() const { return valueKind != Kind::Invalid && valueKind != Kind::None; }

  bool toBool() const;            // Bool, or an Int (non-zero is true)
  std::int64_t toInt() const;     // Int, Bool, or a Float without its fraction
  double toDouble() const;        // Float or Int
  std::string toString() const;   // String
  const List& toList() const;     // List
  const Map& toMap() const;       // Map
  std::vector<std::string> toStringList() const;  // a List of Strings

  /// Text form for messages: the text of a String, the decimal form of numbers, "true"/"false".
  std::string text() const;

  template <typename T>
  T to() const;

  bool operator==(const AnyValue& other) const;
  bool operator!=(const AnyValue& other) const { return !(*this == other); }

  /// The printed name of a kind ("int", "string", ...).
  static const char* kindName(Kind kind);

  /// The kind a C++ parameter type takes; Invalid for AnyValue itself (any kind fits).
  template <typename T>
  static Kind kindOf();

private:
  [[noreturn]] void refuse(const char* wanted) const;

  Kind valueKind = Kind::Invalid;
  bool boolValue = false;
  std::int64_t intValue = 0;
  double floatValue = 0.0;
  std::string stringValue;
  List listValue;
  Map mapValue;
};

template <typename T>
T AnyValue::to() const {
  using U = std::decay_t<T>;
  if constexpr (std::is_same<U, AnyValue>::value) return *this;
  else if constexpr (std::is_same<U, bool>::value) return toBool();
  else if constexpr (std::is_integral<U>::value) return static_cast<U>(toInt());
  else if constexpr (std::is_floating_point<U>::value) return static_cast<U>(toDouble());
  else if constexpr (std::is_same<U, std::string>::value) return toString();
  else if constexpr (std::is_same<U, std::vector<std::string>>::value) return toStringList();
  else if constexpr (std::is_same<U, List>::value) return toList();
  else if constexpr (std::is_same<U, Map>::value) return toMap();
  else static_assert(sizeof(U) == 0, "no conversion from AnyValue to this type");
}

template <typename T>
AnyValue::Kind AnyValue::kindOf() {
  using U = std::decay_t<T>;
  if constexpr (std::is_same<U, AnyValue>::value) return Kind::Invalid;
  else if constexpr (std::is_same<U, bool>::value) return Kind::Bool;
  else if constexpr (std::is_integral<U>::value) return Kind::Int;
  else if constexpr (std::is_floating_point<U>::value) return Kind::Float;
  else if constexpr (std::is_same<U, std::string>::value) return Kind::String;
  else if constexpr (std::is_same<U, Map>::value) return Kind::Map;
  else return Kind::List;
}

}  // namespace ku
