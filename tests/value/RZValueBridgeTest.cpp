// RZValue and the framework's type system: references onto a value's own storage, conversion of
// every kind of framework reference, the registered dynamic type, the raw adapter of Binary
// payloads, and the strict order of values.
#include "value/RZValue.h"

#include "ThrownText.h"
#include "support/LogCapture.h"
#include "value/RZValueType.h"
#include "value/TypeBinaryAdapter.h"

#include "platform/TypeSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

/// Storage operations that do nothing, for the test types below: they describe storages that
/// the tests own.
template <typename I>
class FakeType : public I {
public:
  // The static is per instantiation I, so every type derived from the same FakeType<I> answers one
  // shared TypeInfo record, whatever kind it claims.
  const ku::TypeInfo& info() override {
    static const ku::TypeInfo record(typeid(I));
    return record;
  }
  // Storages pass through unchanged: clone answers the same pointer, destroy frees nothing and
  // less makes any two storages equivalent, so the storages stay owned by the test's own locals.
  void* initializeStorage(void* storage) override { return storage; }
  void* ptrFromStorage(void** storage) override { return *storage; }
  void* clone(void* storage) override { return storage; }
  void destroy(void*) override {}
  bool less(void*, void*) override { return false; }
};

/// A type of a chosen kind, for the kinds that have no built-in C++ type here (objects,
/// iterators, members, kinds the framework cannot name).
class KindOnlyType : public FakeType<ku::TypeInterface> {
public:
  explicit KindOnlyType(ku::TypeKind kind) : fKind(kind) {}
  ku::TypeKind kind() override { return fKind; }

private:
  ku::TypeKind fKind;
};

class PointerType : public FakeType<ku::PointerTypeInterface> {
public:
  // Keeps the pointed type without owning it; the tests pass types that outlive the pointer type.
  PointerType(PointerKind pointerKind, ku::TypeInterface* pointed) : fPointerKind(pointerKind), fPointed(pointed) {}
  PointerKind pointerKind() override { return fPointerKind; }
  ku::TypeInterface* pointedType() override { return fPointed; }

private:
  PointerKind fPointerKind;
  ku::TypeInterface* fPointed;
};

struct Point {
  int x;
  float y;
};

/// A structure with member names (two, or one to show the mismatch) or none.
class PointType : public FakeType<ku::StructTypeInterface> {
public:
  explicit PointType(std::vector<std::string> names) : fNames(std::move(names)) {}
  // The storage must point at a Point; the references answered point into its live x and y, in
  // that order.
  std::vector<ku::AnyReference> members(void* storage) override {
    Point& point = *static_cast<Point*>(storage);
    return {ku::referenceTo(point.x), ku::referenceTo(point.y)};
  }
  // Paired with members() by position: two names give [name, value] pairs, no names give a plain
  // list, and one name against two members is refused.
  std::vector<std::string> elementsName() override { return fNames; }
  std::string className() override { return "Point"; }

private:
  std::vector<std::string> fNames;
};

/// The arguments of a call, over a vector of ints.
class IntArgs : public FakeType<ku::VarArgsTypeInterface> {
public:
  ku::TypeInterface* elementType() override { return ku::typeOf<int>(); }
  // Delegates to the registered list type of std::vector<int>, so the storage given must be a
  // std::vector<int>.
  std::vector<ku::AnyReference> elements(void* storage) override {
    return static_cast<ku::ListTypeInterface*>(ku::typeOf<std::vector<int>>())->elements(storage);
  }
};

/// A dynamic value whose content is the reference it was given.
class Holder : public FakeType<ku::DynamicTypeInterface> {
public:
  explicit Holder(ku::AnyReference content) : fContent(content) {}
  // The storage argument is ignored: every storage of this type answers the one held reference,
  // which set replaces.
  ku::AnyReference get(void*) override { return fContent; }
  void set(void*, const ku::AnyReference& source) override { fContent = source; }

private:
  ku::AnyReference fContent;
};

