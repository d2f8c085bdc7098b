// Accessors of RZValue against every type, with the exact error texts; arrays, list
// conversions, equality and the mended faults of the accessors.
#include "value/RZValue.h"

#include "ThrownText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

// Bytes is the contents type of a Binary value, as compared in the tests below.
typedef RZValue::ByteVector Bytes;

/// The reading side of a value: the writing accessors are preferred on a non-const value.
const RZValue& reading(const RZValue& value) { return value; }

/// One sample value of each type code: [1], true, 5, 2.5, "x", Object ab, Binary 1 2.
RZValue sample(int type) {
  RZValue value;
  switch (type) {
    case RZValue::Array: value = RZValue(std::vector<int>{1}); break;
    case RZValue::Bool: value = true; break;
    case RZValue::Int: value = 5; break;
    case RZValue::Float: value = 2.5f; break;
    case RZValue::String: value = "x"; break;
    // The Object sample holds the two raw bytes "ab", and the Binary sample holds bytes 1 and 2.
    case RZValue::Object: value.setObject("ab", 2); break;
    case RZValue::Binary: value.setBinary("\x01\x02", 2); break;
    default: break;
  }
  return value;
}

// Indexed by type code in the order Invalid, Array, Bool, Int, Float, String, Object, Binary (the
// order TypeNames checks); each entry is how that type's sample appears in error texts, empty for
// Invalid and backslash-number per byte for Binary.
const char* const kContents[] = {"", "[1]", "true", "5", "2.5", "\"x\"", "ab", "\\1\\2"};

// received must be a code from 0 to 7 to index kContents; e.g. ("Int", String) gives "Expected a
// Int but received a String (rzvalue contents: \"x\" )", the text asserted verbatim in
// StringErrorExampleAndConversions.
std::string typeError(const char* asked, int received) {
  return std::string("Expected a ") + asked + " but received a " + RZValue::TypeToString(received) +
         " (rzvalue contents: " + kContents[received] + " )";
}

TEST(RZValueAccess, WritingAccessorsTakeTheTypeOfAnInvalidValueAndRefuseOthers) {
  const struct {
    const char* name;
    int type;
    std::function<void(RZValue&)> access;
  } accessors[] = {
      {"Bool", RZValue::Bool, [](RZValue& v) { v.operator bool&(); }},
      {"Int", RZValue::Int, [](RZValue& v) { v.operator int&(); }},
      {"Float", RZValue::Float, [](RZValue& v) { v.operator float&(); }},
      {"String", RZValue::String, [](RZValue& v) { v.operator TRZValueString&(); }},
      {"Binary", RZValue::Binary, [](RZValue& v) { v.operator Bytes&(); }},
      {"Array", RZValue::Array, [](RZValue& v) { v.arraySetSize(1); }},
  };
  for (const auto& accessor : accessors) {
    // The loop relies on the codes from Invalid to Binary being contiguous.
    for (int type = RZValue::Invalid; type <= RZValue::Binary; ++type) {
      RZValue value = sample(type);
      const ThrownText thrown = thrownBy([&] { accessor.access(value); });
      // An access passes on an Invalid value (which then takes the accessor's type), on the same
      // type, or when the float accessor meets an Int, which becomes a Float.
      const bool passes = type == RZValue::Invalid || type == accessor.type ||
                          (accessor.type == RZValue::Float && type == RZValue::Int);
      SCOPED_TRACE(std::string(accessor.name) + " on " + RZValue::TypeToString(type));
      EXPECT_EQ(thrown.thrown, !passes);
      if (passes) {
        EXPECT_EQ(value.getType(), accessor.type);
      } else {
        EXPECT_EQ(thrown.method, "xAssertCompatibleType: type error");
        EXPECT_EQ(thrown.description, typeError(accessor.name, type));
        // A refused access must leave the value equal to a fresh sample of its type.
        EXPECT_EQ(value, sample(type));
      }
    }
  }
}

TEST(RZValueAccess, FreshValuesOfWritingAccessors) {
  RZValue b, i, f, s, bin;
  EXPECT_FALSE(b.operator bool&());
  EXPECT_EQ(i.operator int&(), 0);
  EXPECT_EQ(f.operator float&(), 0.0f);
  EXPECT_EQ(s.operator TRZValueString&(), "");
  EXPECT_TRUE(bin.operator Bytes&().empty());
  i.operator int&() = 7;
  EXPECT_EQ(static_cast<int>(reading(i)), 7);

  // Taking float& on the Int 3 turns it into the Float 3.0.
  RZValue three(3);
  three.operator float&();
  EXPECT_TRUE(three.isFloat());
  EXPECT_EQ(three.getFloatValue(), 3.0f);
}

