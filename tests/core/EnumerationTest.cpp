// Sentence enumeration over DFAs: order per mode, concepts entered and left, wildcards, limits,
// unresolved elements, and the dead ends that keep broken or self-referring concepts finite.
#include "AutomataFixture.h"

#include "core/automata/DfaBuilder.h"
#include "core/automata/DfaInstantiator.h"
#include "core/automata/DfaExpansion.h"
#include "core/automata/DfaNode.h"
#include "core/automata/NfaInstantiator.h"
#include "core/elements/DlgTag.h"
#include "core/rules/ModelRule.h"

#include <gtest/gtest.h>

using namespace RZ::Dialog;
using rztest::ElementPool;

namespace {

struct OrderCase {
  QStringList concepts;  // "name: phrase | phrase" definitions, in order
  QString pattern;
  QStringList sentences;  // in sequential order
};

/// Defines concepts given as "name: phrase | phrase".
void defineConcepts(ElementPool& pool, const QStringList& definitions) {
  for (const QString& definition : definitions) {
    // The name is before the colon and the phrases after it, split on bars and trimmed: greet:
    // hello | hello there gives greet with hello and hello there.
    const QStringList parts = definition.split(':');
    QStringList phrases = parts[1].split('|');
    for (QString& phrase : phrases) phrase = phrase.trimmed();
    pool.defineConcept(parts[0], phrases);
  }
}

TEST(EnumerationTest, SequentialOrder) {
  // Braces are optional, with the longer sentence listed first; brackets hold alternatives; a
  // tilde names a concept; a star is listed as <...>; !first keeps only the first alternative.
  const QList<OrderCase> cases = {
      {{}, "a { b }", {"a b", "a"}},
      {{"greet: hello | hello there"}, "~greet friend", {"hello friend", "hello there friend"}},
      {{}, "* hello", {"<...> hello"}},
      {{}, "[ a b ] [ c d ]", {"a c", "a d", "b c", "b d"}},
      {{}, "!first [ a b ] c", {"a c"}},
      {{"inner: x | y", "outer: ~inner z"}, "~outer { w }", {"x z w", "x z", "y z w", "y z"}},
      // Leaving several concepts that all end where they are left, and one that goes on after.
      {{"c0: a | b", "c1: ~c0", "c2: ~c1", "c3: ~c2 z"}, "~c3 { w }", {"a z w", "a z", "b z w", "b z"}},
      {{"c0: a | b", "c1: ~c0", "c2: ~c1 { q }", "c3: ~c2"}, "~c3 w", {"a w", "a q w", "b w", "b q w"}},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.pattern.toStdString());
    ElementPool pool;
    defineConcepts(pool, c.concepts);
    NFA* pattern = rztest::buildPattern(pool, c.pattern);
    // The sequential listing must equal the row, order included.
    EXPECT_EQ(rztest::sentencesOf(*pattern, false), c.sentences);
    // The random listing only has to give the same sentences, so both lists are sorted before
    // comparing.
    QStringList shuffled = rztest::sentencesOf(*pattern, true);
    shuffled.sort();
    QStringList expected = c.sentences;
    expected.sort();
    EXPECT_EQ(shuffled, expected);
    rztest::destroyNfa(pattern);
  }
}

/// The sentences of appendNextSentence, each decoded, in order.
QStringList byteSentencesOf(const NFA& pattern, bool random) {
  // Builds its own DFA from the pattern and frees it before returning.
  DFA automaton = DfaBuilder().build(pattern.getStart());
  QStringList sentences;
  {
    // The instantiator lives in this block, so it is gone before automaton.destroy() runs.
    DfaInstantiator instantiator(automaton, random);
    // The prefix kept checks that each sentence is appended after the bytes already there rather
    // than written over them.
    QByteArray bytes("kept");
    while (instantiator.appendNextSentence(bytes)) {
      EXPECT_TRUE(bytes.startsWith("kept"));
      sentences.append(QString::fromUtf8(bytes.mid(4)));
      // Cutting back to the four prefix bytes readies the buffer for the next sentence.
      bytes.truncate(4);
    }
    // The final false call leaves the buffer as it was.
    EXPECT_EQ(bytes, "kept");
  }
  automaton.destroy();
  return sentences;
}

