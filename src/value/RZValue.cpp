// Construction, assignment, accessors, arrays, equality and text forms of RZValue. Every
// accessor runs one of three checks first (xAssertCompatibleType for writing, xAssertType for
// reading, xAssertArraySize for element access); the errors they throw carry the value's level-1
// text, so toString must never throw for a value these operations made.
#include "value/RZValue.h"

#include "value/Base64.h"
#include "value/RZValueChecks.h"
#include "value/RZValueConverter.h"
#include "value/RZValueParser.h"
#include "value/RZValueType.h"
#include "value/TypeBinaryAdapter.h"

#include "platform/TypeSystem.h"

#include <algorithm>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

const int kArrayRoom = 32;                    // elements reserved by a fresh Array
const int kStringRoom = 64;                   // characters reserved by a fresh String
const int kBinaryRoom = 1024;                 // bytes reserved by a fresh Binary, or beyond a copy
const int kBinaryAsStringLimit = 100000;      // a Binary this large is not read as a String
const int kTextRoom = 1024;                   // characters reserved by toString
const int kChrListLimit = 100;                // bytes shown by binaryToChrList
const float kFloatSmall = 1e-12f;             // below this magnitude Floats compare absolutely
const float kFloatRelativeTolerance = 1e-4f;  // relative tolerance of Float equality
const double kFloatAbsoluteTolerance = 1e-16; // absolute tolerance of Float equality

/// Writes a warning line to standard output at once, so it keeps its place among other output.
void printWarning(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fflush(stdout);
}

/// "0x" and the word in upper-case hexadecimal digits, zero-filled to the width of a pointer.
std::string addressText(std::uintptr_t word) {
  // Holds "0x", two hex digits per pointer byte and the NUL; with 8-byte pointers that is 19
  // chars.
  char buffer[2 + 2 * sizeof(void*) + 1];
  std::snprintf(buffer, sizeof buffer, "0x%0*" PRIXPTR, static_cast<int>(2 * sizeof(void*)), word);
  return buffer;
}

// Compares relative to a when |a| exceeds 1e-12. For example, a=1000 and b=1000.05 differ by 5e-5
// of a, so they are equal. Near zero the test is absolute, so 0 and 1e-17 are equal.
bool floatEqual(float a, float b) {
  if (a > kFloatSmall || a < -kFloatSmall)
    return std::fabs((a - b) / a) < kFloatRelativeTolerance;
  return std::fabs(static_cast<double>(a) - static_cast<double>(b)) < kFloatAbsoluteTolerance;
}

/// The float truncated toward zero, held to the int range; NaN gives 0.
int truncateToInt(float value) {
  if (std::isnan(value))
    return 0;
  // 2147483648.0f is exactly 2^31, the first value the int cast could not hold; -2^31 itself is
  // INT_MIN, so only values below it are clamped.
  if (value >= 2147483648.0f)
    return INT_MAX;
  if (value < -2147483648.0f)
    return INT_MIN;
  return static_cast<int>(value);
}

/// RZValue's place in the framework's type system, taken when the value module starts.
const bool kTypeRegistered = ku::registerType(typeid(RZValue), new RZValueType);

}  // namespace