TEST(RZValueAccess, ReadingAccessorsAgainstEveryType) {
  // Per type: operator int, operator bool (or throws), operator float (or throws).
  const struct {
    int type;
    int asInt;
    int asBool;  // -1: throws
    float asFloat;
    bool floatThrows;
  } rows[] = {
      {RZValue::Invalid, 0, -1, 0, true}, {RZValue::Array, 0, 1, 0, true},  {RZValue::Bool, 1, 1, 0, true},
      {RZValue::Int, 5, 1, 5.0f, false},  {RZValue::Float, 2, 1, 2.5f, false}, {RZValue::String, 0, 1, 0, true},
      {RZValue::Object, 0, 1, 0, true},   {RZValue::Binary, 0, 1, 0, true},
  };
  for (const auto& row : rows) {
    const RZValue value = sample(row.type);
    SCOPED_TRACE(RZValue::TypeToString(row.type));
    EXPECT_EQ(static_cast<int>(value), row.asInt);
    EXPECT_EQ(value.getInt64Value(), row.asInt);
    // The EXPECT inside the lambda runs only when the conversion does not throw.
    const ThrownText boolThrown = thrownBy([&] { EXPECT_EQ(static_cast<bool>(value), row.asBool == 1); });
    EXPECT_EQ(boolThrown.thrown, row.asBool == -1);
    if (boolThrown.thrown) {
      EXPECT_EQ(boolThrown.method, "const bool() const");
      EXPECT_EQ(boolThrown.description, "Cannot cast to bool an RZValue of invalid type.");
    }
    const ThrownText floatThrown = thrownBy([&] { EXPECT_EQ(static_cast<float>(value), row.asFloat); });
    EXPECT_EQ(floatThrown.thrown, row.floatThrows);
    if (floatThrown.thrown) {
      EXPECT_EQ(floatThrown.method, "xAssertType: type error");
      EXPECT_EQ(floatThrown.description, typeError("Float", row.type));
    }
    const ThrownText exactFloat = thrownBy([&] { value.getFloatValue(); });
    EXPECT_EQ(exactFloat.thrown, row.type != RZValue::Float);
    if (exactFloat.thrown) {
      EXPECT_EQ(exactFloat.description, typeError("Float", row.type));
    }
  }
}

TEST(RZValueAccess, ReadOnlyStringAndBytesRefuseEveryOtherType) {
  // The loop stops at Object because reading a Binary as a string converts it instead of throwing
  // (see the next test); the Binary bytes read back as 1, 2 below.
  for (int type = RZValue::Invalid; type <= RZValue::Object; ++type) {
    const RZValue value = sample(type);
    SCOPED_TRACE(RZValue::TypeToString(type));
    const ThrownText text = thrownBy([&] { value.operator const TRZValueString&(); });
    EXPECT_EQ(text.thrown, type != RZValue::String);
    if (text.thrown) {
      EXPECT_EQ(text.description, typeError("String", type));
    }
    const ThrownText bytes = thrownBy([&] { value.operator const Bytes&(); });
    EXPECT_TRUE(bytes.thrown);
    EXPECT_EQ(bytes.method, "xAssertType: type error");
    EXPECT_EQ(bytes.description, typeError("Binary", type));
  }
  EXPECT_EQ(static_cast<const Bytes&>(static_cast<const RZValue&>(sample(RZValue::Binary))), (Bytes{1, 2}));
  EXPECT_EQ(thrownBy([] { RZValue("x").operator const TRZValueString&(); }).thrown, false);
}

TEST(RZValueAccess, StringErrorExampleAndConversions) {
  const ThrownText thrown = thrownBy([] { RZValue("x").operator int&(); });
  EXPECT_EQ(thrown.description, "Expected a Int but received a String (rzvalue contents: \"x\" )");
  // -2.7f reads as -2, so the conversion truncates toward zero; an empty string and 0.0f are
  // false, but NaN is true.
  EXPECT_EQ(static_cast<int>(reading(RZValue(-2.7f))), -2);
  EXPECT_FALSE(static_cast<bool>(reading(RZValue(""))));
  EXPECT_FALSE(static_cast<bool>(reading(RZValue(0.0f))));
  EXPECT_TRUE(static_cast<bool>(reading(RZValue(std::nanf("")))));
  EXPECT_EQ(RZValue(2.5).getFloatValue(), 2.5f);
  // A double is stored as float, so 0.1 compares equal to 0.1f.
  EXPECT_EQ(RZValue(0.1).getFloatValue(), 0.1f);
}

