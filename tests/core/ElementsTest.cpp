// The element interface and the pattern elements: kind codes, token acceptance, output items,
// label equality, and the automata hooks of dynamic concepts.
#include "AutomataFixture.h"
#include "support/LogCapture.h"

#include "core/automata/DfaBuilder.h"
#include "core/elements/DlgDynamic.h"
#include "core/elements/DlgEmpty.h"
#include "core/elements/DlgExact.h"
#include "core/elements/DlgIn.h"
#include "core/elements/DlgPriority.h"
#include "core/elements/DlgTag.h"

#include <gtest/gtest.h>
#include <memory>

using namespace RZ::Dialog;

namespace {

struct KindCase {
  std::shared_ptr<DlgElement> element;
  ElementKind kind;   // the one kind the element answers
  bool matchesEmpty;  // match of the empty token
  int itemType;       // type of its output item
  QString itemText;   // first parameter of the item ("" when it has none)
};

TEST(ElementsTest, KindsMatchesAndItems) {
  const QList<KindCase> cases = {
      {std::make_shared<DlgWord>("chat"), ElementKind::Word, false, 1, "chat"},
      {std::make_shared<DlgConcept>("fruit"), ElementKind::Concept, false, 3, "fruit"},
      {std::make_shared<DlgDynamic>("dyn"), ElementKind::Dynamic, false, 19, "dyn"},
      {std::make_shared<DlgOpen>("*"), ElementKind::Open, false, 1, "<...>"},
      {std::make_shared<DlgTag>("label"), ElementKind::Tag, true, 18, "label"},
      {std::make_shared<DlgIn>("in"), ElementKind::In, false, 0, ""},
      {std::make_shared<DlgPriority>(), ElementKind::Priority, true, 0, ""},
      {std::make_shared<DlgExact>(), ElementKind::Exact, true, 0, ""},
      {std::make_shared<DlgProperty>(PropertyMode::First), ElementKind::Property, true, 0, ""},
      {std::make_shared<DlgEmpty>("EMPTY"), ElementKind::Empty, false, 1, ""},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.element->getText().toStdString());
    // Every kind code from 0 to 26 is tried, so an element answering a second kind, or none, fails
    // this loop.
    for (int code = 0; code <= 26; ++code)
      EXPECT_EQ(c.element->isType(elementKindFromCode(code)), elementKindFromCode(code) == c.kind) << code;
    // match of a null QString tells which elements accept an empty token.
    EXPECT_EQ(c.element->match(QString()), c.matchesEmpty);
    const OutputCommand item = c.element->instantiate();
    EXPECT_EQ(toCode(item.getType()), c.itemType);
    // value(0) yields an empty string when the item has no parameters, which the rows with an
    // empty itemText rely on.
    EXPECT_EQ(item.getParameters().value(0), c.itemText);
  }
}

TEST(ElementsTest, WordRule) {
  DlgWord chie("chie"), bon("bon");
  // chie accepts chien, one letter more, in any case, but not chienne; bon rejects bons, so the
  // extra letter is not allowed for every word.
  EXPECT_TRUE(chie.match("chien"));
  EXPECT_TRUE(chie.match("CHIE"));
  EXPECT_FALSE(chie.match("chienne"));
  EXPECT_FALSE(bon.match("bons"));
  EXPECT_TRUE(bon.match("BON"));
  EXPECT_FALSE(bon.match(QString()));
  DlgWord input("chiens");
  QList<DlgElement*> remaining{&input};
  QString capture;
  float distance = -1;
  DlgWord chien("chien");
  // Consuming chiens with chien empties the input, captures the element's own text and reports a
  // distance of 1.0.
  EXPECT_TRUE(chien.consume(remaining, capture, &distance));
  EXPECT_TRUE(remaining.isEmpty());
  EXPECT_EQ(capture, "chien");
  EXPECT_EQ(distance, 1.0f);
}