// Every other constructor delegates here first, so clear() and the assignments below always start
// from a defined Invalid value.
RZValue::RZValue() : type(Invalid) { payload.word = 0; }
RZValue::RZValue(const bool& value) : RZValue() { *this = value; }
RZValue::RZValue(const int& value) : RZValue() { *this = value; }
RZValue::RZValue(const float& value) : RZValue() { *this = value; }
RZValue::RZValue(const double& value) : RZValue() { *this = value; }
// The cast goes through operator TRZValueString&, which turns this Invalid value into an empty
// String before the text is assigned into it.
RZValue::RZValue(const std::string& value) : RZValue() { static_cast<TRZValueString&>(*this) = value; }
RZValue::RZValue(const char* value) : RZValue() { *this = value; }
RZValue::RZValue(const std::vector<std::string>& values) : RZValue() {
  xFillArray(values.data(), static_cast<int>(values.size()));
}
RZValue::RZValue(const std::vector<float>& values) : RZValue() {
  xFillArray(values.data(), static_cast<int>(values.size()));
}
RZValue::RZValue(const std::vector<int>& values) : RZValue() {
  xFillArray(values.data(), static_cast<int>(values.size()));
}
RZValue::RZValue(const char** values, int count) : RZValue() { xFillArray(values, count); }
RZValue::RZValue(const float* values, int count) : RZValue() { xFillArray(values, count); }
RZValue::RZValue(const int* values, int count) : RZValue() { xFillArray(values, count); }
RZValue::RZValue(const void* data, int count) : RZValue() { setBinary(data, count); }
RZValue::RZValue(const ByteVector& bytes) : RZValue() { *this = bytes; }
// xCopyPayload frees nothing, so it needs the Invalid state that the delegated constructor sets.
RZValue::RZValue(const RZValue& other) : RZValue() { xCopyPayload(other); }

// Takes over the source's payload word; the source is left Invalid, so its destructor deletes
// nothing.
RZValue::RZValue(RZValue&& other) noexcept : type(other.type), payload(other.payload) {
  other.type = Invalid;
  other.payload.word = 0;
}

RZValue::~RZValue() { clear(); }

template <typename T>
void RZValue::xFillArray(const T* values, int count) {
  // Requires a non-negative count and non-null values unless the count is 0.
  RZVALUE_ASSERT(count >= 0 && (values || count == 0));
  // Turns an Invalid value into an Array of count Invalid elements; each one is then set by
  // RZValue assignment.
  arraySetSize(count);
  for (int i = 0; i < count; ++i)
    (*this)[i] = values[i];
}

// Heap kinds (Array, String, Object, Binary) get their own new copy and scalars copy the raw word.
// The previous payload is not released here, so this must only run on an Invalid value.
void RZValue::xCopyPayload(const RZValue& other) {
  switch (other.type) {
    case Array: payload.pointer = new ValueArray(other.xArray()); break;
    case String: payload.pointer = new TRZValueString(other.xString()); break;
    case Object:
    case Binary: payload.pointer = new ByteVector(other.xBytes()); break;
    default: payload.word = other.payload.word; break;
  }
  type = other.type;
}

RZValue& RZValue::operator=(const RZValue& other) {
  if (this != &other)
    *this = RZValue(other);  // copy first: `other` may be one of this value's own elements
  return *this;
}

RZValue& RZValue::operator=(RZValue&& other) noexcept {
  if (this != &other) {
    // After the swap, other holds this value's old payload, and clear() deletes it there; other
    // ends Invalid.
    std::swap(type, other.type);
    std::swap(payload, other.payload);
    other.clear();
  }
  return *this;
}

template <typename T>
RZValue& RZValue::xAssignScalar(int asked, T Payload::*field, T value) {
  // The old payload is freed only when the type changes. For example, assigning 5 to a String
  // deletes its text and then stores the int; assigning 5 to an Int just overwrites it.
  if (type != asked) {
    clear();
    type = asked;
  }
  payload.*field = value;
  return *this;
}

RZValue& RZValue::operator=(const bool& value) { return xAssignScalar(Bool, &Payload::truth, value); }
RZValue& RZValue::operator=(const int& value) { return xAssignScalar(Int, &Payload::integer, value); }
RZValue& RZValue::operator=(const float& value) { return xAssignScalar(Float, &Payload::real, value); }
// Stored as a Float, so the double loses precision in the narrowing.
RZValue& RZValue::operator=(const double& value) { return *this = static_cast<float>(value); }

RZValue& RZValue::operator=(const char* value) {
  RZVALUE_ASSERT(value);
  // An existing String keeps its storage and is overwritten.
  if (type != String) {
    clear();
    xMakeEmpty(String);
  }
  xString() = value;
  return *this;
}

RZValue& RZValue::operator=(const ByteVector& bytes) {
  if (type != Binary) {
    clear();
    xMakeEmpty(Binary);
  }
  xBytes() = bytes;
  return *this;
}

