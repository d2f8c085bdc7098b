// Matching results: priority then score, ties drawn with the process-wide generator (seeded
// here), repeated adds of one rule, captured variables, merging and empty answers.
#include "core/rules/MatchingResult.h"
#include "core/rules/ModelRule.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <memory>

using namespace RZ::Dialog;

namespace {

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
/// Seeds the generator the result draws with and answers its first number.
int seedAndPeek(unsigned seed) {
  // qsrand and qrand drive the process-wide generator the test expects the result to draw with.
  qsrand(seed);
  const int value = qrand();
  // Seeding again rewinds the generator, so the result's own draw gets the value just read.
  qsrand(seed);
  return value;
}
QT_WARNING_POP

class MatchingResultTest : public ::testing::Test {
protected:
  MatchingResultTest() {
    // Four rules with ids 0 to 3, so rule(i) has id i; the vector owns them.
    for (int id = 0; id < 4; ++id) rules.emplace_back(new ModelRule(id, "t", "enu", 0, 0, RuleType::Trigger, 0, ModelKind::Standard));
  }
  Rule* rule(int i) { return rules[i].get(); }
  void add(MatchingResult& result, int priority, float score, int i, const QString& text = QString()) {
    // Adds with no captures, no flag, zero words and an empty context.
    result.add(priority, score, rule(i), {}, false, 0, text, QString());
  }

