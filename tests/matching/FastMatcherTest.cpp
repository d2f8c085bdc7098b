// The exact, word-skipping and event walks over a small automaton of rules.
#include "matching/MatchFixture.h"

#include "core/automata/DfaNode.h"
#include "core/automata/NfaBuilder.h"
#include "core/elements/DlgConcept.h"
#include "core/elements/DlgEvent.h"
#include "core/elements/DlgPunctuation.h"
#include "matching/EventMatcher.h"
#include "matching/FastApproximateMatcher.h"
#include "matching/FastMatcher.h"
#include "matching/PhoneticMatcher.h"
#include "matching/ReferenceWalk.h"
#include "platform/Log.h"
#include "support/LogCapture.h"
#include "support/SmallStack.h"

#include <gtest/gtest.h>
#include <QVector>
#include <memory>
#include <random>
#include <utility>

using namespace RZ::Dialog;

namespace {

/// A model of a few rules; ids in declaration order, the concept rule last.
struct Rules : rztest::MatchFixture {
  Rules() {
    hello = addRule("hello robot");
    name = addRule("my name is _*");
    colour = addRule("_~colour car");
    exact = addRule("!exact good morning");
    dear = addRule("bye { dear } friend");
    late = addRule("!priority what time");
    defineConcept("colour", {"red", "dark red", "blue"});
  }
  int hello, name, colour, exact, dear, late;
};

/// Which rules each walk files for an utterance.
struct Case {
  const char* utterance;
  QList<int> exact;     // FastMatcher
  QList<int> skipping;  // FastApproximateMatcher
};

TEST(FastMatchers, WhichRulesEachWalkFiles) {
  Rules model;
  const QList<Case> cases = {
      {"hello robot", {model.hello}, {model.hello}},
      {"hello nice robot", {}, {model.hello}},
      {"hello robot please", {}, {model.hello}},
      {"good morning", {model.exact}, {}},
      {"dark red car", {model.colour}, {model.colour}},
      {"my name is paul", {model.name}, {model.name}},
      {"bye friend", {model.dear}, {model.dear}},
      {"bye dear friend", {model.dear}, {model.dear}},
      {"hello", {}, {}},
      {"", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utterance);
    FastMatcher exact(model.automaton(), model.rules);
    EXPECT_EQ(rztest::MatchFixture::ids(exact.match(model.sentence(c.utterance))), c.exact);
    FastApproximateMatcher skipping(model.automaton(), model.rules);
    EXPECT_EQ(rztest::MatchFixture::ids(skipping.match(model.sentence(c.utterance))), c.skipping);
  }
}

TEST(FastMatchers, ScoreCapturesFlagAndPriorityOfTheWinner) {
  Rules model;
  struct Expected {
    const char* utterance;
    float score;
    MatchingResult::Variables variables;
    bool flagged;
    int priority;
  };
  const int trigger = model.rules->get(model.hello)->getPriority();
  const QList<Expected> cases = {
      {"hello robot", 0.1f / 2.1f, {}, false, trigger},
      {"dark red car", 0.1f / 3.1f, {{"1", "dark red"}}, false, trigger},
      {"my name is paul", 0.1f / 3.1f, {{"1", "paul"}}, true, trigger},
      {"what time", 0.1f / 3.1f, {}, false, 0},  // the marker counts as an element
  };
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.utterance);
    FastMatcher matcher(model.automaton(), model.rules);
    const boost::shared_ptr<MatchingResult> result = matcher.match(model.sentence(c.utterance));
    ASSERT_FALSE(result->isEmpty());
    EXPECT_FLOAT_EQ(result->getScore(), c.score);
    EXPECT_EQ(result->getVariables(), c.variables);
    EXPECT_EQ(result->isFlagged(), c.flagged);
    EXPECT_EQ(result->getCandidates().firstKey(), -c.priority);
  }
}

TEST(FastMatchers, PunctuationAfterAWordJoinsItsCapture) {
  Rules model;
  TokenizedSentence sentence = model.sentence("my name is paul");
  sentence.elements.append(model.pool.own(new DlgPunctuation("!")));
  FastMatcher matcher(model.automaton(), model.rules);
  const boost::shared_ptr<MatchingResult> result = matcher.match(sentence);
  EXPECT_EQ(result->getVariables().value("1"), "paul !");
}