// A fresh buffer reserves count plus 1024 bytes. An existing buffer of the same type is reused,
// resized and overwritten. With count 0 nothing is copied, so data may be null.
void RZValue::xSetBytes(int asked, const void* data, int count) {
  RZVALUE_ASSERT(count >= 0 && (data || count == 0));
  if (type != asked) {
    clear();
    auto* bytes = new ByteVector;
    bytes->reserve(static_cast<std::size_t>(count) + kBinaryRoom);
    payload.pointer = bytes;
    type = asked;
  }
  xBytes().resize(static_cast<std::size_t>(count));
  if (count > 0)
    std::memcpy(xBytes().data(), data, static_cast<std::size_t>(count));
}

// Object and Binary share the ByteVector representation; only the type code differs.
void RZValue::setObject(const void* data, int count) { xSetBytes(Object, data, count); }
void RZValue::setBinary(const void* data, int count) { xSetBytes(Binary, data, count); }

void RZValue::adoptBinary(ByteVector* bytes) {
  RZVALUE_ASSERT(bytes);
  // Returns early because clear() would otherwise delete the very buffer being adopted. From here
  // on the value owns the pointer and deletes it in clear().
  if (type == Binary && payload.pointer == bytes)
    return;
  clear();
  payload.pointer = bytes;
  type = Binary;
}

void RZValue::clear() {
  switch (type) {
    case Array: delete &xArray(); break;
    case String: delete &xString(); break;
    case Object:
    case Binary: delete &xBytes(); break;
    default: break;
  }
  type = Invalid;
  payload.word = 0;
}

std::string RZValue::TypeToString(int code) {
  static const char* const names[] = {"Invalid", "Array", "Bool", "Int", "Float", "String", "Object", "Binary"};
  // names is indexed by code, so its order follows the type codes from Invalid to Binary.
  if (code < Invalid || code > Binary)
    RZVALUE_THROW("TypeToString", "Unknown type: " + std::to_string(code));
  return names[code];
}

// Allocates without freeing anything, so callers clear first or call it only on an Invalid value.
void RZValue::xMakeEmpty(int asked) {
  switch (asked) {
    case Array: {
      auto* elements = new ValueArray;
      elements->reserve(kArrayRoom);
      payload.pointer = elements;
      break;
    }
    case String: {
      auto* text = new TRZValueString;
      text->reserve(kStringRoom);
      payload.pointer = text;
      break;
    }
    case Object:
    case Binary: {
      auto* bytes = new ByteVector;
      bytes->reserve(kBinaryRoom);
      payload.pointer = bytes;
      break;
    }
    default: payload.word = 0; break;
  }
  type = asked;
}

// The message embeds the value's level-1 text so the error shows what was actually held.
void RZValue::xThrowTypeError(const char* method, int asked) const {
  RZVALUE_THROW(method, "Expected a " + TypeToString(asked) + " but received a " + TypeToString(type) +
                            " (rzvalue contents: " + toString(1) + " )");
}

void RZValue::xAssertCompatibleType(int asked) {
  // An Invalid value takes the requested type on its first write access. For example, operator
  // int&() on an Invalid value makes it an Int. Any other mismatch throws.
  if (type == Invalid)
    xMakeEmpty(asked);
  else if (type != asked)
    xThrowTypeError("xAssertCompatibleType: type error", asked);
}

void RZValue::xAssertType(int asked) const {
  if (type != asked && asked != Int && type != Float)
    xThrowTypeError("xAssertType: type error", asked);
}

void RZValue::xAssertArraySize(long long count) const {
  if (type != Array)
    RZVALUE_THROW("xAssertArraySize", "try to use a " + TypeToString(type) + " like an array");
  // Only needs at least count elements; a count equal to the size passes.
  if (static_cast<long long>(xArray().size()) < count)
    RZVALUE_THROW("xAssertArraySize", "The array has a size of " + std::to_string(xArray().size()) +
                                          " and you want it to be of size " + std::to_string(count));
}

