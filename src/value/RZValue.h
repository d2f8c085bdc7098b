// The platform's variant value: a type code and one payload word. The word holds a truth value,
// an integer or a float itself, or points to the owned payload of an Array (a list of values), a
// String (bytes) or an Object or Binary (a byte vector). One rule runs through every accessor:
// an operation that writes a type turns an Invalid value into that type first, and any other
// mismatch throws RZError with module "RZValue". Text forms and the text parser are at the end;
// the parser and base64 live in RZValueParser and Base64, the framework bridge in RZValueType,
// TypeBinaryAdapter and RZValueConverter.
#pragma once

#include "platform/AnyReference.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

typedef std::string TRZValueString;

class RZValue {
public:
  /// Type codes, as stored in `type`.
  enum Type { Invalid = 0, Array = 1, Bool = 2, Int = 3, Float = 4, String = 5, Object = 6, Binary = 7 };
  typedef std::vector<RZValue> ValueArray;         // payload of an Array
  typedef std::vector<unsigned char> ByteVector;   // payload of an Object or a Binary

  /// An Invalid value.
  RZValue();
  RZValue(const bool& value);
  RZValue(const int& value);
  RZValue(const float& value);
  /// A Float: the double narrowed to 32 bits.
  RZValue(const double& value);
  RZValue(const std::string& value);
  /// A String of the NUL-terminated text; a null text throws the "Assert failed" error.
  RZValue(const char* value);
  /// Arrays with one String, Float or Int element per entry; an empty list gives an empty Array.
  RZValue(const std::vector<std::string>& values);
  RZValue(const std::vector<float>& values);
  RZValue(const std::vector<int>& values);
  /// Arrays of `count` elements read from `values`; a negative count, or a null list with a
  /// positive count, throws the "Assert failed" error.
  RZValue(const char** values, int count);
  RZValue(const float* values, int count);
  RZValue(const int* values, int count);
  /// A Binary holding a copy of `count` bytes; the same checks as the list constructors.
  RZValue(const void* data, int count);
  RZValue(const ByteVector& bytes);
  /// A deep copy.
  RZValue(const RZValue& other);
  /// Takes the other's payload; the other is left Invalid.
  RZValue(RZValue&& other) noexcept;
  ~RZValue();

  /// Deep copy; assigning a value to itself does nothing.
  RZValue& operator=(const RZValue& other);
  RZValue& operator=(RZValue&& other) noexcept;
  /// Typed assignments: a value of another type is cleared and takes the type first; a value of
  /// the same type keeps its payload object and only its content changes.
  RZValue& operator=(const bool& value);
  RZValue& operator=(const int& value);
  RZValue& operator=(const float& value);
  RZValue& operator=(const double& value);
  /// A null text throws the "Assert failed" error and leaves the value as it was.
  RZValue& operator=(const char* value);
  RZValue& operator=(const ByteVector& bytes);

  /// Makes the value an Object (or a Binary) holding a copy of `count` bytes at `data`.
  void setObject(const void* data, int count);
  void setBinary(const void* data, int count);
  /// Makes the value a Binary that owns `bytes` (allocated by the caller with new); a Binary
  /// value frees its old bytes and takes the new ones. A null vector throws "Assert failed".
  void adoptBinary(ByteVector* bytes);
  /// Frees the owned payload and leaves an Invalid value.
  void clear();

  int getType() const { return type; }
  bool isValid() const { return type != Invalid; }
  bool isArray() const { return type == Array; }
  bool isBool() const { return type == Bool; }
  bool isInt() const { return type == Int; }
  bool isFloat() const { return type == Float; }
  bool isString() const { return type == String; }
  bool isObject() const { return type == Object; }
  bool isBinary() const { return type == Binary; }
  /// The name of a type code ("Invalid" ... "Binary"); any other code throws.
  static std::string TypeToString(int code);

  // Writing accessors: an Invalid value takes the type first, another type throws.
  operator bool&();                  // refuses an Int like every other type
  operator int&();
  operator float&();                 // turns an Int into a Float of the same number first
  operator TRZValueString&();
  operator ByteVector&();

  // Reading accessors.
  /// Array, String, Object, Binary: not empty; Bool: itself; Int: not 0; Float: not 0.0.
  /// Throws for an Invalid value.
  operator bool() const;
  /// Int: itself; Bool: 0 or 1; Float: truncated toward zero and held to the int range (NaN is
  /// 0); any other type: 0.
  operator int() const;
  /// Float: itself; Int: converted; any other type throws.
  operator float() const;
  /// The stored float; every other type throws.
  float getFloatValue() const;
  /// What `operator int` answers, widened to 64 bits.
  std::int64_t getInt64Value() const;
  /// The stored string. A Binary of fewer than 100000 bytes is turned into a String of its bytes
  /// and a NUL in place (with a warning on standard output); other types throw.
  operator const TRZValueString&() const;
  /// The stored bytes of a Binary; other types throw.
  operator const ByteVector&() const;
  /// The address of the payload word for Invalid, Array, Bool, Int and Float; others throw.
  void* getPtrValue();
  /// The address of the integer (an Invalid value becomes Int 0); other types throw.
  int* getIntPtr();
  /// The address of the float (an Invalid value becomes Float 0.0); other types throw.
  float* getFloatPtr();
  /// The first byte of an Object or a Binary (null when empty), the first character of a String,
  /// null for every other type.
  const void* getBinaryData() const;
  const void* getObjectData() const;
  /// A copy of the bytes of an Object or a Binary.
  ByteVector copyBinary() const;
  /// The payload word as stored.
  std::uintptr_t rawPayload() const { return payload.word; }

