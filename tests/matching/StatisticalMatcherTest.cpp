// The statistical matcher: which candidate it takes, what it logs, and a match through a small
// statistical model (dictionary hello/world/rain with two-dimensional sense vectors).
#include "matching/MatchFixture.h"

#include "matching/StatisticalMatcher.h"
#include "support/LogCapture.h"
#include "support/SmallStatisticalModel.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace RZ::Dialog;

namespace {

// The cases pin which candidate fileBest keeps. It takes the first one, in the order given, whose
// rule is of the matcher's kind and whose score is strictly above 0.5. "Exactly one half" files
// nothing, and the 0.9 Fallback candidate is passed over for the 0.7 Standard one.
TEST(StatisticalMatcher, TakesTheFirstRuleOfTheKindAboveOneHalf) {
  rztest::MatchFixture model;
  const int standard = model.addRule("hello world");
  const int other = model.addRule("rain");
  // Makes "rain" a Fallback rule, so it is of another kind than the Standard matchers below.
  model.rules->get(other)->setModel(ModelKind::Fallback);
  struct Case {
    const char* what;
    std::vector<ScoredRules> candidates;
    int winner;
  };
  const QList<Case> cases = {
      {"exactly one half", {{0.5, {standard}}}, -1},
      {"just above one half", {{0.5001, {standard}}}, standard},
      {"best of another kind", {{0.9, {other}}, {0.7, {standard}}}, standard},
      {"only another kind", {{0.9, {other}}}, -1},
      {"no candidate", {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh matcher and result; no similarity index is passed, since the
    // candidates are handed to fileBest directly.
    StatisticalMatcher matcher(model.rules, nullptr, "enu", ModelKind::Standard);
    boost::shared_ptr<MatchingResult> result(new MatchingResult());
    EXPECT_EQ(matcher.fileBest(c.candidates, result), c.winner >= 0);
    EXPECT_EQ(result->getRuleId(), c.winner);
    if (c.winner < 0) continue;
    // The filed entry carries score 0, an empty text and one rule, whatever its similarity was.
    EXPECT_EQ(result->getScore(), 0.0f);
    EXPECT_EQ(result->getText(), "");
    EXPECT_EQ(result->getRuleCount(), 1);
  }
}

TEST(StatisticalMatcher, LogsAtMostTwentyCandidates) {
  rztest::MatchFixture model;
  const int rule = model.addRule("hello world");
  // Twenty-five equal candidates; only twenty Info lines come out, each "Similarity <score>
  // Vocabulary: <rule text>" with a trailing space.
  std::vector<ScoredRules> candidates(25, ScoredRules(0.75, {rule}));
  StatisticalMatcher matcher(model.rules, nullptr, "enu", ModelKind::Standard);
  rztest::LogCapture log;
  matcher.logCandidates(candidates);
  const std::vector<std::string> lines = log.texts(ku::log::Level::Info);
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines.front(), "Similarity 0.75 Vocabulary: hello world ");
}

TEST(StatisticalMatcher, MatchesThroughAStatisticalModel) {
  rztest::TempDir root;
  // The folder gets the small model; setModel loads it for "enu", and rebuildIndex gives each rule
  // its sentence.
  rztest::writeSmallStatisticalModel(root);
  rztest::MatchFixture model;
  const int greeting = model.addRule("hello world");
  const int weather = model.addRule("rain");
  StatisticalSim sim;
  ASSERT_TRUE(sim.setModel(root.path(), "enu"));
  ASSERT_TRUE(sim.rebuildIndex({{greeting, {"hello world"}}, {weather, {"rain"}}}));
  StatisticalMatcher matcher(model.rules, &sim, "enu", ModelKind::Standard);
  EXPECT_EQ(matcher.match(model.sentence("hello world"))->getRuleId(), greeting);
  // A matcher built after the greeting is switched off no longer answers with it for the same
  // sentence.
  model.rules->get(greeting)->setActive(false);
  StatisticalMatcher afterwards(model.rules, &sim, "enu", ModelKind::Standard);
  EXPECT_NE(afterwards.match(model.sentence("hello world"))->getRuleId(), greeting);
}

}  // namespace