// Every table below goes through this helper; RZError and std::runtime_error both escape to the
// caller.
RZValue convert(const ku::AnyReference& reference) { return RZValue::fromAnyReference(reference); }

TEST(RZValueBridge, ConverterTable) {
  bool no = false;
  // wide is 7 × 2^32 + 5 and the table expects "5", so only the low 32 bits reach the Int; large,
  // 0xFFFFFFFF, comes out as -1 in the same way.
  std::int64_t wide = (std::int64_t(7) << 32) | 5;
  std::uint64_t large = 0xFFFFFFFFull;
  double real = 2.5;
  // Three bytes with a NUL inside; the size check after the loop expects all 3 to survive, so the
  // NUL does not end the text.
  std::string withNul("a\0b", 3);
  std::vector<int> ints{1, 2};
  // Inserted as b then a; the expected text lists [key, value] pairs in the key order of std::map.
  std::map<std::string, int> map{{"b", 2}, {"a", 1}};
  std::vector<std::vector<std::string>> nested{{"x"}, {}};
  RZValue alreadyRZ("inner");
  const struct {
    ku::AnyReference reference;
    std::string level1;
  } rows[] = {
      {ku::AnyReference::makeVoid(), ""},
      {ku::referenceTo(no), "false"},
      {ku::referenceTo(wide), "5"},
      {ku::referenceTo(large), "-1"},
      {ku::referenceTo(real), "2.5"},
      {ku::referenceTo(withNul), std::string("\"a\0b\"", 5)},
      {ku::referenceTo(ints), "[1, 2]"},
      {ku::referenceTo(map), "[[\"a\", 1], [\"b\", 2]]"},
      {ku::referenceTo(nested), "[[\"x\"], []]"},
      {ku::referenceTo(alreadyRZ), "\"inner\""},
  };
  for (const auto& row : rows) {
    const RZValue value = convert(row.reference);
    EXPECT_EQ(value.toString(1), row.level1);
  }
  EXPECT_EQ(convert(ku::referenceTo(withNul)).getSize(), 3);
  EXPECT_TRUE(convert(ku::referenceTo(no)).isBool());

  Point point{4, 0.5f};
  PointType named({"x", "y"});
  // Named members become [name, value] pairs.
  EXPECT_EQ(convert(ku::AnyReference(&named, &point)).toString(1), "[[\"x\", 4], [\"y\", 0.5]]");
  PointType unnamed({});
  // Without names the members form a plain list.
  EXPECT_EQ(convert(ku::AnyReference(&unnamed, &point)).toString(1), "[4, 0.5]");
  PointType mismatched({"x"});
  // One name for two members throws an RZError from method "conversion".
  const ThrownText mismatch = thrownBy([&] { convert(ku::AnyReference(&mismatched, &point)); });
  EXPECT_EQ(mismatch.method, "conversion");
  EXPECT_EQ(mismatch.description, "Mismatch struct size. size(variableName) != size(value)");

  IntArgs args;
  // The arguments of a call convert as the list of their elements.
  EXPECT_EQ(convert(ku::AnyReference(&args, &ints)).toString(1), "[1, 2]");

  const unsigned char raw[] = {0, 1, 2};
  RZValue::ByteVector bytes(raw, raw + 3);
  // Bytes seen through the binary adapter convert to a Binary value whose copy equals them.
  const RZValue binary = convert(ku::AnyReference(TypeBinaryAdapter::instance(), &bytes));
  EXPECT_TRUE(binary.isBinary());
  EXPECT_EQ(binary.copyBinary(), bytes);
}