  // Arrays.
  /// Array: elements; String: bytes; Object and Binary: bytes; other types 0.
  int getSize() const;
  void arrayReserve(int count);
  /// New elements are Invalid, elements past `count` are destroyed.
  void arraySetSize(int count);
  /// Appends a copy of `value` (an Invalid value becomes a one-element Array).
  void arrayPush(const RZValue& value);
  /// Removes the first element; throws when there is none.
  void arrayPopFront();
  /// The element at `index`; the list never grows here. A negative index throws "Assert failed".
  RZValue& operator[](int index);
  const RZValue& operator[](int index) const;

  /// Fill `out` with the String (Float and Int, Int) elements; other elements print a warning on
  /// standard output and, when `fill` is set, put a filler entry in their place.
  void ToStringArray(std::vector<std::string>& out, bool fill) const;
  void ToFloatArray(std::vector<float>& out, bool fill) const;
  void ToIntArray(std::vector<int>& out, bool fill) const;
  std::vector<std::string> ToStringArray() const;
  std::vector<float> ToFloatArray() const;
  std::vector<int> ToIntArray() const;

  /// Same type and same content; Floats compare with a tolerance relative to the left operand.
  bool operator==(const RZValue& other) const;
  bool operator!=(const RZValue& other) const { return !(*this == other); }

  // Text forms and parsing.
  /// The text form at a verbosity of 0 (empty) to 3 (tagged dump); never throws.
  std::string toString(int verbosity) const;
  /// The level-1 text.
  std::string serializeToText() const { return toString(1); }
  /// Clears the value and reads it from the level-1 notation in the first `length` bytes of
  /// `text` (NUL-terminated); throws RZError on text it cannot read.
  void unSerializeFromText(const char* text, int length);
  /// The type code that `text` spells; throws on a malformed number or unreadable text.
  static int deduceType(const char* text, int length);
  /// The int spelled by the hexadecimal digits after the first "x" of `text`.
  static int hexaAsciiToInt(const char* text);
  /// Appends the base64 text of the bytes of an Object or a Binary to `out`.
  void binaryToBase64(std::string& out) const;
  /// Makes the value a Binary (or an Object) of the decoded bytes; answers false when the text
  /// is not well-formed base64, keeping the bytes decoded before the fault.
  bool setBinaryFromBase64(const char* text);
  bool setObjectFromBase64(const char* text);
  /// "chr(b)" terms of the first 100 bytes of an Object or a Binary, joined by "+".
  std::string binaryToChrList() const;

  // Framework references.
  /// A framework reference onto the value's own storage (no copy): void for Invalid, a list of
  /// the elements for Array, the stored scalar or string, raw bytes for Binary, and the empty
  /// reference for Object.
  static ku::AnyReference toAnyReference(RZValue& value);
  /// A new value converted from a framework reference; throws RZError on kinds it cannot hold.
  static RZValue fromAnyReference(const ku::AnyReference& reference);
  /// Converts a framework reference into `target` in place; on a failure the target keeps what
  /// was converted before it.
  static void fillFromAnyReference(const ku::AnyReference& reference, RZValue& target);

private:
  union Payload {
    bool truth;
    int integer;
    float real;
    void* pointer;  // owned ValueArray, TRZValueString or ByteVector for types 1, 5, 6 and 7
    std::uintptr_t word;
  };

  template <typename T>
  RZValue& xAssignScalar(int asked, T Payload::*field, T value);
  void xAssertCompatibleType(int asked);
  void xAssertType(int asked) const;
  void xAssertArraySize(long long count) const;
  [[noreturn]] void xThrowTypeError(const char* method, int asked) const;
  void xMakeEmpty(int asked);
  void xCopyPayload(const RZValue& other);
  template <typename T>
  void xFillArray(const T* values, int count);
  template <typename T, typename Accept>
  void xToArray(std::vector<T>& out, bool fill, Accept accept, const char* operation, const char* wanted,
                const char* fillerName, const T& filler) const;
  void xAppendText(std::string& text, int verbosity) const;
  void xSetBytes(int asked, const void* data, int count);

  ValueArray& xArray() const { return *static_cast<ValueArray*>(payload.pointer); }
  TRZValueString& xString() const { return *static_cast<TRZValueString*>(payload.pointer); }
  ByteVector& xBytes() const { return *static_cast<ByteVector*>(payload.pointer); }

  int type;  // type code; 0 with a payload word of 0 when nothing is held
  Payload payload;  // read according to `type`; unused bytes are 0
};

/// Whether `a` orders before `b`: the framework's order of their two references, a strict order.
bool operator<(const RZValue& a, const RZValue& b);

/// Writes the level-1 text of the value.
std::ostream& operator<<(std::ostream& stream, const RZValue& value);