TEST(FastMatchers, AWordTakesEveryMarkOfTheRunAfterIt) {
  rztest::MatchFixture model;
  const int rule = model.addRule("_你好");
  for (int marks : {15, 16, 40}) {
    SCOPED_TRACE(marks);
    TokenizedSentence sentence = model.sentence("你好");
    QStringList captured{"你好"};
    for (int i = 0; i < marks; ++i) {
      sentence.elements.append(model.pool.own(new DlgPunctuation("!")));
      captured << "!";
    }
    FastMatcher exact(model.automaton(), model.rules);
    FastApproximateMatcher skipping(model.automaton(), model.rules);
    for (FastMatcher* matcher : {&exact, static_cast<FastMatcher*>(&skipping)}) {
      const boost::shared_ptr<MatchingResult> result = matcher->match(sentence);
      ASSERT_EQ(result->getRuleId(), rule);
      EXPECT_EQ(result->getVariables().value("1"), captured.join(' '));
    }
  }
}

TEST(FastMatchers, AlignmentTextOfTheWinner) {
  Rules model;
  FastMatcher matcher(model.automaton(), model.rules);
  const boost::shared_ptr<MatchingResult> result = matcher.match(model.sentence("hello robot"));
  EXPECT_EQ(result->getText(), "hello robot [MATCH hello, hello (0.0); MATCH robot, robot (0.0)]");
  EXPECT_EQ(matcher.resultToString(result),
            "Matching result: (0.952381) hello robot [MATCH hello, hello (0.0); MATCH robot, robot (0.0)]");
}

TEST(FastMatchers, CapturesThroughASharedConceptStayWithTheirLink) {
  rztest::MatchFixture model;
  const int twice = model.addRule("_~colour and ~colour");
  const int other = model.addRule("i like _~colour");
  model.defineConcept("colour", {"red", "dark red", "blue"});
  struct Step {
    const char* utterance;
    int rule;
    MatchingResult::Variables variables;
  };
  const Step steps[] = {
      {"i like blue", other, {{"1", "blue"}}},
      {"red and blue", twice, {{"1", "red"}}},
      {"dark red and red", twice, {{"1", "dark red"}}},
      {"i like dark red", other, {{"1", "dark red"}}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.utterance);
    FastMatcher matcher(model.automaton(), model.rules);
    const boost::shared_ptr<MatchingResult> result = matcher.match(model.sentence(step.utterance));
    ASSERT_EQ(result->getRuleId(), step.rule);
    EXPECT_EQ(result->getVariables(), step.variables);
  }
  const DfaNode* root = model.pool.concept("colour")->getDfa().getRoot();
  for (const DfaLink& link : root->getLinks()) EXPECT_TRUE(link.getEdge().getVariables().isEmpty());
}

TEST(FastMatchers, NestedConceptsFileAfterComingBackOut) {
  rztest::MatchFixture model;
  const int rule = model.addRule("paint it _~shade");
  model.defineConcept("colour", {"red", "blue"});
  model.defineConcept("shade", {"light ~colour", "~colour"});
  FastMatcher matcher(model.automaton(), model.rules);
  const boost::shared_ptr<MatchingResult> result = matcher.match(model.sentence("paint it light blue"));
  ASSERT_EQ(result->getRuleId(), rule);
  EXPECT_EQ(result->getVariables().value("1"), "light blue");
  EXPECT_TRUE(FastMatcher(model.automaton(), model.rules).match(model.sentence("paint it light"))->isEmpty());
}

TEST(FastMatchers, ALongRuleIsWalkedWithoutDeepRecursion) {
  rztest::MatchFixture model;
  QStringList words;
  for (int i = 0; i < 100000; ++i) words << QString("w%1").arg(i % 7);
  const QString text = words.join(' ');
  const int rule = model.addRule(text);
  FastMatcher matcher(model.automaton(), model.rules);
  EXPECT_EQ(matcher.match(model.sentence(text))->getRuleId(), rule);
}