TEST(RZValueBridge, RefusedKinds) {
  KindOnlyType object(ku::TypeKind::Object);
  KindOnlyType iterator(ku::TypeKind::Iterator);
  KindOnlyType unknown(ku::TypeKind::Unknown);
  KindOnlyType liar(ku::TypeKind::Int);  // claims a kind without its interface
  // Per the table, a shared pointer to an object is refused as an object, while a raw pointer to
  // an object and a shared pointer to an int are refused as pointers.
  PointerType shared(ku::PointerTypeInterface::Shared, &object);
  PointerType rawToObject(ku::PointerTypeInterface::Raw, &object);
  PointerType sharedToInt(ku::PointerTypeInterface::Shared, ku::typeOf<int>());
  // The Holder's content is an object reference with null storage, so the dynamic value is refused
  // for what it holds.
  Holder holdsObject(ku::AnyReference(&object, nullptr));
  int storage = 0;
  const struct {
    ku::AnyReference reference;
    const char* description;
  } rows[] = {
      {ku::AnyReference(&object, &storage), "object type not handled"},
      {ku::AnyReference(&shared, &storage), "object type not handled"},
      {ku::AnyReference(&holdsObject, &storage), "object type not handled"},
      {ku::AnyReference(&rawToObject, &storage), "pointer type not handled"},
      {ku::AnyReference(&sharedToInt, &storage), "pointer type not handled"},
      {ku::AnyReference(&iterator, &storage), "iterator type not handled"},
      {ku::AnyReference(&unknown, &storage), "unknown type not handled"},
      {ku::AnyReference(&liar, &storage), "unknown type not handled"},
  };
  // Each refusal is an RZError from method "conversion" carrying the row's description.
  for (const auto& row : rows) {
    const ThrownText thrown = thrownBy([&] { convert(row.reference); });
    EXPECT_EQ(thrown.method, "conversion");
    EXPECT_EQ(thrown.description, row.description);
  }
  // A reference with no type escapes as a plain std::runtime_error with text "NULL type", not as
  // an RZError; the inner catch checks the text and rethrows so that EXPECT_THROW sees the type.
  EXPECT_THROW(
      {
        try {
          convert(ku::AnyReference());
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "NULL type");
          throw;
        }
      },
      std::runtime_error);

  // Member kinds are not refused: the target stays at 3 and the capture is expected to hold three
  // records in all.
  rztest::LogCapture capture;
  for (ku::TypeKind kind : {ku::TypeKind::Function, ku::TypeKind::Signal, ku::TypeKind::Property}) {
    KindOnlyType member(kind);
    RZValue target(3);
    RZValue::fillFromAnyReference(ku::AnyReference(&member, &storage), target);
    EXPECT_EQ(target, RZValue(3));
  }
  const auto records = capture.records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].category, "kutype.typedispatcher");
  EXPECT_EQ(records[0].text, "Signal and Property not handled");
}

TEST(RZValueBridge, FillingATargetInPlace) {
  std::vector<int> ints{1, 2};
  RZValue number(7);
  // A target holding an Int refuses a list; the description quotes the target's contents, 7.
  const ThrownText refused = thrownBy([&] { RZValue::fillFromAnyReference(ku::referenceTo(ints), number); });
  EXPECT_EQ(refused.description, "Expected a Array but received a Int (rzvalue contents: 7 )");

  int five = 5;
  RZValue list(std::vector<int>{1});
  // A list target, by contrast, is replaced whole by an int.
  RZValue::fillFromAnyReference(ku::referenceTo(five), list);
  EXPECT_EQ(list, RZValue(5));

  RZValue old(std::vector<int>{9, 9, 9});
  // Filling a three-element list with [1, 2] leaves no third 9: the old elements are replaced, not
  // overwritten in place.
  RZValue::fillFromAnyReference(ku::referenceTo(ints), old);
  EXPECT_EQ(old.toString(1), "[1, 2]");

  std::vector<RZValue> partly{RZValue(1), RZValue(), RZValue(3)};
  partly[1].setObject("o", 1);  // an Object element has no reference: the conversion stops there
  RZValue target;
  // The throw leaves in the target the elements converted before the Object element, here just 1.
  EXPECT_THROW(RZValue::fillFromAnyReference(ku::referenceTo(partly), target), std::runtime_error);
  EXPECT_EQ(target.toString(1), "[1]");
}