TEST(EnumerationTest, ByteSentencesMatchTextSentences) {
  // Rows include non-ASCII letters, so the UTF-8 decoding of the byte listing is compared with the
  // text listing.
  const QList<QPair<QStringList, QString>> cases = {
      {{}, "a { b } [ c d ]"},
      {{"greet: hello | hello there | \u00e9t\u00e9"}, "~greet { dear } friend ~greet"},
      {{}, "* h\u00e9llo { _* }"},
      {{}, "!first [ a b ] [ c d ]"},
      {{}, "!rand [ a b c ] { d } [ e f ]"},
      {{}, "[ a !off ] b [ c !off ]"},
      {{"inner: x | y", "outer: ~inner z | w"}, "[ ~outer ~inner ] { ~outer }"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second.toStdString());
    ElementPool pool;
    defineConcepts(pool, c.first);
    NFA* pattern = rztest::buildPattern(pool, c.second);
    QStringList bytes = byteSentencesOf(*pattern, false);
    QStringList texts = rztest::sentencesOf(*pattern, false);
    if (c.second.contains("!rand")) {
      // Each listing seeds the generator with the clock's second, which may tick between them.
      bytes.sort();
      texts.sort();
    }
    // Apart from the !rand row, the byte and text listings must be equal in order.
    EXPECT_EQ(bytes, texts);
    QStringList shuffled = byteSentencesOf(*pattern, true);
    QStringList expected = rztest::sentencesOf(*pattern, true);
    shuffled.sort();
    expected.sort();
    EXPECT_EQ(shuffled, expected);
    rztest::destroyNfa(pattern);
  }
}

TEST(EnumerationTest, ExpansionCountsEveryLinkIntoAConceptAsACopyOfIt) {
  struct SizeCase {
    QString pattern;
    std::size_t states;
  };
  // greet has 3 states, inner 2, outer 3 and one link into inner: 5; self 3 and a link into
  // itself, which a listing does not enter again: 3.
  const QStringList concepts{"greet: hello | hello there", "inner: x | y", "outer: ~inner z", "self: a | b ~self"};
  const QList<SizeCase> cases = {
      {"{ a } b", 3},
      {"* hello", 3},
      {"~greet friend", 3 + 3},
      {"~greet ~greet", 3 + 3 + 3},
      {"[ ~greet ~inner ] ~outer", 3 + 3 + 2 + 5},
      {"~self", 2 + 3},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.pattern.toStdString());
    ElementPool pool;
    defineConcepts(pool, concepts);
    NFA* pattern = rztest::buildPattern(pool, c.pattern);
    DfaBuilder builder;
    DFA automaton = builder.build(pattern->getStart());
    // Worked: ~greet ~greet counts three pattern states plus a three-state copy of greet for each
    // of its two links, 9 in all.
    EXPECT_EQ(DfaExpansion().countStates(automaton), c.states);
    automaton.destroy();
    rztest::destroyNfa(pattern);
  }
  // A DFA without a root counts no states.
  EXPECT_EQ(DfaExpansion().countStates(DFA()), 0u);
}

TEST(EnumerationTest, GeneratedSentencesHonourTheLimit) {
  ElementPool pool;
  ModelRule rule(0, "topic", "enu", 0, 0, RuleType::Trigger, 0, ModelKind::Standard);
  rule.setNfa(rztest::buildPattern(pool, "[ a b c d e ]"));
  // Each pair is a limit and the expected count: 3 caps the five alternatives at 3, while -1 and 0
  // both give all five.
  for (const auto& limit : {std::make_pair(3, 3), std::make_pair(-1, 5), std::make_pair(0, 5)}) {
    QStringList sentences;
    rule.generateSentences(sentences, limit.first);
    EXPECT_EQ(sentences.size(), limit.second);
    // removeDuplicates returning 0 shows no sentence was generated twice.
    EXPECT_EQ(sentences.removeDuplicates(), 0);
  }
  // After setRepeat, generateSentences adds nothing even without a limit.
  rule.setRepeat();
  QStringList none;
  rule.generateSentences(none, -1);
  EXPECT_TRUE(none.isEmpty());
}