TEST(RZValueAccess, BinaryReadAsStringTurnsIntoAStringWithATrailingNul) {
  RZValue value;
  value.setBinary("abc", 3);
  testing::internal::CaptureStdout();
  // A const read of a small Binary prints a warning and converts the value in place to a String of
  // 4 characters, "abc" plus a trailing NUL.
  const TRZValueString& text = static_cast<const RZValue&>(value);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "WARNING: RZValue::operator const TRZValueString&: creating a string on the fly to patch possible ruby "
            "encoding problem (size of binary: 3)\n");
  EXPECT_EQ(text, std::string("abc", 4));
  EXPECT_TRUE(value.isString());
  EXPECT_FALSE(value.isBinary());

  // The 100000-byte Binary is refused with the type error instead and stays Binary.
  RZValue large(Bytes(100000, 'a'));
  EXPECT_EQ(thrownBy([&] { static_cast<const RZValue&>(large).operator const TRZValueString&(); }).description,
            "Expected a String but received a Binary (rzvalue contents: " + large.toString(1) + " )");
  EXPECT_TRUE(large.isBinary());
}

TEST(RZValueAccess, PointerAccessors) {
  for (int type = RZValue::Invalid; type <= RZValue::Binary; ++type) {
    RZValue value = sample(type);
    const ThrownText thrown = thrownBy([&] { value.getPtrValue(); });
    // getPtrValue accepts codes up to Float (Invalid, Array, Bool, Int, Float) and throws for
    // String, Object and Binary; on an Invalid value, the pointed payload is 0.
    EXPECT_EQ(thrown.thrown, type > RZValue::Float) << type;
    if (thrown.thrown) {
      EXPECT_EQ(thrown.description,
                "cannot return pointer if RZValue's type is not Invalid, Array, Bool, Int or Float");
    }
  }
  RZValue invalid;
  EXPECT_EQ(*static_cast<std::uintptr_t*>(invalid.getPtrValue()), 0u);

  RZValue fresh;
  *fresh.getIntPtr() = 9;
  EXPECT_EQ(static_cast<int>(reading(fresh)), 9);
  EXPECT_EQ(thrownBy([&] { fresh.getFloatPtr(); }).description,
            "cannot return float pointer if RZValue's type is not Float");
  RZValue text("t");
  EXPECT_EQ(thrownBy([&] { text.getIntPtr(); }).description, "cannot return int pointer if RZValue's type is not Int");
  RZValue real;
  *real.getFloatPtr() = 1.5f;
  EXPECT_EQ(real.getFloatValue(), 1.5f);

  // getBinaryData exposes a String's characters and is null for an Int; rawPayload of the Int 42
  // is 42.
  EXPECT_EQ(std::string(static_cast<const char*>(text.getBinaryData())), "t");
  EXPECT_EQ(RZValue(5).getBinaryData(), nullptr);
  EXPECT_EQ(*static_cast<const unsigned char*>(sample(RZValue::Object).getObjectData()), 'a');
  EXPECT_EQ(sample(RZValue::Object).copyBinary(), (Bytes{'a', 'b'}));
  EXPECT_EQ(RZValue(42).rawPayload(), 42u);
}

TEST(RZValueAccess, TypeNames) {
  const char* const names[] = {"Invalid", "Array", "Bool", "Int", "Float", "String", "Object", "Binary"};
  for (int code = 0; code < 8; ++code)
    EXPECT_EQ(RZValue::TypeToString(code), names[code]);
  // Codes outside 0 to 7 throw "Unknown type: n", negative ones included.
  EXPECT_EQ(thrownBy([] { RZValue::TypeToString(8); }).description, "Unknown type: 8");
  EXPECT_EQ(thrownBy([] { RZValue::TypeToString(-1); }).description, "Unknown type: -1");
}

