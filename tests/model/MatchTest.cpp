// Matching through the dialog model end to end: scripts parsed and loaded, compiled, and
// utterances, events, tags and input markers matched, checking winner, priority, score and
// captured variables, and the match-mode table with its switches.
#include "core/elements/DlgElementManager.h"
#include "core/elements/DlgIn.h"
#include "core/rules/MatchingResult.h"
#include "core/rules/Rule.h"
#include "core/rules/RuleTree.h"
#include "model/DialogModel.h"
#include "model/ModelTestScripts.h"
#include "model/SemanticModelSetup.h"
#include "parser/DialogParser.h"
#include "platform/Log.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

using namespace RZ::Dialog;

namespace {

using rztest::lexiconScript;
using rztest::robotScript;

// A third topic with its own event rule, so that an event match reaches rules of two topics.
const char* const other =
    "topic: ~other()\n"
    "language: enu\n"
    "u:(e:Dialog/Start) hello from the other topic\n";

// SetUp loads the lexicon, robot and other topics in that order, so rule ids run on across topics,
// and compiles once after all three loads.
class ModelMatch : public ::testing::Test {
protected:
  void SetUp() override {
    load("lexicon_enu.top", lexiconScript);
    load("robot_enu.top", robotScript);
    load("other_enu.top", other);
    model.compile();
  }

  // An ASSERT failure here returns from this helper only, so SetUp still goes on to load the rest
  // and compile; every loaded tree is switched fully on.
  void load(const std::string& name, const std::string& script) {
    DialogParser parser;
    QList<Instruction> instructions;
    QList<Error> errors;
    QStringList includes;
    ASSERT_TRUE(parser.parse(QString::fromStdString(folder.write(name, script)), instructions, errors, includes));
    model.loadTopic(instructions)->activateAll();
  }

  /// The winner's id; -1 for an empty result.
  int winner(const QString& input, int mode, float threshold = 0.0f) {
    // Always matches English in the standard model.
    return model.match(input, "enu", ModelKind::Standard, mode, threshold)->getRuleId();
  }