TEST(ElementsTest, WildcardTakesWordsAndPunctuationOnly) {
  DlgOpen open("*");
  DlgConcept concept("c");
  DlgWord word("hello");
  QList<DlgElement*> input{&concept, &word};
  QString capture;
  // A concept at the head of the input is refused and the input left untouched; once it is
  // removed, the word is taken.
  EXPECT_FALSE(open.consume(input, capture, nullptr));
  EXPECT_EQ(input.size(), 2);
  input.removeFirst();
  EXPECT_TRUE(open.consume(input, capture, nullptr));
  EXPECT_EQ(capture, "hello");
  EXPECT_TRUE(input.isEmpty());
  EXPECT_EQ(open.getSurfaceForm(), "<...>");
  EXPECT_EQ(open.getInsertWeight(), 1.0);
}

TEST(ElementsTest, LabelEqualityIgnoresNames) {
  DlgTag first("one"), second("two");
  // Both tags point at rule 3; equality ignores their names but needs both to be active.
  first.addRule(3);
  second.addRule(3);
  EXPECT_TRUE(first.isEqual(&second));
  second.setActive(false);
  EXPECT_FALSE(first.isEqual(&second));
  EXPECT_FALSE(second.match(QString()));
  // An inactive tag rejects the empty token and yields an Unresolved item.
  EXPECT_EQ(second.instantiate().getType(), ItemType::Unresolved);
}

TEST(ElementsTest, PropertyNamesAndEquality) {
  EXPECT_EQ(DlgProperty(PropertyMode::First).getText(), "first");
  EXPECT_EQ(DlgProperty(PropertyMode::Random).getText(), "rand");
  EXPECT_EQ(DlgProperty(propertyModeFromCode(7)).getText(), "seq");
  DlgProperty seven(propertyModeFromCode(7)), two(PropertyMode::Sequential);
  // Code 7 has the text seq, yet it is not equal to Sequential, so property equality goes beyond
  // the text.
  EXPECT_FALSE(seven.isEqual(&two));
  DlgPriority priority, other;
  EXPECT_TRUE(priority.isEqual(&priority));
  // Two priority elements are equal only when they are the same object.
  EXPECT_FALSE(priority.isEqual(&other));
}

TEST(ElementsTest, RuleOfLabelWithoutRulesWarns) {
  rztest::LogCapture log;
  DlgTag tag("greeting");
  // Without any rule, getRule(0) answers -1 and logs one warning per element, checked here word
  // for word.
  EXPECT_EQ(tag.getRule(0), -1);
  DlgIn in("where");
  EXPECT_EQ(in.getRule(0), -1);
  const auto warnings = log.texts(ku::log::Level::Warning);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0], "The tag greetingdoes not point to any rule");
  EXPECT_EQ(warnings[1], "The input wheredoes not point to any rule");
  in.addRule(4);
  EXPECT_EQ(in.getRule(0), 4);
}

TEST(ElementsTest, DynamicConceptHoldsAutomataOnlyWhileSet) {
  rztest::ElementPool pool;
  DlgDynamic* dynamic = pool.own(new DlgDynamic("dyn"));
  // buildConcept fills the dynamic concept with the automata of red and blue; it then matches the
  // empty token and yields a code 48 item.
  DfaBuilder().buildConcept(rztest::buildPhrases(pool, {"red", "blue"}), dynamic);
  EXPECT_TRUE(dynamic->match(QString()));
  EXPECT_EQ(toCode(dynamic->instantiate().getType()), 48);
  EXPECT_FALSE(dynamic->isType(ElementKind::Concept));
  // Clearing through both hooks drops the DFA root and the NFA, after which the element no longer
  // matches and yields an Unresolved item.
  dynamic->onDfaChanged(false);
  dynamic->onNfaChanged(false);
  EXPECT_FALSE(dynamic->match(QString()));
  EXPECT_EQ(dynamic->getDfa().getRoot(), nullptr);
  EXPECT_EQ(dynamic->getNfa(), nullptr);
  EXPECT_EQ(dynamic->instantiate().getType(), ItemType::Unresolved);
}

}  // namespace
