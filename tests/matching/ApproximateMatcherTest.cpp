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