RZValue::operator bool&() {
  xAssertCompatibleType(Bool);
  return payload.truth;
}

RZValue::operator int&() {
  xAssertCompatibleType(Int);
  return payload.integer;
}

RZValue::operator float&() {
  // Write access to an Int converts it in place. For example, Int 3 becomes Float 3.0 and the
  // returned reference points at the float.
  if (type == Int)
    *this = static_cast<float>(payload.integer);
  xAssertCompatibleType(Float);
  return payload.real;
}

RZValue::operator TRZValueString&() {
  xAssertCompatibleType(String);
  return xString();
}

RZValue::operator ByteVector&() {
  xAssertCompatibleType(Binary);
  return xBytes();
}

// Containers test non-empty and scalars test non-zero; an Invalid value throws instead of
// answering false.
RZValue::operator bool() const {
  switch (type) {
    case Array: return !xArray().empty();
    case Bool: return payload.truth;
    case Int: return payload.integer != 0;
    case Float: return payload.real != 0.0f;
    case String: return !xString().empty();
    case Object:
    case Binary: return !xBytes().empty();
    default: RZVALUE_THROW("const bool() const", "Cannot cast to bool an RZValue of invalid type.");
  }
}

RZValue::operator int() const {
  switch (type) {
    case Int: return payload.integer;
    case Bool: return payload.truth ? 1 : 0;
    // Truncates toward zero, so -2.7 gives -2 and 3e10 gives INT_MAX. Strings and other types give
    // 0 rather than throwing.
    case Float: return truncateToInt(payload.real);
    default: return 0;
  }
}

RZValue::operator float() const {
  // Reads an Int as float without changing its type; ints above 2^24 may round, so 16777217 gives
  // 16777216.
  if (type == Int)
    return static_cast<float>(payload.integer);
  xAssertType(Float);
  return payload.real;
}

float RZValue::getFloatValue() const {
  xAssertType(Float);
  return payload.real;
}

// Goes through the int conversion, so the result never leaves the int range.
std::int64_t RZValue::getInt64Value() const { return static_cast<int>(*this); }

RZValue::operator const TRZValueString&() const {
  // The pushed NUL becomes part of the String's content, so a 5-byte Binary turns into a String of
  // size 6. A Binary of 100000 bytes or more is not converted and throws the type error below.
  if (type == Binary && getSize() < kBinaryAsStringLimit) {
    // Some callers hand text over as bytes; read them as a String, once and for good.
    printWarning("WARNING: RZValue::operator const TRZValueString&: creating a string on the fly to patch "
                 "possible ruby encoding problem (size of binary: " + std::to_string(getSize()) + ")\n");
    TRZValueString text(xBytes().begin(), xBytes().end());
    text.push_back('\0');
    const_cast<RZValue&>(*this) = RZValue(text);
  }
  if (type != String)
    xThrowTypeError("xAssertType: type error", String);
  return xString();
}

RZValue::operator const ByteVector&() const {
  if (type != Binary)
    xThrowTypeError("xAssertType: type error", Binary);
  return xBytes();
}

void* RZValue::getPtrValue() {
  // Relies on Invalid, Array, Bool, Int and Float having the codes up to Float. It returns the
  // address of the in-place payload word, which for an Array is the pointer to its elements.
  if (type > Float)
    RZVALUE_THROW("getPtrValue", "cannot return pointer if RZValue's type is not Invalid, Array, Bool, Int or Float");
  return &payload;
}

int* RZValue::getIntPtr() {
  // Like write access, an Invalid value becomes an Int here.
  if (type == Invalid)
    xMakeEmpty(Int);
  if (type != Int)
    RZVALUE_THROW("getIntPtr", "cannot return int pointer if RZValue's type is not Int");
  return &payload.integer;
}

float* RZValue::getFloatPtr() {
  if (type == Invalid)
    xMakeEmpty(Float);
  if (type != Float)
    RZVALUE_THROW("getFloatPtr", "cannot return float pointer if RZValue's type is not Float");
  return &payload.real;
}