TEST(FastMatchers, DeeplyNestedConceptsAreWalkedWithoutDeepRecursion) {
  // A chain of concepts, each entering the next first, walked on a small stack. After an open
  // slot, whether a walk of the first may begin with it is worked out down the whole chain (the
  // word-skipping walk walks that too, though dropping "it" files the better score).
  rztest::MatchFixture model;
  const int depth = 20000;
  const int plain = model.addRule("say _~c0");
  const int afterSlot = model.addRule("say * _~c0");
  model.defineConcept(QString("c%1").arg(depth), {"deep"});
  for (int level = depth - 1; level >= 0; --level) model.defineConcept(QString("c%1").arg(level), {QString("~c%1").arg(level + 1)});
  const struct {
    QString said;
    int exact;     // the rule the exact walk files
    int skipping;  // the rule the word-skipping walk files
  } cases[] = {{"say deep", plain, plain}, {"say it deep", afterSlot, plain}};
  for (const auto& c : cases) {
    for (const bool skipping : {false, true}) {
      SCOPED_TRACE((c.said + (skipping ? ", word-skipping walk" : ", exact walk")).toStdString());
      boost::shared_ptr<MatchingResult> result;
      rztest::onSmallStack([&] {
        std::unique_ptr<FastMatcher> matcher(skipping ? new FastApproximateMatcher(model.automaton(), model.rules)
                                                      : new FastMatcher(model.automaton(), model.rules));
        result = matcher->match(model.sentence(c.said));
      });
      ASSERT_TRUE(result);
      EXPECT_EQ(result->getRuleId(), skipping ? c.skipping : c.exact);
      EXPECT_EQ(result->getVariables().value("1"), "deep");
    }
  }
}

TEST(FastMatchers, InputLimitsCutOpenSlotsOnLongUtterances) {
  rztest::MatchFixture model;
  const int slot = model.addRule("a * b");
  model.addRule("a c");
  const QString tenWords = "a x x x x x x x x b";
  const QString elevenWords = "a x x x x x x x x x b";
  FastApproximateMatcher ten(model.automaton(), model.rules);
  EXPECT_TRUE(ten.match(model.sentence(tenWords))->contains(model.rules->get(slot)));
  FastApproximateMatcher eleven(model.automaton(), model.rules);
  EXPECT_FALSE(eleven.match(model.sentence(elevenWords))->contains(model.rules->get(slot)));
  FastMatcher::setLongInputLimit(0);
  FastApproximateMatcher unlimited(model.automaton(), model.rules);
  EXPECT_TRUE(unlimited.match(model.sentence(elevenWords))->contains(model.rules->get(slot)));
  FastMatcher::setLongInputLimit(10);
}

/// `count` words: `word`, or, when empty, words no rule uses.
QStringList repeated(int count, const QString& word = QString()) {
  QStringList words;
  for (int i = 0; i < count; ++i) words << (word.isEmpty() ? QString("dor%1").arg(i) : word);
  return words;
}

TEST(FastMatchers, LongUtterancesWithManyReadingsGetTheirResult) {
  rztest::MatchFixture model;
  const int slots = model.addRule("* a * a * a * a * a * z");
  const int fruit = model.addRule("_~fruit kiwi");
  model.addRule("red * apple");
  model.defineConcept("fruit", {"apple", "pear", "green apple"});
  struct Case {
    QStringList words;
    bool skipping;
    int rule;
    float score;
    QString captured;
  };
  const QStringList spread = repeated(1000) + QStringList{"green"} + repeated(500) + QStringList{"apple"} +
                             repeated(500) + QStringList{"pear", "red", "kiwi"} + repeated(1000);
  const Case cases[] = {
      {repeated(80, "a"), false, -1, 0.0f, ""},
      {repeated(79, "a") + QStringList{"z"}, false, slots, 0.1f / 6.1f, ""},
      {repeated(2000, "a") + QStringList{"z"}, false, slots, 0.1f / 6.1f, ""},
      {spread, true, fruit, 0.1f / 3.1f, "green apple"},
      {repeated(3000, "apple") + QStringList{"kiwi"}, true, fruit, 0.1f / 2.1f, "apple"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.size());
    std::unique_ptr<FastMatcher> matcher(c.skipping ? new FastApproximateMatcher(model.automaton(), model.rules)
                                                    : new FastMatcher(model.automaton(), model.rules));
    const boost::shared_ptr<MatchingResult> result = matcher->match(model.sentence(c.words.join(' ')));
    ASSERT_EQ(result->getRuleId(), c.rule);
    if (c.rule < 0) continue;
    EXPECT_FLOAT_EQ(result->getScore(), c.score);
    EXPECT_EQ(result->getVariables().value("1"), c.captured);
  }
}

