// The edit-distance matcher: similarities of worked cases, the alignment it records, the costs it
// reads, and the flags each cell carries.
#include "matching/MatchFixture.h"

#include "matching/ApproximateMatcher.h"

#include <gtest/gtest.h>

using namespace RZ::Dialog;

namespace {

/// The similarity (1 - normalised cost) of the rule in a result; -1 when it is not there.
float similarityOf(const boost::shared_ptr<MatchingResult>& result, int id) {
  const MatchingResult::Candidates candidates = result->getCandidates();
  for (const auto& byScore : candidates) {
    for (auto it = byScore.cbegin(); it != byScore.cend(); ++it) {
      for (Rule* rule : it.value()) {
        if (rule->getId() == id) return 1.0f - it.key();
      }
    }
  }
  return -1.0f;
}

TEST(ApproximateMatcher, SimilarityOfWorkedCases) {
  rztest::MatchFixture model;
  const int optional = model.addRule("a { ( b c ) } d");
  const int hello = model.addRule("hello there robot");
  const int slot = model.addRule("say * now");
  struct Case {
    const char* utterance;
    int rule;
    float similarity;
  };
  const Case cases[] = {
      {"a b c d", optional, 1.0f},  // the longer way through the optional group is still tested
      {"a d", optional, 1.0f},
      {"a b d", optional, 0.5f},  // b deleted; skipping c costs the same and comes later
      {"hello there robot", hello, 1.0f},
      {"hello there nice robot", hello, 1.0f - 1.0f / 3.0f},  // one extra word
      {"hello robot", hello, 1.0f - 1.0f / 3.0f},              // one pattern word missing
      {"say big dog now", slot, 1.0f},                          // the slot and its loop take two words free
      {"say big red dog now", slot, 0.5f},                      // a third word is a deletion
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utterance);
    ApproximateMatcher matcher(model.automaton(), model.rules, 0.0f);
    EXPECT_NEAR(similarityOf(matcher.match(model.sentence(c.utterance)), c.rule), c.similarity, 1e-6);
  }
}

/// The result's listings in order, "k@score" each, k the rule's place among `ids`, the score to
/// three decimals; a rule listed under two scores comes twice.
QString listings(const boost::shared_ptr<MatchingResult>& result, const QList<int>& ids) {
  QStringList listed;
  const MatchingResult::Candidates candidates = result->getCandidates();
  for (const auto& byScore : candidates) {
    for (auto it = byScore.cbegin(); it != byScore.cend(); ++it) {
      for (Rule* rule : it.value()) listed << QString("%1@%2").arg(ids.indexOf(rule->getId())).arg(double(it.key()), 0, 'f', 3);
    }
  }
  return listed.join(' ');
}

TEST(ApproximateMatcher, EqualCostsKeepTheBreadthFirstChoice) {
  struct Case {
    QStringList rules;
    const char* utterance;
    const char* listed;    // listings in order
    const char* text;      // what the path recorded for the rule listed first reads
    const char* captured;  // its capture 1
  };
  const Case cases[] = {
      // Both alternatives reach the node before c at cost 2; the slot's way is met first.
      {{"[ ( x * y ) ( p q r ) ] c"}, "q c", "0@0.667",
       "x * y c [INS x (1.0); MATCH q, * (0.0); INS y (1.0); MATCH c, c (0.0)]", ""},
      // Two rules tie; the one met first is filed first.
      {{"a b", "c d"}, "a d", "0@0.500 1@0.500", "a b [MATCH a, a (0.0); SUB d, b (1.0)]", ""},
      // One rule ends at two nodes; the worse is met first, so the rule is listed twice.
      {{"[ ( a b c ) ( d e f ) ]", "d e f g"}, "a e f", "0@0.333 1@0.500 0@0.667",
       "d e f [SUB a, d (1.0); MATCH e, e (0.0); MATCH f, f (0.0)]", ""},
      // The slot's node is met through "d a" before "a a a" is: what the slot's loop makes of
      // "a a" keeps its cost when "a a a" brings the same.
      {{"d", "{ a b } [ ( d ) ( a ) ] a _*", "_[ b d ] a d"}, "a a a b", "1@0.000",
       "a a * [MATCH a, a (0.0); MATCH a, a (0.0); MATCH a, * (0.0)]", "a b"},
      // The way through "b c" reaches the node before d after it is met: it is still carried.
      {{"[ a ( b c ) ] d"}, "b c d", "0@0.000", "b c d [MATCH b, b (0.0); MATCH c, c (0.0); MATCH d, d (0.0)]",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rules.join(" | ").toStdString() + " <- " + c.utterance);
    rztest::MatchFixture model;
    QList<int> ids;
    for (const QString& rule : c.rules) ids << model.addRule(rule);
    ApproximateMatcher matcher(model.automaton(), model.rules, 0.0f);
    const boost::shared_ptr<MatchingResult> result = matcher.match(model.sentence(c.utterance));
    EXPECT_EQ(listings(result, ids), c.listed);
    QList<Rule*> listed;
    result->getRules(listed);
    ASSERT_FALSE(listed.isEmpty());
    Rule* first = listed[0];
    EXPECT_EQ(result->getRuleText(first), c.text);
    EXPECT_EQ(result->getRuleVariables(first).value("1"), c.captured);
  }
}