  rztest::TempDir folder;
  DialogModel model;
};

TEST_F(ModelMatch, WinnerScoreAndCapturesOfUtterances) {
  struct Case {
    const char* input;
    int mode;
    int rule;
    float score;
    MatchingResult::Variables variables;
  };
  // Rule 0 defines the concept; the robot topic's rules are 1 to 5.
  const QList<Case> cases = {
      {"hello robot", 0, 1, 0.1f / 2.1f, {}},
      {"my name is paul", 0, 2, 0.1f / 3.1f, {{"1", "paul"}}},
      {"i like dark red", 0, 3, 0.1f / 4.1f, {{"1", "dark red"}}},  // words inside a concept count
      {"please tell me blue things", 0, 5, 0.1f / 5.1f, {{"1", "blue"}}},
      {"show me red things", 0, 5, 0.1f / 4.1f, {{"1", "red"}}},
      {"hello nice robot", 1, 1, 0.1f / 2.1f, {}},
      {"hello there robot", 2, 1, 0.5f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    // A threshold of 0 lets any score through, so the winner depends only on the mode.
    const boost::shared_ptr<MatchingResult> result = model.match(c.input, "enu", ModelKind::Standard, c.mode, 0.0f);
    ASSERT_EQ(result->getRuleId(), c.rule);
    EXPECT_FLOAT_EQ(result->getScore(), c.score);
    EXPECT_EQ(result->getVariables(), c.variables);
    // The candidates are keyed by negated priority, so the smallest key, the first one, belongs to
    // the winner with the highest priority.
    EXPECT_EQ(result->getCandidates().firstKey(), -result->getRule()->getPriority());
  }
}

TEST_F(ModelMatch, MatchModeTable) {
  struct Case {
    const char* input;
    int mode;
    int rule;
  };
  // With phonetic matching off, modes 3 and 4 find nothing for "hello robot", while modes 7 and -1
  // still find rule 1 for an utterance with an extra word.
  model.setPhoneticMatching(false);
  const QList<Case> off = {
      {"hello nice robot", 0, -1}, {"hello nice robot", 1, 1}, {"hello there robot", 2, 1},
      {"hello robot", 3, -1},      {"hello robot", 4, -1},     {"hello there robot", 7, 1},
      {"hello there robot", -1, 1},
  };
  for (const Case& c : off) EXPECT_EQ(winner(c.input, c.mode), c.rule) << c.input << " mode " << c.mode;
  model.setPhoneticMatching(true);
  EXPECT_EQ(winner("hello robot", 4), 1);
  // With phonetic matching on, mode 4 finds rule 1, and a threshold of 0.9 rejects the mode 2
  // match that scores 0.5.
  EXPECT_EQ(winner("hello there robot", 2, 0.9f), -1);  // the threshold reaches the edit-distance mode
}

TEST_F(ModelMatch, StatisticalMatchingOnlyEmptiesTheOtherModes) {
  model.setPhoneticMatching(true);
  // The switch is static and so holds for every model; it is turned off again before the end, and
  // EXPECT failures do not stop the test before that line.
  DialogModel::setStatisticalMatchingOnly(true);
  for (int mode : {0, 1, 2, 4}) EXPECT_EQ(winner("hello robot", mode), -1) << mode;
  DialogModel::setStatisticalMatchingOnly(false);
  EXPECT_EQ(winner("hello robot", 0), 1);
}

TEST_F(ModelMatch, NothingIsMatchedBeforeCompilationOrForAnotherLanguage) {
  DialogModel fresh;
  // An uncompiled model matches nothing and displays an empty text.
  EXPECT_TRUE(fresh.match("hello robot", "enu", ModelKind::Standard, 0, 0.0f)->isEmpty());
  EXPECT_EQ(fresh.display(), "");
  // Nothing is loaded for frf and no call model was built, and empty input finds nothing, even in
  // mode 2.
  EXPECT_TRUE(model.match("hello robot", "frf", ModelKind::Standard, 0, 0.0f)->isEmpty());
  EXPECT_TRUE(model.match("hello robot", "enu", ModelKind::Call, 0, 0.0f)->isEmpty());
  EXPECT_TRUE(model.match("", "enu", ModelKind::Standard, 0, 0.0f)->isEmpty());
  EXPECT_TRUE(model.match("", "enu", ModelKind::Standard, 2, 0.0f)->isEmpty());
}

TEST_F(ModelMatch, ASwitchedOffRuleIsNotMatched) {
  // Switching the tree off and on again takes effect without a new compile.
  model.getTree("enu", "robot")->deactivate();
  EXPECT_EQ(winner("hello robot", 0), -1);
  model.getTree("enu", "robot")->activateAll();
  EXPECT_EQ(winner("hello robot", 0), 1);
}

TEST_F(ModelMatch, EventsMatchTheirRulesKeptToTheTopic) {
  // Before the event is raised, even its own rules do not match.
  EXPECT_TRUE(model.matchEvent("Dialog/Start", ModelKind::Standard, "enu", "").get()->isEmpty());
  ASSERT_TRUE(model.raiseEvent("Dialog/Start", "1"));
  QList<Rule*> all;
  model.matchEvent("Dialog/Start", ModelKind::Standard, "enu", "")->getRules(all);
  QStringList topics;
  for (Rule* rule : all) topics << rule->getTopic();
  // The topics are sorted because the test does not rely on the order in which the rules come
  // back.
  topics.sort();
  EXPECT_EQ(topics, QStringList({"other", "robot"}));
  // Passing a topic keeps only that topic's rule, id 4, and an event match captures no variable.
  const boost::shared_ptr<MatchingResult> kept = model.matchEvent("Dialog/Start", ModelKind::Standard, "enu", "robot");
  EXPECT_EQ(kept->getRuleCount(), 1);
  EXPECT_EQ(kept->getRuleId(), 4);
  EXPECT_TRUE(kept->getVariables().isEmpty());
}

TEST_F(ModelMatch, TagsNameTheirRulesLastFirst) {
  const boost::shared_ptr<MatchingResult> result = model.matchTag("greet", "robot", "enu");
  QList<Rule*> rules;
  result->getRules(rules);
  QList<int> ids;
  for (Rule* rule : rules) ids << rule->getId();
  // The tagged rules come last-defined first, with a score of 0 and a single candidate key of 0.
  EXPECT_EQ(ids, QList<int>({5, 3, 1}));
  EXPECT_EQ(result->getScore(), 0.0f);
  EXPECT_EQ(result->getCandidates().firstKey(), 0);
  // The other topic has no rule with this tag.
  EXPECT_TRUE(model.matchTag("greet", "other", "enu")->isEmpty());
}

TEST_F(ModelMatch, InputMarkersNameTheirLoadedRulesInOrder) {
  const boost::shared_ptr<DlgElementManager> elements = model.getElementManager();
  // Registers the marker for rules 3, 1 and 2 in that order; unloading rule 2 then drops it from
  // the result, while 3 and 1 keep their order.
  for (int id : {3, 1, 2}) elements->getIn("arrived", "enu", "robot", id);
  model.getRule(2)->unload();
  QList<Rule*> rules;
  model.matchIn("arrived", "robot", "enu")->getRules(rules);
  QList<int> ids;
  for (Rule* rule : rules) ids << rule->getId();
  EXPECT_EQ(ids, QList<int>({3, 1}));
}

}  // namespace

namespace {

TEST(ModelStatisticalMatch, ModeThreeRunsWhenOnlyStatisticalMatchingIsAllowed) {
  rztest::TempDir root;
  DialogModel model;
  DialogParser parser;
  QList<Instruction> instructions;
  QList<Error> errors;
  QStringList includes;
  const std::string script = "topic: ~talk()\nlanguage: enu\nu:(hello world) hi\nu:(rain) wet\n";
  ASSERT_TRUE(parser.parse(QString::fromStdString(root.write("talk_enu.top", script)), instructions, errors, includes));
  model.loadTopic(instructions)->activateAll();
  // Both flags are static; they are reset before the EXPECTs below, with the results kept in
  // locals first, so a failing check does not leave them on for later tests.
  rztest::useSmallSemanticModel(model, root, {0, 1});
  DialogModel::setStatisticalMatchingOnly(true);
  model.compile();
  const int statistical = model.match("hello world", "enu", ModelKind::Standard, 3, 0.0f)->getRuleId();
  const bool exactEmpty = model.match("hello world", "enu", ModelKind::Standard, 0, 0.0f)->isEmpty();
  DialogModel::setStatisticalMatchingOnly(false);
  DialogModel::setUseSemanticModel(false);
  EXPECT_EQ(statistical, 0);
  EXPECT_TRUE(exactEmpty);
  // Once the semantic model is switched off, mode 3 answers nothing, even though statistical-only
  // matching has also been switched off.
  EXPECT_TRUE(model.match("hello world", "enu", ModelKind::Standard, 3, 0.0f)->isEmpty());  // semantic model off
}

}  // namespace

namespace {

/// Parses the script (written as `name` in the folder), loads it with every rule on and compiles.
void loadAndCompile(DialogModel& model, rztest::TempDir& folder, const std::string& name, const std::string& script) {
  DialogParser parser;
  QList<Instruction> instructions;
  QList<Error> errors;
  QStringList includes;
  ASSERT_TRUE(parser.parse(QString::fromStdString(folder.write(name, script)), instructions, errors, includes));
  model.loadTopic(instructions)->activateAll();
  model.compile();
}

TEST(ModelLearningConcept, ConceptNameCapturesAreNumberedAfreshInEveryMatch) {
  rztest::TempDir folder;
  DialogModel model;
  loadAndCompile(model, folder, "pets_enu.top",
                 "topic: ~pets()\nlanguage: enu\n"
                 "learningConcept:(pets) [cat dog]\n"
                 "u:(i have a ~pets and a ~pets) nice\n");
  const MatchingResult::Variables expected{{"Dialog/ConceptName1", "pets"}, {"Dialog/ConceptName2", "pets"}};
  // Matching the same utterance three times, under two log levels, must number the captures 1 and
  // 2 each time, not carry the count on; the earlier level is restored after every match.
  for (ku::log::Level level : {ku::log::Level::Info, ku::log::Level::Error, ku::log::Level::Info}) {
    const ku::log::Level previous = ku::log::setLevel(level);
    const boost::shared_ptr<MatchingResult> result = model.match("i have a cat and a dog", "enu", ModelKind::Standard, 0, 0.0f);
    ku::log::setLevel(previous);
    EXPECT_EQ(result->getVariables(), expected);
  }
}

TEST(ModelMatchConcepts, ConceptsUsingTheLevelBelowSeveralTimesLoadAndAnswer) {
  rztest::TempDir folder;
  DialogModel model;
  loadAndCompile(model, folder, "doubling_enu.top", rztest::doublingScript(20));
  // doublingScript(20) defines concepts c0 to c20 as rules 0 to 20, so the trigger is rule 21.
  const int rule = 21;  // u:(~c20 z), after the concepts c0 to c20
  const QList<QPair<QString, int>> cases = {
      {"a z", rule}, {"x20 z", rule}, {"x3 x3 z", rule}, {"b b b z", rule}, {"z", -1}, {"a", -1}};
  for (int mode : {0, 1}) {
    for (const auto& c : cases)
      EXPECT_EQ(model.match(c.first, "enu", ModelKind::Standard, mode, 0.0f)->getRuleId(), c.second)
          << "mode " << mode << ": " << c.first.toStdString();
  }
}

// No statistical model ships: a host that switches the semantic model on without supplying its
// folder is told every folder it was looked for in, and its statistical matches answer nothing
// with one line saying why, not one line per match.
TEST(ModelStatisticalMatch, AMissingModelFolderIsNamedAndItsRefusalSaidOnce) {
  rztest::TempDir root;
  // The data path points into the temporary folder, so the second folder in the message is one
  // this test controls.
  rztest::ScopedEnv data("KU_DATA_PATHS", root.file("data"));
  DialogModel::setSemanticModelPath(QString::fromStdString(root.file("models")), "enu");
  DialogModel::setUseSemanticModel(true);
  rztest::LogCapture log;
  DialogModel model;
  loadAndCompile(model, root, "talk_enu.top", "topic: ~talk()\nlanguage: enu\nu:(hello world) hi\nu:(rain) wet\n");
  bool answered = false;
  // |= keeps any non-empty result over the three matches.
  for (int i = 0; i < 3; ++i) answered |= !model.match("hello world", "enu", ModelKind::Standard, 3, 0.0f)->isEmpty();
  DialogModel::setUseSemanticModel(false);
  EXPECT_FALSE(answered);
  // Three matches log the second line only once, and the error names both the given model folder
  // and the one under the data path.
  EXPECT_EQ(log.texts(ku::log::Level::Error),
            std::vector<std::string>({"SetModel(): Semantic model file not found: " + root.file("models") + "/enu/ nor " +
                                          root.file("data/dialog/statisticalsim/data/enu/"),
                                      "fVocab.size() 0fModel.dim 0fActive_rules.size() 2"}));
}

// What the word-skipping, edit-distance and phonetic modes do not take, as the README tells a
// host: in mode 2 the cost up to a concept is the count of elements before it plus 2, so a rule
// ending with a concept never passes while one with the concept first passes on the words after
// it; mode 1 takes no open slot out of a node with several ways on when the utterance has more
// than 10 words; mode 4 takes no open slot at all.
TEST(ModelMatchLimits, WhatModesOneTwoAndFourDoNotTake) {
  rztest::TempDir folder;
  DialogModel model;
  loadAndCompile(model, folder, "limits_enu.top",
                 "topic: ~limits()\nlanguage: enu\n"
                 "concept:(pet) [cat dog]\n"                         // rule 0
                 "u:(my pet is ~pet) pets\n"                         // 1
                 "u:(~pet is my best friend in the world) friend\n"  // 2
                 "u:(tell me * please) slot\n"                       // 3
                 "u:(tell me the time) time\n"                       // 4
                 "u:(my name is _*) nice to meet you\n");            // 5
  // Phonetic matching is switched on for the mode 4 cases below.
  model.setPhoneticMatching(true);
  struct Case {
    const char* input;
    int mode;
    float threshold;
    int rule;
  };
  const Case cases[] = {
      {"my pet is dog", 0, 0.0f, 1},
      {"my pet is dog", 2, 0.0f, 5},  // similarity 1 - 5/4 for rule 1: below any threshold
      {"dog is my best friend in the world", 2, 0.7f, 2},  // similarity 1 - 2/8
      {"dog is my best friend in the world", 2, 0.8f, -1},
      {"tell me a b c d e f g please", 1, 0.0f, 3},     // 10 words
      {"tell me a b c d e f g h please", 1, 0.0f, -1},  // 11 words
      {"tell me a b c d e f g h please", 0, 0.0f, 3},
      {"my name is bob", 0, 0.0f, 5},
      {"my name is bob", 4, 0.0f, -1},
      {"tell me the time", 4, 0.0f, 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(model.match(c.input, "enu", ModelKind::Standard, c.mode, c.threshold)->getRuleId(), c.rule)
        << "mode " << c.mode << " at " << c.threshold << ": " << c.input;
}

TEST(ModelMatchConcepts, ABigConceptMatchesAcrossRecompilationAndCopies) {
  rztest::TempDir folder;
  auto model = std::make_unique<DialogModel>();
  QStringList values;
  // Four hundred values, val0 to val399, all in one concept.
  for (int i = 0; i < 400; ++i) values << QString("val%1").arg(i);
  model->setPhoneticMatching(true);
  loadAndCompile(*model, folder, "big_enu.top",
                 ("topic: ~big()\nlanguage: enu\nconcept:(big) [" + values.join(' ') +
                  "]\nu:(_~big and _~big) r $1\n").toStdString());
  auto expectMatches = [](DialogModel& matching) {
    // Each mode matches twice, so a second match on the same automata is checked too; captures are
    // not checked in mode 4.
    for (int mode : {0, 1, 4}) {
      for (int round = 0; round < 2; ++round) {
        const boost::shared_ptr<MatchingResult> result =
            matching.match("val17 and val399", "enu", ModelKind::Standard, mode, 0.0f);
        EXPECT_GE(result->getRuleId(), 0) << "mode " << mode;
        if (mode != 4) {
          EXPECT_EQ(result->getVariables().value("1"), "val17") << "mode " << mode;
        }
      }
    }
  };
  expectMatches(*model);
  model->compile();  // new automata: what the old ones kept went with them
  expectMatches(*model);
  // The copy is made after the recompile, and must go on matching after the original is destroyed
  // and after it compiles on its own.
  DialogModel copy(*model);
  expectMatches(copy);
  model.reset();  // the copy keeps matching on the automata it shares
  expectMatches(copy);
  copy.compile();
  expectMatches(copy);
}

}  // namespace