TEST(RZValueAccess, Constructors) {
  EXPECT_FALSE(RZValue().isValid());
  // An empty vector still gives an Array of size 0; a void pointer with a count gives Binary; null
  // data with a zero count is accepted for Binary (size 0, null data) and Object.
  const RZValue emptyInts(std::vector<int>{});
  EXPECT_TRUE(emptyInts.isArray());
  EXPECT_EQ(emptyInts.getSize(), 0);
  const char* texts[] = {"a", "b"};
  const RZValue strings(texts, 2);
  EXPECT_EQ(strings.toString(1), "[\"a\", \"b\"]");
  const float floats[] = {1.5f, 2.0f};
  EXPECT_EQ(RZValue(floats, 2).toString(1), "[1.5, 2]");
  EXPECT_EQ(RZValue(std::vector<std::string>{"q"}).toString(1), "[\"q\"]");
  EXPECT_EQ(RZValue(std::vector<float>{0.5f}).toString(1), "[0.5]");
  const RZValue bytes(static_cast<const void*>("\x00\x01"), 2);
  EXPECT_TRUE(bytes.isBinary());
  EXPECT_EQ(bytes.getSize(), 2);

  RZValue binary;
  binary.setBinary(nullptr, 0);
  EXPECT_TRUE(binary.isBinary());
  EXPECT_EQ(binary.getSize(), 0);
  EXPECT_EQ(binary.getBinaryData(), nullptr);
  RZValue object;
  object.setObject(nullptr, 0);
  EXPECT_TRUE(object.isObject());
  EXPECT_EQ(object.getSize(), 0);
}

// Negative counts and indices and null texts are refused before anything is read.
TEST(RZValueAccess, BadCountsIndicesAndTextsThrowTheAssertion) {
  const int ints[] = {1};
  // Every case must throw with method "Assert failed" and a description naming RZValue.cpp; the
  // fifth case has a null entry inside an otherwise valid text array.
  const std::function<void()> cases[] = {
      [] { RZValue(static_cast<const char*>(nullptr)); },
      [&] { RZValue(ints, -1); },
      [] { RZValue(static_cast<const int*>(nullptr), 3); },
      [] { RZValue(static_cast<const void*>("ab"), -2); },
      [] {
        const char* texts[] = {"a", nullptr};
        RZValue(texts, 2);
      },
      [] { RZValue().arraySetSize(-1); },
      [] { RZValue().arrayReserve(-5); },
      [] { RZValue().setObject("a", -1); },
      [] { RZValue(std::vector<int>{1, 2})[-1]; },
      [] { static_cast<const RZValue&>(RZValue(std::vector<int>{1, 2}))[-1]; },
      [] { RZValue().adoptBinary(nullptr); },
      [] { RZValue() = static_cast<const char*>(nullptr); },
  };
  for (const auto& code : cases) {
    const ThrownText thrown = thrownBy(code);
    EXPECT_TRUE(thrown.thrown);
    EXPECT_EQ(thrown.method, "Assert failed");
    EXPECT_NE(thrown.description.find("RZValue.cpp:"), std::string::npos) << thrown.description;
  }
  // A refused null assignment must leave the previous text in place.
  RZValue text("kept");
  thrownBy([&] { text = static_cast<const char*>(nullptr); });
  EXPECT_EQ(text, RZValue("kept"));
}

TEST(RZValueAccess, IntAsFloatOutOfRangeIsHeldToTheIntRange) {
  // Floats outside the int range clamp to INT_MAX and INT_MIN, getInt64Value clamps -3e9 to
  // INT_MIN rather than returning it whole, and NaN reads as 0.
  EXPECT_EQ(static_cast<int>(reading(RZValue(1e10f))), INT_MAX);
  EXPECT_EQ(static_cast<int>(reading(RZValue(-1e10f))), INT_MIN);
  EXPECT_EQ(RZValue(-3e9f).getInt64Value(), INT_MIN);
  EXPECT_EQ(static_cast<int>(reading(RZValue(std::nanf("")))), 0);
  RZValue text("abc");
  EXPECT_EQ(text.getInt64Value(), 0);  // never the bits of the string's address
  EXPECT_EQ(RZValue(-7).getInt64Value(), -7);
}