/// Concepts nested `depth` deep: c0 is [a b "a b"], each ci is [~c(i-1) xi "xi ~c(i-1)"].
void defineNestedConcepts(rztest::MatchFixture& model, int depth) {
  model.defineConcept("c0", {"a", "b", "a b"});
  for (int i = 1; i <= depth; ++i) {
    const QString below = QString("~c%1").arg(i - 1);
    model.defineConcept(QString("c%1").arg(i), {below, QString("x%1").arg(i), QString("x%1 ").arg(i) + below});
  }
}

/// `count` words drawn from {a, b, z, x1..x20} by a fixed generator.
QStringList randomConceptWords(int count) {
  QStringList pool{"a", "b", "z"};
  for (int i = 1; i <= 20; ++i) pool << QString("x%1").arg(i);
  std::mt19937 engine(35);
  QStringList words;
  for (int i = 0; i < count; ++i) words << pool[std::uniform_int_distribution<int>(0, pool.size() - 1)(engine)];
  return words;
}

TEST(FastMatchers, LongUtterancesThroughDeeplyNestedConceptsGetTheirResult) {
  struct Case {
    const char* rule;
    QStringList words;
    bool skipping;
    int count;  // words the best reading takes; 0: no result
    QString captured;
  };
  const QStringList noise = randomConceptWords(5000);
  const QStringList tail = QString("z x20 x18 x7 a b x9 x2 b").split(' ');
  const QString full = "x20 x19 x18 x17 x16 x15 x14 x13 x12 x11 x10 x9 x8 x7 x6 x5 x4 x3 x2 x1 a b";
  const Case cases[] = {
      // Every c20 reads x20 down to x1, then "a b": five thousand random words hold four of them.
      {"~c20 ~c20 ~c20 ~c20", noise, true, 88, ""},
      {"* ~c20 ~c20", noise + tail, false, 8, ""},
      {"* _~c20 ~c20", noise + tail, false, 8, "x20 x18 x7 a b"},
      {"* ~c20 ~c20", noise + QStringList{"z"}, false, 0, ""},
      {"_~c20 *", full.split(' ') + noise, false, 22, full},
      {"_~c20 z", noise, true, 23, full},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    rztest::MatchFixture model;
    const int rule = model.addRule(c.rule);
    defineNestedConcepts(model, 20);
    std::unique_ptr<FastMatcher> matcher(c.skipping ? new FastApproximateMatcher(model.automaton(), model.rules)
                                                    : new FastMatcher(model.automaton(), model.rules));
    const boost::shared_ptr<MatchingResult> result = matcher->match(model.sentence(c.words.join(' ')));
    ASSERT_EQ(result->getRuleId(), c.count > 0 ? rule : -1);
    if (c.count == 0) continue;
    EXPECT_FLOAT_EQ(result->getScore(), 0.1f / (float(c.count) + 0.1f));
    EXPECT_EQ(result->getVariables().value("1"), c.captured);
  }
}