const void* RZValue::getBinaryData() const {
  switch (type) {
    case Object:
    // An empty buffer gives null rather than data(). A String gives its NUL-terminated text.
    case Binary: return xBytes().empty() ? nullptr : xBytes().data();
    case String: return xString().c_str();
    default: return nullptr;
  }
}

const void* RZValue::getObjectData() const { return getBinaryData(); }

RZValue::ByteVector RZValue::copyBinary() const {
  // Returns a copy; other types give an empty vector.
  return type == Object || type == Binary ? xBytes() : ByteVector();
}

int RZValue::getSize() const {
  switch (type) {
    case Array: return static_cast<int>(xArray().size());
    case String: return static_cast<int>(xString().size());
    case Object:
    case Binary: return static_cast<int>(xBytes().size());
    default: return 0;
  }
}

void RZValue::arrayReserve(int count) {
  RZVALUE_ASSERT(count >= 0);
  xAssertCompatibleType(Array);
  xArray().reserve(static_cast<std::size_t>(count));
}

void RZValue::arraySetSize(int count) {
  RZVALUE_ASSERT(count >= 0);
  xAssertCompatibleType(Array);
  xArray().resize(static_cast<std::size_t>(count));
}

void RZValue::arrayPush(const RZValue& value) {
  RZValue copy(value);  // `value` may be one of this value's own elements
  // getSize() of an Invalid value is 0, so a push onto an Invalid value makes a one-element Array.
  const int size = getSize();
  arraySetSize(size + 1);
  xArray()[static_cast<std::size_t>(size)] = std::move(copy);
}

void RZValue::arrayPopFront() {
  xAssertType(Array);
  xAssertArraySize(1);
  // Erasing the front shifts every remaining element down by one.
  xArray().erase(xArray().begin());
}

RZValue& RZValue::operator[](int index) {
  RZVALUE_ASSERT(index >= 0);
  xAssertCompatibleType(Array);
  // The index check is done in long long so that INT_MAX + 1 cannot overflow. This accessor never
  // grows the array: an Invalid value becomes an empty Array and then throws here.
  xAssertArraySize(static_cast<long long>(index) + 1);
  return xArray()[static_cast<std::size_t>(index)];
}

const RZValue& RZValue::operator[](int index) const {
  RZVALUE_ASSERT(index >= 0);
  xAssertType(Array);
  xAssertArraySize(static_cast<long long>(index) + 1);
  return xArray()[static_cast<std::size_t>(index)];
}

template <typename T, typename Accept>
void RZValue::xToArray(std::vector<T>& out, bool fill, Accept accept, const char* operation, const char* wanted,
                       const char* fillerName, const T& filler) const {
  // accept fills item and returns true for an element of the wanted kind. Without fill, other
  // elements are dropped and the output is shorter; with fill the filler keeps the indexes
  // aligned. For example, [1,"a",2] in ToIntArray gives [1,2] or, with fill, [1,0,2].
  out.clear();
  out.reserve(static_cast<std::size_t>(getSize()));
  for (int i = 0; i < getSize(); ++i) {
    T item;
    if (accept((*this)[i], item)) {
      out.push_back(item);
      continue;
    }
    printWarning(std::string("WARNING: RZValue::") + operation + ": elem " + std::to_string(i) + " is not " +
                 wanted + "...\n");
    if (fill) {
      printWarning(std::string("...inserting an empty ") + fillerName + ".\n");
      out.push_back(filler);
    }
  }
}

void RZValue::ToStringArray(std::vector<std::string>& out, bool fill) const {
  auto accept = [](const RZValue& e, std::string& item) {
    if (e.type == String)
      item = e.xString();
    return e.type == String;
  };
  xToArray(out, fill, accept, "ToStringArray", "a string", "string", std::string());
}

void RZValue::ToFloatArray(std::vector<float>& out, bool fill) const {
  auto accept = [](const RZValue& e, float& item) {
    // Int elements are accepted too and widened through operator float.
    if (e.type == Float || e.type == Int)
      item = static_cast<float>(e);
    return e.type == Float || e.type == Int;
  };
  xToArray(out, fill, accept, "ToFloatArray", "a float", "float", 0.0f);
}