TEST(EnumerationTest, AutomatonWithoutRoot) {
  DfaInstantiator instantiator(DFA(), true);
  QString text("kept");
  // With no root, nextSentence answers false and leaves the text as it was, and next adds no item
  // to the list.
  EXPECT_FALSE(instantiator.nextSentence(text));
  EXPECT_EQ(text, "kept");
  QList<OutputCommand> items{OutputCommand(ItemType::Text, QString("x"))};
  instantiator.next(items);
  EXPECT_EQ(items.size(), 1);
}

TEST(EnumerationTest, BrokenAndSelfReferringConceptsEnd) {
  ElementPool pool;
  // undefined is declared as a concept but never given phrases.
  pool.concept("undefined");
  pool.defineConcept("self", {"a", "b ~self"});
  pool.defineConcept("ping", {"p ~pong", "p"});
  pool.defineConcept("pong", {"q ~ping", "q"});
  pool.defineConcept("ping", {"p ~pong", "p"});  // now pong is defined inside ping
  const QList<QPair<QString, QStringList>> cases = {
      {"[ ~undefined x ] y", {"x y"}},
      {"~self", {"a"}},
      {"~ping", {"p", "p q"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first.toStdString());
    NFA* pattern = rztest::buildPattern(pool, c.first);
    // Branches through an undefined concept or back into a concept already being listed give no
    // sentence, while the other branches still do: ~self keeps only a, ~ping gives p and p q.
    EXPECT_EQ(rztest::sentencesOf(*pattern, false), c.second);
    rztest::destroyNfa(pattern);
  }
}

TEST(EnumerationTest, UnresolvedElementCutsItsPathOnly) {
  ElementPool pool;
  DlgTag* off = pool.offLabel();
  NFA* pattern = rztest::buildPattern(pool, "a { !off }");
  EXPECT_EQ(rztest::sentencesOf(*pattern, false), QStringList{"a"});
  // next() tries the unresolved label again once it is active.
  DFA automaton = DfaBuilder().build(pattern->getStart());
  DfaInstantiator instantiator(automaton, false);
  QList<OutputCommand> items;
  // next() fills items with one path; the branch through the inactive label is cut, leaving a and
  // a closing Scope item.
  instantiator.next(items);
  EXPECT_EQ(itemsToText(items, false), "a");
  EXPECT_EQ(items.last().getType(), ItemType::Scope);
  off->setActive(true);
  items.clear();
  // After activation the same instantiator gives three items, the label's at index 1 with code 18.
  instantiator.next(items);
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(toCode(items[1].getType()), 18);
  automaton.destroy();
  rztest::destroyNfa(pattern);
}

TEST(EnumerationTest, NextCyclesAfterTheLastPath) {
  ElementPool pool;
  NFA* pattern = rztest::buildPattern(pool, "[ a b ]");
  DFA automaton = DfaBuilder().build(pattern->getStart());
  DfaInstantiator instantiator(automaton, false);
  QStringList texts;
  for (int i = 0; i < 5; ++i) {
    QString text;
    instantiator.appendNext(text, false);
    texts << text;
  }
  // After the last path the listing starts again from the first, so five calls give a, b, a, b, a.
  EXPECT_EQ(texts, (QStringList{"a", "b", "a", "b", "a"}));
  automaton.destroy();
  rztest::destroyNfa(pattern);
}

TEST(EnumerationTest, LongRulesStayOffTheCallStack) {
  const int length = 100000;
  ElementPool pool;
  QStringList words;
  // i % 50 repeats fifty words, so w0 stands at 0, 50, 100 and so on.
  for (int i = 0; i < length; ++i) words << QString("w%1").arg(i % 50);
  NFA* pattern = rztest::buildPattern(pool, words.join(' '));
  DFA automaton = DfaBuilder().build(pattern->getStart());
  // One node more than the number of words: each word leads to a new node along the chain,
  // repeated words included.
  EXPECT_EQ(automaton.getSortedNodes().size(), length + 1);
  EXPECT_EQ(rztest::sentencesOf(automaton, true), QStringList{words.join(' ')});
  // The NFA instantiator gives the same single sentence and a path of all 100000 elements.
  NfaInstantiator answer(pattern);
  QString text;
  answer.nextText(text, false);
  EXPECT_EQ(text, words.join(' '));
  QList<DlgElement*> elements;
  EXPECT_TRUE(answer.nextPathElements(elements));
  EXPECT_EQ(elements.size(), length);
  automaton.destroy();
  rztest::destroyNfa(pattern);
}

}  // namespace