TEST(RZValueBridge, ReferencesSeeTheValuesOwnStorage) {
  RZValue number(4);
  // The reference points into the value's own storage, so a write of 11 through operator int&
  // after it was made shows through it.
  const ku::AnyReference reference = RZValue::toAnyReference(number);
  EXPECT_EQ(reference.kind(), ku::TypeKind::Int);
  number.operator int&() = 11;
  EXPECT_EQ(static_cast<ku::IntTypeInterface*>(reference.type())->get(reference.rawValue()), 11);

  RZValue text("ab");
  const ku::AnyReference textReference = RZValue::toAnyReference(text);
  // A String's reference is the address of its TRZValueString itself.
  EXPECT_EQ(textReference.rawValue(), &text.operator TRZValueString&());

  RZValue binary;
  binary.setBinary("xyz", 3);
  // A Binary is reached through the shared adapter over the value's payload; set replaces the
  // bytes, and a null pointer with size 0 leaves get answering (nullptr, 0).
  const ku::AnyReference raw = RZValue::toAnyReference(binary);
  EXPECT_EQ(raw.type(), TypeBinaryAdapter::instance());
  TypeBinaryAdapter::instance()->set(raw.rawValue(), "pq", 2);
  EXPECT_EQ(binary.copyBinary(), (RZValue::ByteVector{'p', 'q'}));
  TypeBinaryAdapter::instance()->set(raw.rawValue(), nullptr, 0);
  EXPECT_EQ(TypeBinaryAdapter::instance()->get(raw.rawValue()), std::make_pair(static_cast<char*>(nullptr), std::size_t(0)));

  RZValue list(std::vector<int>{1, 2});
  const ku::AnyReference listReference = RZValue::toAnyReference(list);
  EXPECT_EQ(listReference.kind(), ku::TypeKind::List);
  // Elements of a list reference carry RZValue's registered type and point at each element in
  // place, here list[1].
  const auto elements = static_cast<ku::ListTypeInterface*>(listReference.type())->elements(listReference.rawValue());
  ASSERT_EQ(elements.size(), 2u);
  EXPECT_EQ(elements[1].type(), ku::getType(typeid(RZValue)));
  EXPECT_EQ(elements[1].rawValue(), &list[1]);

  RZValue truth(true), real(1.5f), invalid, object;
  object.setObject("o", 1);
  // A Bool is seen with Int kind, an Invalid value as Void with a null raw value, and an Object
  // value has no type at all.
  EXPECT_EQ(RZValue::toAnyReference(truth).kind(), ku::TypeKind::Int);
  EXPECT_EQ(RZValue::toAnyReference(real).kind(), ku::TypeKind::Float);
  EXPECT_EQ(RZValue::toAnyReference(invalid).kind(), ku::TypeKind::Void);
  EXPECT_EQ(RZValue::toAnyReference(invalid).rawValue(), nullptr);
  EXPECT_EQ(RZValue::toAnyReference(object).type(), nullptr);
}