/// The doubling lexicon in the word-skipping walk over long utterances of "a": ci is [~c(i-1)
/// "~c(i-1) ~c(i-1)" xi] over c0 [a b "a b"], so that c10 takes at most 1,024 of them, and "b"
/// and the levels' words, never said or said once, count nothing or less, or one more for the
/// one "b" said. The best reading takes 1,024 "a" (and the "b") and drops the rest up to "z".
TEST(FastMatchers, LongUtterancesThroughTheDoublingLexiconInTheWordSkippingWalk) {
  const int depth = 10;
  rztest::MatchFixture model;
  const int rule = model.addRule("_~c10 z");
  model.defineConcept("c0", {"a", "b", "a b"});
  for (int i = 1; i <= depth; ++i) {
    const QString below = QString("~c%1").arg(i - 1);
    model.defineConcept(QString("c%1").arg(i), {below, below + " " + below, QString("x%1").arg(i)});
  }
  struct Case {
    QStringList words;
    int count;  // words the best reading takes, "z" with them
  };
  const Case cases[] = {
      {repeated(9999, "a") + QStringList{"z"}, 1025},
      {QStringList{"x3"} + repeated(5000, "a") + QStringList{"z"}, 1025},
      {repeated(1000, "a") + QStringList{"x10"} + repeated(3000, "a") + QStringList{"z"}, 1025},
      {repeated(5000, "a") + QStringList{"b"} + repeated(4998, "a") + QStringList{"z"}, 1026},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.size());
    FastApproximateMatcher matcher(model.automaton(), model.rules);
    const boost::shared_ptr<MatchingResult> result = matcher.match(model.sentence(c.words.join(' ')));
    ASSERT_EQ(result->getRuleId(), rule);
    EXPECT_FLOAT_EQ(result->getScore(), 0.1f / (float(c.count) + 0.1f));
    const QStringList taken = result->getVariables().value("1").split(' ');
    EXPECT_EQ(taken.count("a"), 1024);
    EXPECT_EQ(taken.size(), c.count - 1);
  }
}

/// Concepts twenty deep on either side of the input length that chooses how the word-skipping walk
/// begins to walk them, each a hundred times dearer the way chosen than the other (ci [~c(i-1)
/// "~c(i-1) ~c(i-1)" xi], a run of "a" then "z", at 64 words: a concept walked once per entry
/// leaves it at every later position; ci [~c(i-1) "~c(i-1) * ~c(i-1)" xi] at 65 words: each path
/// entering itself walks every stack of concepts). Walked in turns, the other way finishes first:
/// the answer is its own, alone (for the doubling lexicon, the 63 "a" and the "z").
TEST(FastMatchers, TheWordSkippingWalkAnswersWithTheWayThatFinishesFirst) {
  struct Case {
    const char* level;  // %1 the level below
    int words;
    FastMatcher::SkippingWalk cheaper;
  };
  const Case cases[] = {{"%1|%1 %1", 64, FastMatcher::SkippingWalk::ByPath},
                        {"%1|%1 * %1", 65, FastMatcher::SkippingWalk::PerEntry}};
  ku::log::setLevel(ku::log::Level::Error);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    rztest::MatchFixture model;
    const int rule = model.addRule("_~c20 z");
    model.defineConcept("c0", {"a", "b", "a b"});
    for (int i = 1; i <= 20; ++i) {
      const QString below = QString("~c%1").arg(i - 1);
      model.defineConcept(QString("c%1").arg(i), (QString(c.level).arg(below) + QString("|x%1").arg(i)).split('|'));
    }
    const TokenizedSentence sentence = model.sentence((repeated(c.words - 1, "a") << "z").join(' '));
    FastMatcher::setSkippingWalk(c.cheaper);
    const boost::shared_ptr<MatchingResult> alone = FastApproximateMatcher(model.automaton(), model.rules).match(sentence);
    FastMatcher::setSkippingWalk(FastMatcher::SkippingWalk::InTurns);
    const boost::shared_ptr<MatchingResult> inTurns = FastApproximateMatcher(model.automaton(), model.rules).match(sentence);
    ASSERT_EQ(inTurns->getRuleId(), rule);
    EXPECT_EQ(inTurns->getCandidates(), alone->getCandidates());
    EXPECT_EQ(inTurns->getVariables(), alone->getVariables());
    if (c.cheaper == FastMatcher::SkippingWalk::ByPath) {
      EXPECT_FLOAT_EQ(inTurns->getScore(), 0.1f / (float(c.words) + 0.1f));
      EXPECT_EQ(inTurns->getVariables().value("1"), repeated(c.words - 1, "a").join(' '));
    }
  }
}

