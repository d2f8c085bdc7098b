// Answer instantiation over NFAs: the cycle through alternatives per order, concepts in answers,
// joined texts, failures that leave the caller's list alone, and the listing of element paths.
#include "AutomataFixture.h"

#include "core/automata/DfaInstantiator.h"
#include "core/automata/NfaInstantiator.h"

#include <gtest/gtest.h>

using namespace RZ::Dialog;
using rztest::ElementPool;

namespace {

/// The next `count` answers as texts.
QStringList answers(NfaInstantiator& instantiator, int count) {
  // Each nextText call moves the instantiator on to its next answer, so the list holds `count`
  // answers in a row. Each answer is written into a fresh string.
  QStringList texts;
  for (int i = 0; i < count; ++i) {
    QString text;
    instantiator.nextText(text, false);
    texts << text;
  }
  return texts;
}

TEST(AnswerTest, SequentialCycle) {
  ElementPool pool;
  NFA* answer = rztest::buildPattern(pool, "[ a b ] [ c d e ]");
  NfaInstantiator instantiator(answer);
  // The first group changes fastest. Its 2 choices run under each of the 3 choices of the second
  // group, and after the 2 × 3 = 6 combinations the seventh answer starts the cycle over.
  EXPECT_EQ(answers(instantiator, 7), (QStringList{"a c", "b c", "a d", "b d", "a e", "b e", "a c"}));
  instantiator.destroyNfa();
}

TEST(AnswerTest, RandomCyclesArePermutations) {
  ElementPool pool;
  NFA* answer = rztest::buildPattern(pool, "!rand [ a b c d ]");
  NfaInstantiator instantiator(answer);
  // Sorting each block of four shows that every cycle of the random order gives each alternative
  // exactly once.
  for (int cycle = 0; cycle < 5; ++cycle) {
    QStringList texts = answers(instantiator, 4);
    texts.sort();
    EXPECT_EQ(texts, (QStringList{"a", "b", "c", "d"}));
  }
  instantiator.destroyNfa();
}

TEST(AnswerTest, FirstOrderKeepsTheFirstThatResolves) {
  ElementPool pool;
  NfaInstantiator instantiator(rztest::buildPattern(pool, "!first [ !off b c ]"));
  // The first alternative does not resolve, so the first order gives b on every call instead of
  // moving on to c.
  EXPECT_EQ(answers(instantiator, 3), (QStringList{"b", "b", "b"}));
  instantiator.destroyNfa();
}

TEST(AnswerTest, SelfReferringConceptIsNotEnteredAgain) {
  ElementPool pool;
  // The second definition refers back to the concept itself. Because that path is not entered
  // again, only "a" is ever produced.
  pool.defineConcept("self", {"a", "b ~self"});
  NfaInstantiator instantiator(rztest::buildPattern(pool, "~self"));
  EXPECT_EQ(answers(instantiator, 3), (QStringList{"a", "a", "a"}));
  instantiator.destroyNfa();
}

TEST(AnswerTest, JoinedTexts) {
  ElementPool pool;
  // Each pair holds a pattern and its expected text: a quote, dash or colon joins its neighbours
  // without blanks.
  for (const auto& c : {std::make_pair("hello ' world", "hello'world"), std::make_pair("a - b", "a-b"),
                        std::make_pair("x : y", "x:y")}) {
    NfaInstantiator instantiator(rztest::buildPattern(pool, c.first));
    QString text("> ");
    instantiator.nextText(text, false);
    // The "> " already in the string is kept, so nextText appends to what the caller passes.
    EXPECT_EQ(text, QString("> ") + c.second);
    instantiator.destroyNfa();
  }
}

TEST(AnswerTest, ConceptWordsStandInPlace) {
  ElementPool pool;
  pool.defineConcept("fruit", {"apple", "ripe pear"});
  NfaInstantiator instantiator(rztest::buildPattern(pool, "I like ~fruit today"));
  QList<OutputCommand> items;
  ASSERT_TRUE(instantiator.next(items, false));
  EXPECT_EQ(items.size(), 5);
  EXPECT_EQ(items[2].getType(), ItemType::Concept);
  EXPECT_EQ(itemsToText(items, false), "I like apple today");
  // The concept has its own cycle: the pear comes next, and the apple comes back after it.
  EXPECT_EQ(answers(instantiator, 2), (QStringList{"I like ripe pear today", "I like apple today"}));
  instantiator.destroyNfa();
}

TEST(AnswerTest, FailuresLeaveTheCallersItems) {
  ElementPool pool;
  NfaInstantiator unresolved(rztest::buildPattern(pool, "say !off"));
  const QList<OutputCommand> before{OutputCommand(ItemType::TopicName, QString("topic"))};
  QList<OutputCommand> items = before;
  // The failing call must leave the caller's list exactly as it was, not half filled.
  EXPECT_FALSE(unresolved.next(items, true));
  EXPECT_EQ(items.size(), 1);
  EXPECT_EQ(items[0].getParameter(0), "topic");
  unresolved.destroyNfa();
  // An answer whose only path holds no element says nothing, which is a failure too.
  NFA* empty = NFA::optional({}, 0);
  empty->addTerminal();
  NfaInstantiator silent(empty);
  items = before;
  EXPECT_FALSE(silent.next(items, true));
  EXPECT_EQ(items.size(), 1);
  silent.destroyNfa();
}

TEST(AnswerTest, ElementPathsSkipLoopsAndEnd) {
  ElementPool pool;
  NfaInstantiator instantiator(rztest::buildPattern(pool, "* hello { there }"));
  QList<QStringList> paths;
  QList<DlgElement*> elements;
  // Stops when no path is left; the assert stops a listing that never ends after ten paths.
  while (instantiator.nextPathElements(elements)) {
    QStringList texts;
    for (const DlgElement* element : elements) texts << element->getText();
    paths << texts;
    elements.clear();
    ASSERT_LT(paths.size(), 10);
  }
  // The loop of "*" is listed once, not unrolled. The optional group gives one path with "there"
  // and one without.
  EXPECT_EQ(paths, (QList<QStringList>{{"*", "hello", "there"}, {"*", "hello"}}));
  instantiator.destroyNfa();
}

}  // namespace