TEST(RZValueAccess, TruthAccessorRefusesAnInt) {
  // Unlike float&, bool& does not accept an Int, and the refused value keeps 3.
  RZValue value(3);
  const ThrownText thrown = thrownBy([&] { value.operator bool&(); });
  EXPECT_EQ(thrown.method, "xAssertCompatibleType: type error");
  EXPECT_EQ(thrown.description, "Expected a Bool but received a Int (rzvalue contents: 3 )");
  EXPECT_EQ(static_cast<int>(reading(value)), 3);
}

TEST(RZValueAccess, ArrayOperations) {
  RZValue invalid;
  // arrayPush makes an Invalid value the Array [4], but is refused on a String.
  invalid.arrayPush(RZValue(4));
  EXPECT_EQ(invalid.toString(1), "[4]");

  RZValue text("ab");
  EXPECT_EQ(thrownBy([&] { text.arrayPush(RZValue(1)); }).description,
            "Expected a Array but received a String (rzvalue contents: \"ab\" )");

  RZValue list(std::vector<int>{1, 2, 3});
  // Indexing never grows an existing array: index 3 on size 3 is reported as needing size 4, i.e.
  // index + 1.
  EXPECT_EQ(thrownBy([&] { list[3]; }).description, "The array has a size of 3 and you want it to be of size 4");
  EXPECT_EQ(thrownBy([&] { list[3]; }).method, "xAssertArraySize");
  list.arrayPopFront();
  EXPECT_EQ(list.toString(1), "[2, 3]");
  // Pushing one of the list's own elements and then assigning an element to the list itself must
  // both work; the list becomes [2, 3, 2], then the Int 3.
  list.arrayPush(list[0]);  // an element of the list itself
  EXPECT_EQ(list.toString(1), "[2, 3, 2]");
  list = list[1];  // assigning one's own element
  EXPECT_EQ(list, RZValue(3));

  RZValue empty(std::vector<int>{});
  EXPECT_EQ(thrownBy([&] { empty.arrayPopFront(); }).description,
            "The array has a size of 0 and you want it to be of size 1");

  RZValue fresh;
  // Indexing an Invalid value throws yet leaves it an Array of size 0.
  EXPECT_EQ(thrownBy([&] { fresh[0]; }).description, "The array has a size of 0 and you want it to be of size 1");
  EXPECT_TRUE(fresh.isArray());

  const RZValue real(1.5f);
  // A Float used as an array has its own message, while a const Int gives the usual type error.
  EXPECT_EQ(thrownBy([&] { real[0]; }).description, "try to use a Float like an array");
  RZValue realCopy(1.5f);
  EXPECT_EQ(thrownBy([&] { realCopy.arrayPopFront(); }).description, "try to use a Float like an array");
  EXPECT_EQ(thrownBy([] { static_cast<const RZValue&>(RZValue(1))[0]; }).description,
            "Expected a Array but received a Int (rzvalue contents: 1 )");

  RZValue sized;
  // arraySetSize fills with Invalid elements, printed as empty, and can also shrink; getSize
  // counts the characters of a String and is 0 for an Int.
  sized.arraySetSize(2);
  EXPECT_EQ(sized.toString(1), "[, ]");
  sized.arraySetSize(1);
  EXPECT_EQ(sized.getSize(), 1);
  EXPECT_EQ(RZValue("abc").getSize(), 3);
  EXPECT_EQ(RZValue(4).getSize(), 0);
}

