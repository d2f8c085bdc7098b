// NFA fragments and the NFA builder: listings, group shapes, capture numbers, repetition, and the
// builder's handling of what it drops.
#include "AutomataFixture.h"
#include "support/LogCapture.h"

#include "core/automata/NfaBuilder.h"
#include "core/automata/NfaInstantiator.h"
#include "core/automata/NfaNode.h"

#include <gtest/gtest.h>

using namespace RZ::Dialog;
using rztest::ElementPool;

namespace {

/// Tags of the nodes in getNodes order.
QList<int> tagsOf(const NFA& automaton) {
  QList<NfaNode*> nodes;
  automaton.getNodes(nodes);
  QList<int> tags;
  for (const NfaNode* node : nodes) tags << node->getTag();
  return tags;
}

// The loop turns the single x node into split 0, whose branches go to the x node (1) and, once
// addTerminal has run, to the terminal (2); the x node's way back to the split is listed with the
// arrow reversed, as 0 <--(x)-- 1.
TEST(NfaTest, LoopListing) {
  DlgWord x("x");
  NFA automaton(&x, 0);
  automaton.loop();
  automaton.addTerminal();
  EXPECT_EQ(automaton.toString(false), "0 --()--> 1\n0 --()--> 2\n0 <--(x)-- 1\n");
  // setTag marks every node, the split and the terminal included, so each edge of the listing
  // shows [3].
  automaton.setTag(3);
  EXPECT_EQ(automaton.toString(true), "0 --([3])--> 1\n0 --([3])--> 2\n0 <--([3]x)-- 1\n");
  automaton.destroy();
}

TEST(NfaTest, EmptyAutomaton) {
  NFA automaton;
  QList<NfaNode*> nodes;
  automaton.getNodes(nodes);
  // A default automaton has rule id -1 and tag 0, and its listing is the empty string.
  EXPECT_EQ(automaton.getRuleId(), -1);
  EXPECT_EQ(automaton.getTag(), 0);
  EXPECT_TRUE(nodes.isEmpty());
  EXPECT_EQ(automaton.toString(true), "");
  // addTerminal on an automaton with no node has to pass without failing, and destroy leaves it
  // empty.
  automaton.addTerminal();
  automaton.destroy();
  EXPECT_TRUE(automaton.isEmpty());
}

TEST(NfaTest, OptionalShape) {
  DlgWord a("a"), b("b");
  NFA first(&a, 1), second(&b, 1);
  NFA* optional = NFA::optional({&first, &second}, 1);
  // The split lists each branch's start in order and ends with a null branch, which is the way
  // past the option.
  EXPECT_EQ(optional->getStart()->getNext(), (QList<NfaNode*>{first.getStart(), second.getStart(), nullptr}));
  // The open ends are the ends of both branches followed by the split itself, since its null
  // branch also has to be joined to whatever comes next.
  EXPECT_EQ(optional->getOpenEnds(), (QList<NfaNode*>{first.getStart(), second.getStart(), optional->getStart()}));
  rztest::destroyNfa(optional);
}

TEST(NfaTest, CloneEndsInOpenEnds) {
  ElementPool pool;
  NFA* original = rztest::buildPattern(pool, "a { b }", 1);
  // The clone takes rule id 7 and ends in open ends rather than a terminal, so it can be joined to
  // a larger automaton.
  NFA* copy = original->clone(7);
  EXPECT_EQ(copy->getRuleId(), 7);
  QList<NfaNode*> nodes;
  copy->getNodes(nodes);
  for (const NfaNode* node : nodes) EXPECT_FALSE(node->isTerminal());
  // b and the optional split led to the terminal; the split keeps a null last branch.
  ASSERT_EQ(copy->getOpenEnds().size(), 2);
  EXPECT_EQ(copy->getOpenEnds().at(0)->getNext().last(), nullptr);
  rztest::destroyNfa(copy);
  rztest::destroyNfa(original);
}

TEST(NfaTest, CloneKeepsTheLoopsOfWildcards) {
  ElementPool pool;
  NFA* original = rztest::buildPattern(pool, "a * b", 1);
  NFA* copy = original->clone(7);
  QList<NfaNode*> originalNodes, copyNodes;
  original->getNodes(originalNodes);
  copy->getNodes(copyNodes);
  ASSERT_EQ(copyNodes.size() + 1, originalNodes.size());  // the terminal became an open end
  for (int i = 0; i < copyNodes.size(); ++i) EXPECT_EQ(copyNodes[i]->isLoopBack(), originalNodes[i]->isLoopBack()) << i;
  // The wildcard's way back to its split is still listed with the reversed arrow.
  EXPECT_NE(copy->toString(false).find("<--(*)--"), std::string::npos) << copy->toString(false);
  rztest::destroyNfa(copy);
  rztest::destroyNfa(original);
}

TEST(NfaTest, CaptureNumbers) {
  ElementPool pool;
  NFA* wildcard = rztest::buildPattern(pool, "_*");
  // The underscore gives the wildcard capture number 1, which appears on the split, on its loop
  // and on the way out.
  EXPECT_EQ(wildcard->toString(true), "0 --(*[1])--> 1\n1 --([1])--> 2\n1 --([1])--> 3\n1 <--([1]*)-- 2\n");
  rztest::destroyNfa(wildcard);
  // The group is opened first, so its number (1) overwrites the numbers of its elements.
  NFA* group = rztest::buildPattern(pool, "_[ _a _b ] _c");
  // The group takes 1 and its elements take 2 and 3, but the group's 1 overwrites them on its
  // split and both branches; _c therefore gets 4, and the terminal keeps 0.
  EXPECT_EQ(tagsOf(*group), (QList<int>{1, 1, 1, 4, 0}));
  rztest::destroyNfa(group);
  NFA* plain = rztest::buildPattern(pool, "*");
  // Without an underscore no node carries a capture number.
  for (int tag : tagsOf(*plain)) EXPECT_EQ(tag, 0);
  rztest::destroyNfa(plain);
}

TEST(NfaTest, RepeatedGroupMatchesOneToTenTimes) {
  ElementPool pool;
  NfaBuilder builder;
  builder.init(0);
  builder.openGroup(false);
  builder.openRepeatedGroup(true);
  builder.addElement(pool.word("w"), false);
  builder.closeSequence();
  builder.closeSequence();
  NFA* automaton = builder.getResult();
  QStringList expected;
  QString sentence;
  // sentencesOf has to list the longest sentence first, so the loop runs from ten words down to
  // one; for example, count 3 gives "w w w " and trimmed() drops the last space.
  for (int count = 10; count >= 1; --count) {
    sentence = QString("w ").repeated(count).trimmed();
    expected << sentence;
  }
  EXPECT_EQ(rztest::sentencesOf(*automaton, false), expected);
  QList<NfaNode*> nodes;
  automaton->getNodes(nodes);
  for (const NfaNode* node : nodes) {
    if (node->getElement()) {
      // Only labelled nodes are checked; splits and the terminal may carry other tags.
      EXPECT_EQ(node->getTag(), 1);
    }
  }
  rztest::destroyNfa(automaton);
}

TEST(NfaTest, PhraseList) {
  ElementPool pool;
  NfaBuilder builder;
  // An empty phrase list gives no automaton at all.
  EXPECT_EQ(builder.build(0, {}), nullptr);
  NFA* automaton = builder.build(2, {{pool.word("a"), pool.word("b")}, {pool.word("c")}});
  // Each phrase becomes a branch of split 0: "a b" goes through nodes 1 and 3, "c" through node 2,
  // and both branches end in the shared node 4.
  EXPECT_EQ(automaton->toString(false), "0 --()--> 1\n0 --()--> 2\n1 --(a)--> 3\n2 --(c)--> 4\n3 --(b)--> 4\n");
  EXPECT_EQ(automaton->getRuleId(), 2);
  rztest::destroyNfa(automaton);
  // After build, getResult returns an empty automaton that the caller still has to delete.
  NFA* empty = builder.getResult();
  EXPECT_TRUE(empty->isEmpty());
  delete empty;
}

TEST(NfaTest, DroppedFragmentsAreFreedAndStrayClosesRefused) {
  // Left open on purpose: init and the destructor must free these fragments with their nodes
  // (the sanitizer build reports any leak).
  ElementPool pool;
  NfaBuilder builder;
  builder.init(0);
  builder.openGroup(false);
  builder.addElement(pool.word("lost"), true);
  builder.addElement(pool.wildcard(), false);
  // Calling init again drops the open group with "lost" and the wildcard.
  builder.init(1);
  builder.addElement(pool.word("kept"), false);
  rztest::LogCapture log;
  // A close with nothing open is logged and changes nothing, so "kept" remains the whole result.
  builder.closeSequence();
  EXPECT_TRUE(log.contains("never opened"));
  NFA* result = builder.getResult();
  EXPECT_EQ(result->toString(false), "0 --(kept)--> 1\n");
  rztest::destroyNfa(result);
  // This group is left open so that the builder's destructor has to free it.
  builder.init(2);
  builder.openRepeatedGroup(false);
  builder.addElement(pool.word("again"), false);
}

TEST(NfaTest, OnlyOneUntaggedElementOfRuleZeroIsTakenAndMadeAgainWhenUsed) {
  ElementPool pool;
  pool.defineConcept("fruit", {"apple", "pear"});
  struct Case {
    const char* pattern;
    int ruleId;
    bool taken;
  };
  // Only a single untagged element under rule 0 is taken; a rule id of 1, a capture, a sequence,
  // an option, a wildcard and a group all keep their nodes.
  const Case cases[] = {{"a", 0, true},       {"~fruit", 0, true}, {"a", 1, false}, {"_a", 0, false},
                        {"a b", 0, false},    {"{ a }", 0, false}, {"*", 0, false}, {"[ a b ]", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    NFA* automaton = rztest::buildPattern(pool, c.pattern, c.ruleId);
    const std::string listing = automaton->toString(true);
    DlgElement* element = automaton->takeOnlyElement();
    // When nothing is taken, the automaton must be left exactly as it was listed.
    if (!c.taken) {
      EXPECT_EQ(element, nullptr);
      EXPECT_EQ(automaton->toString(true), listing);
      rztest::destroyNfa(automaton);
      continue;
    }
    ASSERT_NE(element, nullptr);
    // Taking the element leaves the automaton with no node, so a plain delete is enough.
    EXPECT_TRUE(automaton->isEmpty());
    delete automaton;
    // The instantiator makes the same automaton again when it is first used, and frees it.
    NfaInstantiator lazy(element);
    EXPECT_EQ(lazy.toString(), listing);
    lazy.destroyNfa();
    // An instantiator that is never used must still free cleanly.
    NfaInstantiator unused(element);
    unused.destroyNfa();
  }
  // Open ends left: not a closed automaton.
  NFA open(pool.word("a"), 0);
  EXPECT_EQ(open.takeOnlyElement(), nullptr);
  open.destroy();
}

TEST(NfaTest, Lexicon) {
  ElementPool pool;
  pool.defineConcept("fruit", {"apple", "pear"});
  NFA* automaton = rztest::buildPattern(pool, "I [ like love ] ~fruit like");
  // getLexicon adds to the list it is given: the "I" already in it and the second "like" each
  // appear once, and the concept contributes its words.
  QStringList words{"I"};
  automaton->getLexicon(words);
  words.sort();
  EXPECT_EQ(words, (QStringList{"I", "apple", "like", "love", "pear"}));
  rztest::destroyNfa(automaton);
}

// Whether there is a word at all, through concepts too; other elements give none.
TEST(NfaTest, HasLexiconOnlyWithAWord) {
  ElementPool pool;
  pool.defineConcept("fruit", {"apple"});
  // A concept with no words contributes nothing, while "again" inside the same choice still makes
  // the lexicon non-empty.
  pool.concept("undefined");
  const QList<QPair<QString, bool>> cases = {
      {"hello", true}, {"* ~fruit", true}, {"*", false}, {"~undefined", false}, {"* [ ~undefined again ]", true}};
  for (const auto& c : cases) {
    NFA* automaton = rztest::buildPattern(pool, c.first);
    QStringList words;
    automaton->getLexicon(words);
    EXPECT_EQ(automaton->hasLexicon(), c.second) << c.first.toStdString();
    EXPECT_EQ(!words.isEmpty(), c.second) << c.first.toStdString();
    rztest::destroyNfa(automaton);
  }
}

}  // namespace