/// A concept that takes any number of words, `t ["apple _* ~cD"]`, over the doubling lexicon D
/// deep (c0 [apple pear "apple pear"], ci [~c(i-1) "~c(i-1) ~c(i-1)" xi], 2^D stacks of concepts),
/// and `u:(* _~t zebra)`, in the exact walk, seven deep: entering t directly is several times
/// dearer than walking it per entry here. The path of the root's automaton enters it directly at
/// 32 and 48 words (at most four stacks per word), so that walked in turns from the first such
/// concept the other way finishes first and answers; at 31 words it walks t per entry, and the
/// other way enters it directly alongside. In turns and with either way alone
/// the walk answers the same: rule, score and captures.
TEST(FastMatchers, TheExactWalkAnswersTheSameWithEitherWayOfEnteringAConceptOrBothInTurns) {
  struct Case {
    int depth;
    int words;
  };
  const Case cases[] = {{7, 32}, {7, 31}, {7, 48}};
  ku::log::setLevel(ku::log::Level::Error);
  std::mt19937 draw(56);
  const QStringList pool{"apple", "pear", "x1", "x2", "kiwi"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.depth) + " deep, " + std::to_string(c.words) + " words");
    rztest::MatchFixture model;
    const int rule = model.addRule("* _~t zebra");
    model.defineConcept("c0", {"apple", "pear", "apple pear"});
    for (int i = 1; i <= c.depth; ++i) {
      const QString below = QString("~c%1").arg(i - 1);
      model.defineConcept(QString("c%1").arg(i), {below, below + " " + below, QString("x%1").arg(i)});
    }
    model.defineConcept("t", {QString("apple _* ~c%1").arg(c.depth)});
    QStringList said{"apple"};
    while (said.size() < c.words - 2) said << pool[int(draw() % unsigned(pool.size()))];
    const TokenizedSentence sentence = model.sentence((said << "apple" << "zebra").join(' '));
    auto walked = [&](int stacks, int steps) {
      FastMatcher::setDirectStackLimit(stacks);
      FastMatcher::setStepsAlone(steps);
      return FastMatcher(model.automaton(), model.rules).match(sentence);
    };
    const boost::shared_ptr<MatchingResult> perEntry = walked(0, -1);
    const boost::shared_ptr<MatchingResult> directly = walked(1 << 20, -1);
    const boost::shared_ptr<MatchingResult> inTurns = walked(-1, 0);
    FastMatcher::setDirectStackLimit(-1);
    FastMatcher::setStepsAlone(256);
    ASSERT_EQ(perEntry->getRuleId(), rule);
    for (const auto& other : {directly, inTurns}) {
      EXPECT_EQ(other->getRuleId(), rule);
      EXPECT_FLOAT_EQ(other->getScore(), perEntry->getScore());
      EXPECT_EQ(other->getCandidates(), perEntry->getCandidates());
      EXPECT_EQ(other->getVariables(), perEntry->getVariables());
    }
  }
}

