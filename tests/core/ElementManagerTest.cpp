// The element manager: one element per kind, language and text, concepts by lower-cased name,
// phonetic keys, the refusals, events, services and clearing.
#include "core/elements/DlgAffectation.h"
#include "core/elements/DlgDynamic.h"
#include "core/elements/DlgElementManager.h"
#include "core/elements/DlgEvent.h"
#include "core/elements/DlgExact.h"
#include "core/elements/DlgFunctor.h"
#include "core/elements/DlgIn.h"
#include "core/elements/DlgNumber.h"
#include "core/elements/DlgPriority.h"
#include "core/elements/DlgProperty.h"
#include "core/elements/DlgPunctuation.h"
#include "core/elements/DlgVariable.h"
#include "data/DataManagerFixture.h"
#include "value/RZError.h"

#include <QRegExp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

using namespace RZ::Dialog;

namespace {

// The first argument is the data manager, and the third and fourth are the knowledge and
// user-information objects; all are left empty, so these tests see element handling without
// services.
boost::shared_ptr<DlgElementManager> bareManager() {
  return boost::make_shared<DlgElementManager>(nullptr, nullptr, ku::AnyObject(), ku::AnyObject());
}

/// The `what()` of the RZError that `action` throws; empty when it throws none.
template <typename Action>
std::string refusal(Action action) {
  // Only RZError is caught; any other exception escapes and fails the test.
  try {
    action();
  } catch (const RZError& error) {
    return error.what();
  }
  return std::string();
}

// Elements are shared per kind, language and exact text: a second language or a different letter
// case gives another element, and get never makes a concept.
TEST(ElementManagerTest, OneElementPerKindLanguageAndText) {
  auto manager = bareManager();
  EXPECT_EQ(manager->getWord("chat", "frf"), manager->getWord("chat", "frf"));
  EXPECT_NE(manager->getWord("chat", "frf"), manager->getWord("chat", "enu"));
  EXPECT_NE(manager->getWord("Chat", "frf"), manager->getWord("chat", "frf"));
  EXPECT_EQ(manager->get("ev", ElementKind::Event), manager->get("ev", ElementKind::Event));
  EXPECT_NE(manager->get("x", ElementKind::Variable), manager->get("x", ElementKind::Preference));
  EXPECT_EQ(manager->get("x", ElementKind::Concept), nullptr);
  // A tag is keyed by name, language and topic whatever the rule; each call records its rule
  // unless it is negative, so rules 1 and 2 are kept and -1 adds none.
  DlgTag* first = manager->getTag("t", "frf", "topic", 1);
  EXPECT_EQ(manager->getTag("t", "frf", "topic", 2), first);
  EXPECT_NE(manager->getTag("t", "frf", "topic", -1), manager->getTag("t", "frf", "other", -1));
  EXPECT_EQ(manager->getTag("t", "frf", "topic", -1)->getRules(), (QList<int>{1, 2}));
  EXPECT_EQ(manager->getIn("i", "frf", "topic", 4)->getRules(), QList<int>{4});
  EXPECT_EQ(manager->getProperty(PropertyMode::Random), manager->getProperty(PropertyMode::Random));
  EXPECT_EQ(manager->getProperty(PropertyMode::Random)->getText(), "rand");
}

// The quick refusal of texts without a digit must agree with the conversion on every text.
TEST(ElementManagerTest, NumberTextsAsTheConversionReadsThem) {
  // Letter-only texts such as nan, inf and infinity check that the no-digit shortcut does not
  // refuse what toFloat accepts; fine, no, in and n are near misses, and whitespace, exponents and
  // separators cover the rest.
  const char* const texts[] = {"12",  "1.5", "-3",   "1e5",   ".5",       "5.",  " 3 ",  "\t4\n", "nan",
                               "NaN", "inf", "-INF", "+inf",  " nan ",    "+nan", "nan1", "infinity",
                               "1e",  "e5",  "+",    "0x10",  "1,5",      "1e50", "hello", "",     "fine",
                               "no",  "one", "\u0661\u0662", "\uff11\uff12", "in", "n"};
  for (const char* text : texts) {
    bool converted = false;
    // The ok flag of toFloat is the reference verdict; the value itself is dropped.
    QString::fromUtf8(text).toFloat(&converted);
    EXPECT_EQ(DlgNumber::isNumber(QString::fromUtf8(text)), converted) << text;
  }
}

// A word is punctuation when it holds no word character: the same verdict as searching it for
// the expression \w, for every UTF-16 code unit.
TEST(ElementManagerTest, PunctuationHasNoCharacterThatTheWordExpressionFinds) {
  auto manager = bareManager();
  const QRegExp wordCharacter(QStringLiteral("\\w"));
  // Every UTF-16 code unit, surrogates included, is tried alone; ASSERT stops at the first
  // mismatch so that a failure does not flood the log.
  for (int unit = 0; unit <= 0xFFFF; ++unit) {
    const QString text = QChar(ushort(unit));
    // Texts read as numbers become DlgNumber, not punctuation, so they are left out of the
    // comparison.
    if (DlgNumber::isNumber(text)) continue;
    const bool punctuation = dynamic_cast<DlgPunctuation*>(manager->getWord(text, "xx")) != nullptr;
    ASSERT_EQ(punctuation, !text.contains(wordCharacter)) << "code unit " << unit;
  }
}

TEST(ElementManagerTest, WordKindsByText) {
  auto manager = bareManager();
  EXPECT_NE(dynamic_cast<DlgNumber*>(manager->getWord("12", "frf")), nullptr);
  EXPECT_NE(dynamic_cast<DlgPunctuation*>(manager->getWord(",", "frf")), nullptr);
  EXPECT_NE(dynamic_cast<DlgPunctuation*>(manager->getWord("?", "frf")), nullptr);
  // <...> holds no word character, yet it stays a plain word rather than punctuation.
  DlgElement* open = manager->getWord("<...>", "frf");
  EXPECT_TRUE(open->isType(ElementKind::Word));
  EXPECT_EQ(dynamic_cast<DlgPunctuation*>(open), nullptr);
}

TEST(ElementManagerTest, PhoneticKeysByLanguage) {
  auto manager = bareManager();
  // For enu and frf the key is a phonetic code; for jpj and gmg the word keeps its own text.
  const QList<std::tuple<QString, QString, QString>> cases = {
      {"Smith", "enu", "SM0"}, {"parler", "frf", "PRL"}, {"こんにちは", "jpj", "こんにちは"},
      {"parler", "gmg", "parler"}};
  for (const auto& c : cases) {
    auto* word = static_cast<DlgWord*>(manager->getWord(std::get<0>(c), std::get<1>(c)));
    EXPECT_EQ(word->getPhonetic(), std::get<2>(c)) << std::get<0>(c).toStdString();
  }
}

TEST(ElementManagerTest, WordWithoutPhoneticKeyKeepsItsText) {
  auto manager = bareManager();
  PhoneticEncoder encoder;
  int emptyKeys = 0;
  for (const QString& text : QStringList{"hh", "h", "w", "wh", "'", "_", "yh"}) {
    QVector<QString> keys;
    encoder.encodeEnglish(text, keys);
    // Only candidates whose first English key comes out empty are checked; the others are skipped,
    // and the count below proves that some remain.
    if (keys.isEmpty() || !keys.first().isEmpty()) continue;
    ++emptyKeys;
    EXPECT_EQ(static_cast<DlgWord*>(manager->getWord(text, "enu"))->getPhonetic(), text) << text.toStdString();
  }
  EXPECT_GT(emptyKeys, 0);  // the encoder does give empty keys for some words
}

TEST(ElementManagerTest, ConceptsByLowerCasedName) {
  auto manager = bareManager();
  // The name is stored lower-cased and looked up per language without regard to case; defining an
  // existing concept returns it, and getConcept also finds a dynamic one.
  DlgConcept* fruits = manager->getConcept("Fruits", "frf");
  EXPECT_EQ(fruits->getText(), "fruits");
  EXPECT_EQ(manager->getConcept("fruits", "frf"), fruits);
  EXPECT_TRUE(manager->hasConcept("FRUITS", "frf"));
  EXPECT_FALSE(manager->hasConcept("fruits", "enu"));
  EXPECT_EQ(manager->defineConcept("FRUITS", "frf"), fruits);
  DlgConcept* dynamic = manager->getDynamicConcept("Villes", "frf");
  EXPECT_TRUE(dynamic->isType(ElementKind::Dynamic));
  EXPECT_EQ(manager->getDynamicConcept("villes", "frf"), dynamic);
  EXPECT_EQ(manager->getConcept("villes", "frf"), dynamic);  // a reference finds it
}

// Redefining a concept as the other kind throws; functors are looked up case-sensitively and per
// language, so Greet, and greet in enu, stay unknown after greet is created in frf.
TEST(ElementManagerTest, RefusalsAndTheirTexts) {
  auto manager = bareManager();
  manager->getConcept("fruits", "frf");
  manager->getDynamicConcept("villes", "frf");
  EXPECT_EQ(refusal([&] { manager->getDynamicConcept("Fruits", "frf"); }),
            "\tgetConcept::RZDialog\n\tYou are redefining a standard concept as a dynamic concept");
  EXPECT_EQ(refusal([&] { manager->defineConcept("Villes", "frf"); }),
            "\tgetConcept::RZDialog\n\tYou are redefining a dynamic concept as a standard concept");
  EXPECT_EQ(refusal([&] { manager->getFunctor("greet", "frf"); }),
            "\tgetFunctor::RZDialog\n\tFunction greet was not defined");
  manager->createFunctor("greet", "frf", {"who"});
  EXPECT_EQ(refusal([&] { manager->getFunctor("Greet", "frf"); }),
            "\tgetFunctor::RZDialog\n\tFunction Greet was not defined");
  EXPECT_EQ(refusal([&] { manager->createFunctorCall("greet", "enu"); }),
            "\tgetFunctor::RZDialog\n\tFunction greet was not defined");
}

// Each listed function id selects the element class, and toCode gives the same id back, so the id
// survives the creation.
TEST(ElementManagerTest, FunctionClassesById) {
  auto manager = bareManager();
  const QList<QPair<int, ElementKind>> cases = {  // function id, kind
      {23, ElementKind::Enumerate}, {24, ElementKind::Enumerate}, {70, ElementKind::Query},
      {71, ElementKind::Query},     {73, ElementKind::Query},     {77, ElementKind::Query},
      {78, ElementKind::Context},   {81, ElementKind::Query},     {82, ElementKind::Query},
      {11, ElementKind::Function},  {5, ElementKind::Function}};
  for (const auto& c : cases) {
    DlgFunction* function = manager->createFunction("f", itemTypeFromCode(c.first), "topic");
    EXPECT_TRUE(function->isType(c.second)) << c.first;
    EXPECT_EQ(toCode(function->getFunctionId()), c.first);
    EXPECT_EQ(function->getTopic(), "topic");
  }
  EXPECT_TRUE(manager->createAffectation("topic", 3, "")->isType(ElementKind::Affectation));
}

// The counts trace as follows: the deprecated get counts 2; the two getWord calls for chat add 1
// (3); then the concept, functor and functor call add 1 each (6). After clear the count is 0 and
// concepts are gone, but the priority and exact markers remain.
TEST(ElementManagerTest, CountsAndClearKeepsTheMarkers) {
  auto manager = bareManager();
  DlgPriority* priority = manager->getPriority();
  manager->get("w", ElementKind::Word);  // deprecated road: counted twice
  EXPECT_EQ(manager->getElementCount(), 2);
  manager->getWord("chat", "frf");
  manager->getWord("chat", "frf");
  manager->getConcept("c", "frf");
  manager->createFunctor("f", "frf", {});
  manager->createFunctorCall("f", "frf");
  EXPECT_EQ(manager->getElementCount(), 6);
  manager->clear();
  EXPECT_EQ(manager->getElementCount(), 0);
  EXPECT_EQ(manager->getPriority(), priority);
  EXPECT_EQ(manager->getExact()->getText(), "exact");
  EXPECT_FALSE(manager->hasConcept("c", "frf"));
}

TEST(ElementManagerTest, DeprecatedWordLogsAWarning) {
  rztest::LogCapture log;
  bareManager()->get("w", ElementKind::Word);
  // LogCapture gathers what is logged while it lives, and exactly one warning must come from a
  // single deprecated call.
  const auto warnings = log.texts(ku::log::Level::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "Create a word using DlgElementManager::get is deprecated. Use getWord instead!");
}

TEST(ElementManagerTest, TagsActivation) {
  auto manager = bareManager();
  DlgTag* a = manager->getTag("a", "frf", "t1", 0);
  DlgTag* b = manager->getTag("b", "frf", "t2", 1);
  a->setActive(false);
  b->setActive(false);
  // Only tags of the given language and topic are switched on; an unknown topic changes nothing,
  // and activateAllTags turns every tag on.
  manager->activateTags("frf", "t1");
  EXPECT_TRUE(a->isActive());
  EXPECT_FALSE(b->isActive());
  manager->activateTags("frf", "missing");
  manager->activateAllTags();
  EXPECT_TRUE(b->isActive());
}

class ElementManagerServicesTest : public rztest::DataManagerFixture {};

// Without a data manager a known event is still raised and reported true, while an unknown name
// gives false; once services are set, raising also pushes the value into the variable named after
// the event.
TEST_F(ElementManagerServicesTest, RaiseEventPushesTheValueOnlyWithADataManager) {
  auto manager = bareManager();
  EXPECT_FALSE(manager->raiseEvent("never", "1", QTime::currentTime()));
  auto* event = static_cast<DlgEvent*>(manager->get("door", ElementKind::Event));
  EXPECT_TRUE(manager->raiseEvent("door", "open", QTime::currentTime()));
  EXPECT_TRUE(event->isRaised());
  manager->lowerEvent("door");
  EXPECT_FALSE(event->isRaised());

  // release hands the fixture's data manager to the shared pointer, so the fixture no longer owns
  // it.
  boost::shared_ptr<DataManager> shared(data.release());
  manager->setServices(shared, ku::AnyObject(), ku::AnyObject());
  EXPECT_FALSE(shared->getVariable("door") == "open");
  EXPECT_TRUE(manager->raiseEvent("door", "open", QTime::currentTime()));
  EXPECT_EQ(shared->getVariable("door"), "open");
}

// A variable made before setServices reads Paris afterwards, and one made after reads a value
// pushed later, so the value is looked up when asked for, not when the element is made.
TEST_F(ElementManagerServicesTest, ServicesReachElementsMadeBeforeAndAfter) {
  auto manager = bareManager();
  auto* before = static_cast<DlgVariable*>(manager->get("city", ElementKind::Variable));
  DlgFunction* assign = manager->createAffectation("topic", 0, "");
  boost::shared_ptr<DataManager> shared(data.release());
  shared->pushVariable("city", "Paris");
  EXPECT_EQ(before->getValue(), "");
  manager->setServices(shared, ku::AnyObject(), ku::AnyObject());
  EXPECT_EQ(before->getValue(), "Paris");
  auto* after = static_cast<DlgVariable*>(manager->get("town", ElementKind::Variable));
  shared->pushVariable("town", "Lyon");
  EXPECT_EQ(after->getValue(), "Lyon");
  EXPECT_EQ(toCode(assign->instantiate().getType()), 34);
}

}  // namespace