TEST(ApproximateMatcher, ThresholdAndEmptyUtterance) {
  rztest::MatchFixture model;
  const int hello = model.addRule("hello there robot");
  ApproximateMatcher loose(model.automaton(), model.rules, 0.6f);
  EXPECT_EQ(loose.match(model.sentence("hello there nice robot"))->getRuleId(), hello);
  ApproximateMatcher strict(model.automaton(), model.rules, 0.7f);
  EXPECT_TRUE(strict.match(model.sentence("hello there nice robot"))->isEmpty());
  ApproximateMatcher empty(model.automaton(), model.rules, 0.0f);
  EXPECT_TRUE(empty.match(model.sentence(""))->isEmpty());
}

TEST(ApproximateMatcher, AlignmentOfAnExtraWord) {
  rztest::MatchFixture model;
  model.addRule("hello there robot");
  ApproximateMatcher matcher(model.automaton(), model.rules, 0.0f);
  const boost::shared_ptr<MatchingResult> result = matcher.match(model.sentence("hello there nice robot"));
  EXPECT_EQ(result->getText(),
            "hello there there robot [MATCH hello, hello (0.0); MATCH there, there (0.0); DEL nice (1.0); "
            "MATCH robot, robot (0.0)]");
}

TEST(ApproximateMatcher, CostSettingsAreRead) {
  rztest::MatchFixture model;
  const int hello = model.addRule("hello there robot");
  const int slot = model.addRule("say * now");
  ApproximateMatcher::setDeletionCost(0.5f);
  ApproximateMatcher extra(model.automaton(), model.rules, 0.0f);
  EXPECT_NEAR(similarityOf(extra.match(model.sentence("hello there nice robot")), hello), 1.0f - 0.5f / 3.0f, 1e-6);
  ApproximateMatcher::setDeletionCost(1.0f);
  ApproximateMatcher::setWildcardCost(1.0f);
  ApproximateMatcher paid(model.automaton(), model.rules, 0.0f);
  EXPECT_NEAR(similarityOf(paid.match(model.sentence("say big now")), slot), 0.5f, 1e-6);
  ApproximateMatcher::setWildcardCost(0.0f);
}

TEST(ApproximateMatcher, ACellKeepsTheMarkersOfThePathItHolds) {
  rztest::MatchFixture model;
  // The marked branch reaches "robot" first with a deletion; the cheaper unmarked branch then
  // replaces it, and must not keep the marker's low priority.
  const int rule = model.addRule("[ ( hi hello ) ( !priority hello ) ] robot");
  ApproximateMatcher matcher(model.automaton(), model.rules, 0.0f);
  const boost::shared_ptr<MatchingResult> result = matcher.match(model.sentence("hi hello robot"));
  ASSERT_EQ(result->getRuleId(), rule);
  EXPECT_FLOAT_EQ(result->getScore(), 0.0f);
  EXPECT_EQ(result->getCandidates().firstKey(), -model.rules->get(rule)->getPriority());
  ApproximateMatcher marked(model.automaton(), model.rules, 0.0f);
  EXPECT_EQ(marked.match(model.sentence("hello robot"))->getCandidates().firstKey(), 0);
}

TEST(ApproximateMatcher, OneLongRuleAmongShortOnesStillMatches) {
  rztest::MatchFixture model;
  QList<int> shortRules;
  for (int i = 0; i < 40; ++i) shortRules << model.addRule(QString("s%1 t%2").arg(i).arg(i * 7 % 40));
  QStringList longWords;
  for (int i = 0; i < 60; ++i) longWords << "l" + QString::number(i);
  const int longRule = model.addRule(longWords.join(' '));
  QStringList said = longWords;
  for (int i = 5; i < 60; i += 12) said[i] = "other";  // five substitutions
  ApproximateMatcher matcher(model.automaton(), model.rules, 0.5f);
  EXPECT_NEAR(similarityOf(matcher.match(model.sentence(said.join(' '))), longRule), 1.0f - 5.0f / 60.0f, 1e-6);
  ApproximateMatcher shortOne(model.automaton(), model.rules, 0.4f);
  const boost::shared_ptr<MatchingResult> result = shortOne.match(model.sentence("s3 t21 and"));
  EXPECT_NEAR(similarityOf(result, shortRules[3]), 0.5f, 1e-6);
  EXPECT_EQ(similarityOf(result, longRule), -1.0f);
}

TEST(ApproximateMatcher, RulesReachingAConceptFileOnlyWhenWordsFollowIt) {
  rztest::MatchFixture model;
  model.defineConcept("k", {"bim", "bam"});
  for (int i = 0; i < 20; ++i) model.addRule("w" + QString::number(i) + " ~k");
  const int after = model.addRule("~k w4 w5 w6");
  // The concept costs its predecessor's count + 2: 2 over 4 counted elements (w1 deleted before).
  ApproximateMatcher matcher(model.automaton(), model.rules, 0.0f);
  const boost::shared_ptr<MatchingResult> result = matcher.match(model.sentence("w1 bim w4 w5 w6"));
  EXPECT_EQ(rztest::MatchFixture::ids(result), QList<int>{after});
  EXPECT_NEAR(similarityOf(result, after), 1.0f - 2.0f / 4.0f, 1e-6);
  ApproximateMatcher ended(model.automaton(), model.rules, 0.0f);
  EXPECT_TRUE(ended.match(model.sentence("w1 bim"))->isEmpty());
}

TEST(ApproximateMatcher, ExactOnlyRulesAreRefused) {
  rztest::MatchFixture model;
  model.addRule("!exact good morning");
  ApproximateMatcher matcher(model.automaton(), model.rules, 0.0f);
  EXPECT_TRUE(matcher.match(model.sentence("good morning"))->isEmpty());
}

}  // namespace