/// Open slots and concepts that capture long stretches of a long utterance, in the exact and the
/// word-skipping walks: the captured texts are the words said, joined once for the winner.
TEST(FastMatchers, LongCapturesHoldEveryWordTheyTook) {
  const int words = 1500;
  const QStringList bims = repeated(words, "bim");
  const QStringList stretch = repeated(200, "bim");
  const QString bimText = bims.join(' ');
  const QString stretchText = stretch.join(' ');
  struct Case {
    const char* rule;
    QStringList said;
    bool filed;
    MatchingResult::Variables variables;
  };
  const QList<Case> cases = {
      {"hop _*", QStringList{"hop"} + bims, true, {{"1", bimText}}},
      {"hop _*", {"hop", "bim", "bam"}, true, {{"1", "bim bam"}}},
      {"_* zot", bims, false, {}},
      {"_* zot", bims + QStringList{"zot"}, true, {{"1", bimText}}},
      {"_* and _* or _*", bims + QStringList{"and"} + repeated(words, "bam") + QStringList{"or"} + repeated(words, "dax"), true,
       {{"1", bimText}, {"2", repeated(words, "bam").join(' ')}, {"3", repeated(words, "dax").join(' ')}}},
      {"_* a _* a _* a _* a _* z", stretch + QStringList{"a"} + stretch + QStringList{"a"} + stretch + QStringList{"a"} +
                                       stretch + QStringList{"a"} + stretch + QStringList{"z"},
       true, {{"1", stretchText}, {"2", stretchText}, {"3", stretchText}, {"4", stretchText}, {"5", stretchText}}},
      {"_~k * ~k zot", QStringList{"bim"} + repeated(words, "dax") + QStringList{"bam", "zot"}, true, {{"1", "bim"}}},
  };
  FastMatcher::setShortInputLimit(0);
  FastMatcher::setLongInputLimit(0);
  for (const Case& c : cases) {
    rztest::MatchFixture model;
    model.defineConcept("k", {"bim", "bam"});
    const int rule = model.addRule(c.rule);
    for (const bool skipping : {false, true}) {
      SCOPED_TRACE(std::string(c.rule) + (skipping ? " (word-skipping)" : " (exact)"));
      std::unique_ptr<FastMatcher> matcher(skipping ? new FastApproximateMatcher(model.automaton(), model.rules)
                                                     : new FastMatcher(model.automaton(), model.rules));
      const boost::shared_ptr<MatchingResult> result = matcher->match(model.sentence(c.said.join(' ')));
      ASSERT_EQ(result->getRuleId(), c.filed ? rule : -1);
      EXPECT_EQ(result->getVariables(), c.variables);
    }
  }
  FastMatcher::setShortInputLimit(5);
  FastMatcher::setLongInputLimit(10);
}

/// The word-skipping matcher with its limit flags shown.
class LimitProbe : public FastApproximateMatcher {
public:
  using FastApproximateMatcher::FastApproximateMatcher;
  /// (drop limit, branch limit) after seeing an input of that many words.
  std::pair<bool, bool> limitsFor(int words) {
    checkInputLength(QVector<DlgElement*>(words, nullptr).toList());
    return {dropLimit, branchLimit};
  }
};

TEST(FastMatchers, LimitFlagsOfTheWordSkippingMatcher) {
  rztest::MatchFixture model;
  struct Case {
    int words;
    bool drop;
    bool branch;
  };
  const Case cases[] = {{5, false, false}, {6, true, false}, {10, true, false}, {11, true, true}};
  for (const Case& c : cases) {
    LimitProbe probe(model.automaton(), model.rules);
    EXPECT_EQ(probe.limitsFor(c.words), std::make_pair(c.drop, c.branch)) << c.words;
  }
  FastMatcher::setShortInputLimit(0);
  FastMatcher::setLongInputLimit(0);
  LimitProbe off(model.automaton(), model.rules);
  EXPECT_EQ(off.limitsFor(50), std::make_pair(false, false));
  FastMatcher::setShortInputLimit(5);
  FastMatcher::setLongInputLimit(10);
}

TEST(EventMatcher, ARaisedEventPassesItsRules) {
  rztest::MatchFixture model;
  DlgEvent* event = model.pool.own(new DlgEvent("Dialog/Start", nullptr, -1));
  DlgEvent* other = model.pool.own(new DlgEvent("Dialog/Stop", nullptr, -1));
  const int id = model.rules->getCount();
  ModelRule* rule = model.rules->createRule(1, 1, RuleType::Trigger, 0, ModelKind::Standard);
  NfaBuilder builder;
  builder.init(id);
  builder.openGroup(false);
  builder.addElement(event, false);
  builder.closeSequence();
  rule->setNfa(builder.getResult());
  rule->setActive(true);
  TokenizedSentence sentence;
  sentence.elements << event;
  rztest::LogCapture log;
  EXPECT_TRUE(EventMatcher(model.automaton(), model.rules).match(sentence)->isEmpty());
  EXPECT_TRUE(log.contains("Event Dialog/Start is not active in the model"));
  event->setRaised(true, QTime::currentTime());
  EXPECT_EQ(EventMatcher(model.automaton(), model.rules).match(sentence)->getRuleId(), id);
  sentence.elements = {other};
  other->setRaised(true, QTime::currentTime());
  EXPECT_TRUE(EventMatcher(model.automaton(), model.rules).match(sentence)->isEmpty());
}