  std::vector<std::unique_ptr<ModelRule>> rules;
};

TEST_F(MatchingResultTest, PriorityFirstThenScore) {
  MatchingResult byPriority;
  add(byPriority, 4, 0.5f, 0);
  add(byPriority, 4, 0.5f, 1);
  add(byPriority, 8, 3.0f, 2);
  // Priority 8 beats 4 whatever the scores.
  EXPECT_EQ(byPriority.getRule(), rule(2));
  EXPECT_EQ(byPriority.getRuleId(), 2);
  EXPECT_FLOAT_EQ(byPriority.getScore(), 3.0f);
  QList<Rule*> listed;
  byPriority.getRules(listed);
  // Rules are listed from the best priority down; rules 0 and 1 share priority 4 and score 0.5 and
  // stay in the order they were added.
  EXPECT_EQ(listed, (QList<Rule*>{rule(2), rule(0), rule(1)}));

  MatchingResult byScore;
  add(byScore, 4, 0.5f, 0);
  add(byScore, 4, 0.2f, 1);
  // At equal priority the lower score wins, 0.2 over 0.5, and the candidates map starts with the
  // lowest score.
  EXPECT_EQ(byScore.getRule(), rule(1));
  EXPECT_EQ(byScore.getBestCandidates().firstKey(), 0.2f);
}

TEST_F(MatchingResultTest, TiesAreDrawnOnceWithTheSeededGenerator) {
  for (unsigned seed : {1u, 7u, 12345u}) {
    MatchingResult result;
    for (int i = 0; i < 3; ++i) add(result, 6, 1.0f, i);
    // With three tied rules, the winner's index is the first draw modulo 3.
    const int expected = seedAndPeek(seed) % 3;
    EXPECT_EQ(result.getRule(), rule(expected)) << seed;
    add(result, 10, 0.0f, 3);  // a better candidate after the draw changes nothing
    EXPECT_EQ(result.getRule(), rule(expected));
  }
}

TEST_F(MatchingResultTest, SameRuleAddedTwice) {
  MatchingResult better;
  better.add(4, 0.5f, rule(0), {{"name", "first"}}, true, 2, "first", "c1");
  better.add(4, 0.2f, rule(0), {}, false, 3, "second", "c2");
  // A better score for a rule already held adds a second entry and takes the newer text, word
  // count, flag and context.
  EXPECT_EQ(better.getRuleCount(), 2);
  EXPECT_EQ(better.getText(), "second");
  EXPECT_EQ(better.getWordCount(), 3);
  EXPECT_EQ(better.getVariables().value("name"), "first");  // empty captures keep the earlier ones
  EXPECT_FALSE(better.isFlagged());
  EXPECT_EQ(better.getContext(), "c2");

  MatchingResult worse;
  worse.add(4, 0.2f, rule(0), {}, false, 1, "first", "c1");
  worse.add(4, 0.5f, rule(0), {{"x", "y"}}, true, 5, "second", "c2");
  // A worse score for the same rule is ignored, captures included.
  EXPECT_EQ(worse.getRuleCount(), 1);
  EXPECT_EQ(worse.getText(), "first");
  EXPECT_EQ(worse.getContext(), "c1");
  EXPECT_TRUE(worse.getVariables().isEmpty());
  // updateScore reports a change only for a strictly lower score: 0.2 equals the held score, 0.1
  // improves on it.
  EXPECT_FALSE(worse.updateScore(rule(0), 0.2f));
  EXPECT_TRUE(worse.updateScore(rule(0), 0.1f));
}

TEST_F(MatchingResultTest, ResolvedVariables) {
  const QList<QPair<QString, bool>> cases = {{"Paris", true}, {"<...>", false}, {"to <...> go", false},
                                             {"<…>", true}};
  for (const auto& c : cases) {
    MatchingResult result;
    result.add(4, 0.0f, rule(0), {{"city", c.first}}, true, 1, "text", "");
    // A value holding <...> anywhere counts as unresolved; the single ellipsis character does not.
    EXPECT_EQ(result.hasResolvedVariables(), c.second) << c.first.toStdString();
    EXPECT_TRUE(result.isFlagged());
  }
}

TEST_F(MatchingResultTest, EmptyAnswers) {
  MatchingResult result;
  EXPECT_TRUE(result.isEmpty());
  EXPECT_EQ(result.getRule(), nullptr);
  // An empty result answers id -1, score -1 and empty texts and lists.
  EXPECT_EQ(result.getRuleId(), -1);
  EXPECT_FLOAT_EQ(result.getScore(), -1.0f);
  EXPECT_EQ(result.getWordCount(), 0);
  EXPECT_TRUE(result.getBestCandidates().isEmpty());
  EXPECT_TRUE(result.getTexts().isEmpty());
  EXPECT_TRUE(result.getVariables().isEmpty());
  EXPECT_EQ(result.getText(), "");
  EXPECT_FALSE(result.hasResolvedVariables());
  EXPECT_FALSE(result.isFlagged());
  EXPECT_EQ(result.getRuleCount(), 0);
}

TEST_F(MatchingResultTest, TextsOfTheBestPriority) {
  MatchingResult result;
  add(result, 4, 0.5f, 0, "zero");
  add(result, 4, 0.2f, 1, "one");
  add(result, 2, 0.0f, 2, "two");
  const QList<QPair<Rule*, QString>> expected = {{rule(1), "one"}, {rule(0), "zero"}};
  // Texts come only from the best priority, 4, ordered by score, so rule 2's text at priority 2 is
  // left out though contains still finds the rule.
  EXPECT_EQ(result.getTexts(), expected);
  EXPECT_TRUE(result.contains(rule(2)));
  EXPECT_FALSE(result.contains(rule(3)));
}

TEST_F(MatchingResultTest, MergeTakesListsAndTheirRecords) {
  MatchingResult result;
  result.add(4, 0.5f, rule(0), {}, true, 1, "mine", "kept");
  auto other = boost::make_shared<MatchingResult>();
  other->add(4, 0.5f, rule(1), {{"v", "1"}}, false, 4, "theirs", "other");
  other->add(8, 0.1f, rule(2), {}, true, 2, "best", "other");
  // merge takes the other result's lists, replacing any held under the same priority and score,
  // and brings their captured variables along.
  result.merge(other);
  QList<Rule*> listed;
  result.getRules(listed);
  EXPECT_EQ(listed, (QList<Rule*>{rule(2), rule(1)}));  // the list under (4, 0.5) was replaced
  EXPECT_EQ(result.getRuleVariables(rule(1)).value("v"), "1");
  EXPECT_EQ(result.getContext(), "other");  // the winner came with the other result
  EXPECT_EQ(result.getRule(), rule(2));
  // Rule 2 wins on priority 8, so text, flag and word count also come from its record in the other
  // result.
  EXPECT_EQ(result.getText(), "best");
  EXPECT_TRUE(result.isFlagged());
  EXPECT_EQ(result.getWordCount(), 2);
}

}  // namespace