void RZValue::ToIntArray(std::vector<int>& out, bool fill) const {
  auto accept = [](const RZValue& e, int& item) {
    if (e.type == Int)
      item = e.payload.integer;
    return e.type == Int;
  };
  xToArray(out, fill, accept, "ToIntArray", "an integer", "int", 0);
}

// These forms pass no fill, so elements of other types are dropped after a warning.
std::vector<std::string> RZValue::ToStringArray() const {
  std::vector<std::string> out;
  ToStringArray(out, false);
  return out;
}

std::vector<float> RZValue::ToFloatArray() const {
  std::vector<float> out;
  ToFloatArray(out, false);
  return out;
}

std::vector<int> RZValue::ToIntArray() const {
  std::vector<int> out;
  ToIntArray(out, false);
  return out;
}

bool RZValue::operator==(const RZValue& other) const {
  // Different types never compare equal, so Int 1 differs from Float 1.0.
  if (type != other.type)
    return false;
  switch (type) {
    // Vector equality compares the elements with this same operator, so nested Floats also use the
    // tolerance.
    case Array: return xArray() == other.xArray();
    case Bool: return payload.truth == other.payload.truth;
    case Int: return payload.integer == other.payload.integer;
    case Float: return floatEqual(payload.real, other.payload.real);
    case String: return xString() == other.xString();
    case Object:
    case Binary: return xBytes() == other.xBytes();
    // Two Invalid values are equal.
    default: return true;
  }
}

std::string RZValue::toString(int verbosity) const {
  std::string text;
  if (verbosity <= 0)
    return text;
  text.reserve(kTextRoom);
  xAppendText(text, verbosity);
  return text;
}

void RZValue::xAppendText(std::string& text, int verbosity) const {
  // Level 1 gives bare values, level 2 adds a header and level 3 adds tags. For example, Int 5
  // gives "5" at level 1, and at level 2 "RzValue at 0x…, Type: Int, Value: 0x…, Int: 0x00000005
  // (5)".
  const bool header = verbosity >= 2;
  const bool tags = verbosity >= 3;
  char number[32];
  if (tags)
    text += "\n<RzValue>";
  if (header) {
    text += "RzValue at " + addressText(reinterpret_cast<std::uintptr_t>(this)) + ", ";
    text += "Type: " + TypeToString(type) + ", ";
    // The raw payload word, which for heap types is the pointer to their storage.
    text += "Value: " + addressText(payload.word) + ", ";
  }
  switch (type) {
    case Array: {
      text += tags ? "\n<Vector>" : "[";
      if (header)
        text += "Vector of " + std::to_string(xArray().size()) + " elem(s):";
      bool first = true;
      for (const RZValue& element : xArray()) {
        if (!first && !tags)
          text += ", ";
        first = false;
        if (tags)
          text += "\n<elem>\n";
        element.xAppendText(text, verbosity);
        if (tags)
          text += "\n</elem>";
      }
      text += tags ? "\n</Vector>" : "]";
      break;
    }
    case Bool:
      if (header)
        text += "Bool:";
      text += payload.truth ? "true" : "false";
      break;
    case Int:
      if (header) {
        // Prints the int's bits as unsigned, so -1 shows as 0xFFFFFFFF.
        std::snprintf(number, sizeof number, "0x%08X", static_cast<unsigned>(payload.integer));
        text += std::string("Int: ") + number + " (";
      }
      text += std::to_string(payload.integer);
      if (header)
        text += ")";
      if (tags)
        text += "\n";
      break;
    case Float:
      if (header)
        text += "Float: ";
      // Six significant digits, so 1234567.0f prints as 1.23457e+06.
      std::snprintf(number, sizeof number, "%.6g", static_cast<double>(payload.real));
      text += number;
      if (tags)
        text += "\n";
      break;
    case String:
      if (header)
        text += "String of size " + std::to_string(xString().size()) + ": ";
      // Quotes inside the text are not escaped.
      text += '"' + xString() + '"';
      if (tags)
        text += "\n";
      break;
    case Object:
      // Object bytes are appended as raw characters, at every level without a header or tags.
      text.append(xBytes().begin(), xBytes().end());
      break;
    case Binary:
      if (tags)
        text += "\n<Binary>Binary: " + std::to_string(xBytes().size()) + " bytes(s):\n";
      // Each byte is written as a backslash and its decimal value, so bytes 65,0 give "\65\0".
      for (unsigned char byte : xBytes())
        text += "\\" + std::to_string(byte);
      if (tags)
        text += "</Binary>\n";
      break;
    default: break;
  }
  if (tags)
    text += "\n</RzValue>\n";
}