/// Expects the matcher of that kind to answer what the recursive walk answers, and answers it.
template <typename Walk>
boost::shared_ptr<MatchingResult> sameAsRecursiveWalk(rztest::MatchFixture& model, const QStringList& words) {
  const TokenizedSentence sentence = model.sentence(words.join(' '));
  const boost::shared_ptr<MatchingResult> found = Walk(model.automaton(), model.rules).match(sentence);
  const boost::shared_ptr<MatchingResult> expected = rztest::ReferenceWalk<Walk>(model.automaton(), model.rules).match(sentence);
  EXPECT_EQ(found->getCandidates(), expected->getCandidates());
  QList<Rule*> rules;
  expected->getRules(rules);
  for (Rule* rule : rules) {
    EXPECT_EQ(found->getRuleVariables(rule), expected->getRuleVariables(rule)) << rule->getId();
    EXPECT_EQ(found->getRuleText(rule), expected->getRuleText(rule)) << rule->getId();
  }
  return found;
}

/// `count` rules of the pattern, in which %1 stands for wi.
void numberedRules(rztest::MatchFixture& model, const QString& pattern, int count) {
  for (int i = 0; i < count; ++i) model.addRule(pattern.arg(QString("w%1").arg(i)));
}

/// Many rules sharing a captured open slot, many rules ending in an open slot, and concepts that
/// use the level below twice: what the recursive walk answers, in the exact and word-skipping
/// walks (and the phonetic one for the concepts).
TEST(FastMatchers, SharedSlotsSlotEndingsAndDoublingConceptsGetTheRecursiveWalksResult) {
  const QStringList bims = repeated(150, "bim");
  {
    rztest::MatchFixture model;
    numberedRules(model, "_* %1", 40);
    const QStringList words = bims + QStringList{"w0"};
    EXPECT_EQ(sameAsRecursiveWalk<FastMatcher>(model, words)->getVariables().value("1"), bims.join(' '));
    EXPECT_EQ(sameAsRecursiveWalk<FastApproximateMatcher>(model, words)->getVariables().value("1"), "bim");
  }
  {
    rztest::MatchFixture model;
    numberedRules(model, "%1 *", 40);
    QStringList words;
    for (int i = 0; i < 40; ++i) words << QString("w%1").arg(i);
    words += bims;
    EXPECT_EQ(sameAsRecursiveWalk<FastMatcher>(model, words)->getRuleCount(), 1);
    EXPECT_EQ(sameAsRecursiveWalk<FastApproximateMatcher>(model, words)->getRuleCount(), 40);
  }
  for (const int depth : {4, 20}) {
    SCOPED_TRACE(depth);
    rztest::MatchFixture model;
    const int rule = model.addRule("_~c" + QString::number(depth) + " z");
    model.defineConcept("c0", {"a", "b", "a b"});
    for (int i = 1; i <= depth; ++i) {
      const QString below = QString("~c%1").arg(i - 1);
      model.defineConcept(QString("c%1").arg(i), {below, below + " " + below, QString("x%1").arg(i)});
    }
    const QStringList words = repeated(10, "a") + QStringList{"z"};
    if (depth > 4) {  // the recursive walk would take every one of the readings in turn
      const boost::shared_ptr<MatchingResult> result = FastMatcher(model.automaton(), model.rules).match(model.sentence(words.join(' ')));
      ASSERT_EQ(result->getRuleId(), rule);
      EXPECT_FLOAT_EQ(result->getScore(), 0.1f / 11.1f);
      EXPECT_EQ(result->getVariables().value("1"), repeated(10, "a").join(' '));
      EXPECT_EQ(PhoneticMatcher(model.automaton(), model.rules).match(model.sentence(words.join(' ')))->getRuleId(), rule);
      continue;
    }
    EXPECT_EQ(sameAsRecursiveWalk<FastMatcher>(model, words)->getRuleId(), rule);
    EXPECT_EQ(sameAsRecursiveWalk<FastApproximateMatcher>(model, words)->getRuleId(), rule);
    EXPECT_EQ(sameAsRecursiveWalk<PhoneticMatcher>(model, words)->getRuleId(), rule);
  }
}

}  // namespace