TEST(RZValueAccess, ListConversions) {
  RZValue mixed;
  mixed.arrayPush(RZValue("a"));
  mixed.arrayPush(RZValue(1));
  mixed.arrayPush(RZValue("b"));
  std::vector<std::string> texts;
  testing::internal::CaptureStdout();
  // With the second argument true, a non-string element becomes "" and the warning adds a second
  // line; the default form skips the element.
  mixed.ToStringArray(texts, true);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "WARNING: RZValue::ToStringArray: elem 1 is not a string...\n...inserting an empty string.\n");
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "", "b"}));
  testing::internal::CaptureStdout();
  EXPECT_EQ(mixed.ToStringArray(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "WARNING: RZValue::ToStringArray: elem 1 is not a string...\n");

  RZValue numbers;
  numbers.arrayPush(RZValue(1));
  numbers.arrayPush(RZValue(2.0f));
  testing::internal::CaptureStdout();
  // ToIntArray skips the Float 2.0, but ToFloatArray takes the Int 1 as 1.0; the captured warnings
  // follow the order of these four calls.
  EXPECT_EQ(numbers.ToIntArray(), std::vector<int>{1});
  EXPECT_EQ(numbers.ToFloatArray(), (std::vector<float>{1.0f, 2.0f}));
  std::vector<int> ints;
  numbers.ToIntArray(ints, true);
  EXPECT_EQ(ints, (std::vector<int>{1, 0}));
  std::vector<float> floats;
  mixed.ToFloatArray(floats, true);
  EXPECT_EQ(floats, (std::vector<float>{0.0f, 1.0f, 0.0f}));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "WARNING: RZValue::ToIntArray: elem 1 is not an integer...\n"
            "WARNING: RZValue::ToIntArray: elem 1 is not an integer...\n...inserting an empty int.\n"
            "WARNING: RZValue::ToFloatArray: elem 0 is not a float...\n...inserting an empty float.\n"
            "WARNING: RZValue::ToFloatArray: elem 2 is not a float...\n...inserting an empty float.\n");

  testing::internal::CaptureStdout();
  // A non-array Int gives an empty list without a warning, while a String throws the Array type
  // error.
  EXPECT_TRUE(RZValue(3).ToStringArray().empty());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(thrownBy([] { RZValue("ab").ToStringArray(); }).description,
            "Expected a Array but received a String (rzvalue contents: \"ab\" )");
}

TEST(RZValueAccess, Equality) {
  const struct {
    RZValue a;
    RZValue b;
    bool equal;
  } rows[] = {
      {RZValue(1.0f), RZValue(1.00001f), true},
      {RZValue(0.0f), RZValue(1e-20f), true},
      {RZValue(1e-20f), RZValue(0.0f), true},
      {RZValue(0.0f), RZValue(1e-10f), false},
      {RZValue(1e-10f), RZValue(0.0f), false},
      {RZValue(1.0f), RZValue(1.001f), false},
      {RZValue(1), RZValue(1.0f), false},
      {RZValue(), RZValue(), true},
      {RZValue(true), RZValue(true), true},
      {RZValue(true), RZValue(false), false},
      {RZValue("a"), RZValue("a"), true},
      {RZValue("a"), RZValue("ab"), false},
      {RZValue(std::vector<int>{1}), RZValue(std::vector<int>{1, 1}), false},
      {sample(RZValue::Binary), sample(RZValue::Binary), true},
      {sample(RZValue::Binary), RZValue(Bytes{1, 3}), false},
      {sample(RZValue::Object), sample(RZValue::Object), true},
      {sample(RZValue::Object), sample(RZValue::Binary), false},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(row.a == row.b, row.equal) << row.a.toString(2) << " vs " << row.b.toString(2);
    EXPECT_EQ(row.a != row.b, !row.equal);
  }
  RZValue left, right;
  left.arrayPush(RZValue(1));
  left.arrayPush(RZValue("a"));
  right = left;
  EXPECT_EQ(left, right);
  RZValue objectA, objectB;
  objectA.setObject("ab", 2);
  objectB.setObject("cd", 2);
  EXPECT_NE(objectA, objectB);  // Objects compare by their bytes
}

TEST(RZValueAccess, AssignmentAndOwnership) {
  RZValue text("abc");
  RZValue copy(text);
  // The copy owns its own string, so appending "d" to it leaves the original "abc".
  copy.operator TRZValueString&() += "d";
  EXPECT_EQ(text, RZValue("abc"));
  text = 3;
  EXPECT_TRUE(text.isInt());
  text = 2.5;
  EXPECT_EQ(text.getFloatValue(), 2.5f);
  text = Bytes{7};
  EXPECT_TRUE(text.isBinary());
  // clear returns the value to Invalid with a zero payload.
  text.clear();
  EXPECT_FALSE(text.isValid());
  EXPECT_EQ(text.rawPayload(), 0u);

  auto* adopted = new Bytes{1, 2, 3};
  RZValue binary;
  // adoptBinary takes the heap vector itself: the data pointer equals adopted->data(), so the
  // bytes are not copied.
  binary.adoptBinary(adopted);
  EXPECT_EQ(binary.getBinaryData(), adopted->data());
  binary.adoptBinary(new Bytes{9});  // replaces and frees the old bytes
  EXPECT_EQ(binary.copyBinary(), Bytes{9});

  // The moved-to value carries the "abcd" built on copy earlier.
  RZValue moved(std::move(copy));
  EXPECT_EQ(moved, RZValue("abcd"));
}

}  // namespace