void RZValue::unSerializeFromText(const char* text, int length) { RZValueParser::read(*this, text, length); }

int RZValue::deduceType(const char* text, int length) { return RZValueParser::deduceType(text, length); }

int RZValue::hexaAsciiToInt(const char* text) { return RZValueParser::hexaAsciiToInt(text); }

void RZValue::binaryToBase64(std::string& out) const {
  // For other types, out is left untouched.
  if (type == Object || type == Binary)
    Base64::encode(xBytes(), out);
}

bool RZValue::setBinaryFromBase64(const char* text) {
  RZVALUE_ASSERT(text);
  if (type != Binary) {
    clear();
    xMakeEmpty(Binary);
  }
  xBytes().clear();
  // Every four Base64 characters decode to at most three bytes; for example, 8 characters reserve
  // 8*3/4+1 = 7 bytes.
  xBytes().reserve(std::strlen(text) * 3 / 4 + 1);
  return Base64::decode(text, xBytes());
}

bool RZValue::setObjectFromBase64(const char* text) {
  const bool wellFormed = setBinaryFromBase64(text);
  // Only the type code changes, so the decoded bytes become an Object even when decoding reported
  // failure.
  type = Object;
  return wellFormed;
}

std::string RZValue::binaryToChrList() const {
  std::string text;
  if (type != Object && type != Binary)
    return text;
  // Shows at most the first 100 bytes; for example, bytes 72,105 give "chr(72)+chr(105)".
  const std::size_t count = std::min<std::size_t>(xBytes().size(), kChrListLimit);
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0)
      text += "+";
    text += "chr(" + std::to_string(xBytes()[i]) + ")";
  }
  return text;
}

ku::AnyReference RZValue::toAnyReference(RZValue& value) {
  TypeBinaryAdapter* binary = TypeBinaryAdapter::instance();
  // Object and any other code give a default-constructed AnyReference.
  switch (value.type) {
    case Invalid: return ku::AnyReference::makeVoid();
    case Array: return ku::referenceTo(value.xArray());
    // The writing accessors are used for references; on a value already of their type they change
    // nothing.
    case Bool: return ku::referenceTo(value.operator bool&());
    case Int: return ku::referenceTo(value.operator int&());
    case Float: return ku::referenceTo(value.operator float&());
    case String: return ku::referenceTo(value.operator TRZValueString&());
    case Binary: return ku::AnyReference(binary, &value.operator ByteVector&());
    default: return ku::AnyReference();
  }
}

RZValue RZValue::fromAnyReference(const ku::AnyReference& reference) {
  RZValue value;
  fillFromAnyReference(reference, value);
  return value;
}

void RZValue::fillFromAnyReference(const ku::AnyReference& reference, RZValue& target) {
  // The converter writes the dispatched reference's content into target.
  RZValueConverter converter(&target);
  ku::typeDispatch(converter, reference);
}

bool operator<(const RZValue& a, const RZValue& b) {
  // The references only read: on a value of their own type the writing accessors change nothing.
  return RZValue::toAnyReference(const_cast<RZValue&>(a)) < RZValue::toAnyReference(const_cast<RZValue&>(b));
}

// Streams the level-1 text, the same form the type errors embed.
std::ostream& operator<<(std::ostream& stream, const RZValue& value) { return stream << value.toString(1); }