TEST(RZValueBridge, RegisteredDynamicType) {
  // typeOf<RZValue> answers an RZValueType of Dynamic kind; a second registerType for RZValue
  // answers false.
  ku::TypeInterface* type = ku::typeOf<RZValue>();
  ASSERT_NE(dynamic_cast<RZValueType*>(type), nullptr);
  EXPECT_EQ(type->kind(), ku::TypeKind::Dynamic);
  EXPECT_FALSE(ku::registerType(typeid(RZValue), type));

  // Given nullptr, initializeStorage makes a new RZValue, Invalid at first.
  void* storage = type->initializeStorage(nullptr);
  EXPECT_FALSE(static_cast<RZValue*>(storage)->isValid());
  std::map<std::string, int> map{{"k", 1}};
  static_cast<RZValueType*>(type)->set(storage, ku::referenceTo(map));
  // clone answers a separate value, destroyed apart from the original below.
  void* copy = type->clone(storage);
  EXPECT_EQ(static_cast<RZValue*>(copy)->toString(1), "[[\"k\", 1]]");
  RZValue empty(std::vector<int>{});
  // An empty list orders before the list holding the [k, 1] pair, and not the other way round.
  EXPECT_TRUE(type->less(&empty, storage));
  EXPECT_FALSE(type->less(storage, &empty));
  const ku::AnyReference content = static_cast<RZValueType*>(type)->get(copy);
  EXPECT_EQ(content.kind(), ku::TypeKind::List);
  type->destroy(copy);
  type->destroy(storage);

  RZValue list;
  list.arrayPush(RZValue("a"));
  list.arrayPush(RZValue(1.25f));
  // A list converts back to an equal value both through toAnyReference and through a reference
  // typed as RZValue.
  EXPECT_EQ(convert(RZValue::toAnyReference(list)), list);
  EXPECT_EQ(convert(ku::referenceTo(list)), list);
}

TEST(RZValueBridge, StrictOrderOverMixedValues) {
  RZValue binaryA, binaryB, object;
  binaryA.setBinary("a", 1);
  binaryB.setBinary("ab", 2);
  object.setObject("o", 1);
  RZValue nested;
  nested.arrayPush(RZValue(std::vector<int>{1}));
  RZValue mixedList;
  mixedList.arrayPush(RZValue("a"));
  mixedList.arrayPush(RZValue(2));
  // 21 values across every type, including a NaN Float, both Bools, nested and mixed lists, two
  // Binaries and an Object.
  const std::vector<RZValue> values = {
      RZValue(),         RZValue(false),  RZValue(true),        RZValue(-1),       RZValue(0),
      RZValue(5),        RZValue(0.5f),   RZValue(-2.0f),       RZValue(std::nanf("")), RZValue(""),
      RZValue("a"),      RZValue("b"),    RZValue(std::vector<int>{}), RZValue(std::vector<int>{1}),
      RZValue(std::vector<int>{1, 2}),    nested,               mixedList,         binaryA,
      binaryB,           object,          RZValue(std::vector<int>{2}),
  };
  // Checks the rules of a strict weak order over all 21 × 21 × 21 = 9261 triples: nothing less
  // than itself, no pair less both ways, less is transitive, and so is equivalence. The std::sort
  // below relies on these.
  for (const RZValue& a : values) {
    EXPECT_FALSE(a < a) << a.toString(2);
    for (const RZValue& b : values) {
      EXPECT_FALSE(a < b && b < a) << a.toString(1) << " / " << b.toString(1);
      const bool equivalent = !(a < b) && !(b < a);
      for (const RZValue& c : values) {
        if (a < b && b < c) {
          EXPECT_TRUE(a < c) << a.toString(1) << " < " << b.toString(1) << " < " << c.toString(1);
        }
        if (equivalent && !(b < c) && !(c < b)) {
          EXPECT_TRUE(!(a < c) && !(c < a));
        }
      }
    }
  }
  EXPECT_TRUE(RZValue(-1) < RZValue(5));
  EXPECT_TRUE(RZValue("a") < RZValue("b"));
  // Lists order like words: a prefix comes first, otherwise the first differing element decides,
  // so [1] < [1, 2] < [2].
  EXPECT_TRUE(RZValue(std::vector<int>{1}) < RZValue(std::vector<int>{1, 2}));
  EXPECT_TRUE(RZValue(std::vector<int>{1, 2}) < RZValue(std::vector<int>{2}));
  EXPECT_TRUE(binaryA < binaryB);
  std::vector<RZValue> sorted = values;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
}

}  // namespace
