// The dialog model end to end below the driver: scripts parsed and loaded, the sentence file of a
// topic (order of the rule kinds, limits, character languages, unwritable paths), copies that
// share their parts and compiled groups, clearing, and a failed load that leaves the model usable.
#include "core/automata/DfaBuilder.h"
#include "core/rules/DfaGroup.h"
#include "core/rules/MatchingResult.h"
#include "core/rules/ModelRule.h"
#include "core/rules/Rule.h"
#include "core/rules/RuleTree.h"
#include "model/DialogModel.h"
#include "model/DialogModelPrivate.h"
#include "model/InstructionError.h"
#include "model/ModelTestScripts.h"
#include "parser/DialogParser.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <QFile>
#include <QStringList>
#include <boost/weak_ptr.hpp>
#include <gtest/gtest.h>
#include <type_traits>

namespace {

using RZ::Dialog::DialogModel;
using RZ::Dialog::DialogModelPrivate;
using RZ::Dialog::RuleTree;

using rztest::parseScript;

QStringList readLines(const std::string& path) {
  QFile file(QString::fromStdString(path));
  // A failed open is only recorded as a test failure: the function goes on and reads nothing.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
  // Splitting on line feeds leaves an empty last item only if the file ends with one; taking it
  // both checks this and drops it.
  EXPECT_EQ(lines.takeLast(), "");  // every line ends with a line feed
  return lines;
}

/// A script whose one trigger takes `words` x `words` sentences.
std::string squareScript(const std::string& language, int words) {
  // With words = 3 the concept lists " w0 w1 w2", and the trigger "~w ~w" spells out 3 × 3 = 9
  // sentences.
  std::string list;
  for (int i = 0; i < words; ++i) list += " w" + std::to_string(i);
  return "topic: ~square()\nlanguage: " + language + "\nconcept:(w) [" + list + "]\nu:(~w ~w) ok\n";
}

const char* greetings =
    "topic: ~greetings()\nlanguage: enu\n"
    "concept:(hello) [hello hi hey]\n"
    "u:(good [morning evening]) hello\n";

TEST(DialogModel, SentenceFileListsTriggersBeforeConcepts) {
  rztest::TempDir dir;
  DialogModel model;
  boost::shared_ptr<RuleTree> tree = model.loadTopic(parseScript(dir, "greetings_enu.top", greetings));
  ASSERT_EQ(tree->getName(), "greetings");
  const std::string path = dir.file("greetings_enu.slm");
  // A limit of -1 sets no cap. The answer is the number of lines written.
  EXPECT_EQ(model.generateSentences(QString::fromStdString(path), tree, -1), 5);
  const QStringList lines = readLines(path);
  ASSERT_EQ(lines.size(), 5);
  const QString trigger = "(u model:standard app: topic:greetings lang:enu line:4) ";
  const QString concept = "(concept hello model:standard app: topic:greetings lang:enu line:3) ";
  // Compared as sets: the order within a rule's lines is left open; only the triggers coming first
  // is checked.
  EXPECT_EQ(QSet<QString>({lines[0], lines[1]}),
            QSet<QString>({trigger + "good morning", trigger + "good evening"}));
  EXPECT_EQ(QSet<QString>({lines[2], lines[3], lines[4]}),
            QSet<QString>({concept + "hello", concept + "hi", concept + "hey"}));
}

TEST(DialogModel, LimitCapsEveryRule) {
  rztest::TempDir dir;
  DialogModel model;
  boost::shared_ptr<RuleTree> tree = model.loadTopic(parseScript(dir, "square_enu.top", squareScript("enu", 60)));
  const struct {
    int limit;
    int expected;  // the trigger's lines plus the concept's 60
  } cases[] = {{2000, 2060}, {-1, 3660}, {0, 3660}};
  for (const auto& c : cases) {
    const std::string path = dir.file("square_" + std::to_string(c.limit) + ".slm");
    EXPECT_EQ(model.generateSentences(QString::fromStdString(path), tree, c.limit), c.expected) << c.limit;
    EXPECT_EQ(readLines(path).size(), c.expected) << c.limit;
  }
}

TEST(DialogModel, RulesPastTheBudgetWithTheirConceptsSpeltOutAreSkippedAndTheOthersWritten) {
  // Spelt out, concept ci has 3 x (2^(i+1) - 1) states: c0 to c2 have 3, 9 and 21, within a budget
  // of 40; c3 has 45, and the trigger reaches c6 (381).
  DialogModel::setDeterminisationBudget(40);
  rztest::TempDir dir;
  DialogModel model;
  rztest::LogCapture log;
  boost::shared_ptr<RuleTree> tree = model.loadTopic(parseScript(dir, "doubling_enu.top", rztest::doublingScript(6)));
  const std::string path = dir.file("doubling_enu.slm");
  const int written = model.generateSentences(QString::fromStdString(path), tree, -1);
  // The trigger first, then the concepts c3 to c6, each with the budget's error (naming the budget).
  QStringList expected;
  const QList<RZ::Dialog::Rule*> concepts = tree->getRules(RZ::Dialog::RuleType::Concept);
  // The trigger comes first, then the concepts from c3 on, in the order in which the error log
  // should list their messages.
  for (RZ::Dialog::Rule* rule : tree->getRules(RZ::Dialog::RuleType::Trigger) + concepts.mid(3))
    expected << dynamic_cast<const RZ::Dialog::ModelRule&>(*rule).getSkippedMessage();
  // Restored before any ASSERT can return early, so a failure here cannot leave later tests with a
  // budget of 40.
  DialogModel::setDeterminisationBudget(RZ::Dialog::DfaBuilder::StateBudget);
  EXPECT_EQ(concepts.size(), 7);
  EXPECT_EQ(written, 3 + 13 + 183);
  QMap<QString, int> lines;
  // section(')', 0, 0) keeps the text before the first ')', so the lines are counted per rule
  // header.
  for (const QString& line : readLines(path)) ++lines[line.section(')', 0, 0)];
  EXPECT_EQ(lines, (QMap<QString, int>{{"(concept c0 model:standard app: topic:doubling lang:enu line:3", 3},
                                       {"(concept c1 model:standard app: topic:doubling lang:enu line:4", 13},
                                       {"(concept c2 model:standard app: topic:doubling lang:enu line:5", 183}}));
  QStringList skipped;
  for (const std::string& error : log.texts(ku::log::Level::Error)) skipped << QString::fromStdString(error);
  EXPECT_EQ(skipped, expected);
  ASSERT_FALSE(expected.isEmpty());
  EXPECT_TRUE(expected[0].startsWith("Skipping the sentences of u model:standard app: topic:doubling lang:enu line:10"));
}

TEST(DialogModel, RulesThatUseAConceptLeftWithoutAutomatonAreSkippedOnceNamingIt) {
  // Concept long passes the budget of 64 states; wrap uses it; the triggers on lines 5 and 6 use
  // it directly and through wrap, the one on line 7 does not.
  std::string phrase;
  // A quoted phrase of 100 words is one long chain, which alone passes a budget of 64 states.
  for (int i = 0; i < 100; ++i) phrase += (i ? " w" : "w") + std::to_string(i);
  const std::string script = "topic: ~uses()\nlanguage: enu\nconcept:(long) [\"" + phrase + "\" short]\n"
                             "concept:(wrap) [~long other]\nu:(~long robot) ok\nu:([~wrap hello] there) ok\n"
                             "u:(plain) ok\n";
  DialogModel::setDeterminisationBudget(64);
  rztest::TempDir dir;
  DialogModel model;
  boost::shared_ptr<RuleTree> tree = model.loadTopic(parseScript(dir, "uses_enu.top", script));
  const std::string path = dir.file("uses_enu.slm");
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  QList<const RZ::Dialog::ModelRule*> skipped;
  // This overload writes into an already open file and appends every rule whose sentences it
  // leaves out to `skipped`.
  const auto written = model.generateSentences(file, QString::fromStdString(path), tree, -1, skipped);
  file.close();
  QStringList messages;
  for (const RZ::Dialog::ModelRule* rule : skipped) messages << rule->getSkippedMessage();
  DialogModel::setDeterminisationBudget(RZ::Dialog::DfaBuilder::StateBudget);
  EXPECT_EQ(written, 1);
  EXPECT_EQ(readLines(path), QStringList({"(u model:standard app: topic:uses lang:enu line:7) plain"}));
  const QString usesLong = ": the concept long it uses has no automaton: its definition passes the determinisation "
                           "budget of 64 states";
  ASSERT_EQ(messages.size(), 4) << messages.join("\n").toStdString();
  EXPECT_TRUE(messages[0].startsWith("Skipping the sentences of u model:standard app: topic:uses lang:enu line:5" +
                                     usesLong));
  EXPECT_TRUE(messages[1].startsWith("Skipping the sentences of u model:standard app: topic:uses lang:enu line:6" +
                                     usesLong));
  EXPECT_TRUE(messages[2].startsWith("Skipping the sentences of concept long model:standard app: topic:uses lang:enu "
                                     "line:3: its automaton passes the determinisation budget of 64 states"));
  EXPECT_TRUE(messages[3].startsWith("Skipping the sentences of concept wrap model:standard app: topic:uses lang:enu "
                                     "line:4" + usesLong));
}

TEST(DialogModel, SentenceFileCountsAreSixtyFourBit) {
  // One rule can list more than 2^31 - 1 lines (a concept of 50 words six times): a count that
  // wrapped would file the rule as skipped and the file as failed.
  DialogModel* model = nullptr;
  QFile* file = nullptr;
  QList<const RZ::Dialog::ModelRule*>* skipped = nullptr;
  const boost::shared_ptr<RuleTree> tree;
  // decltype does not evaluate its operand, so the null pointers are never dereferenced: only the
  // return types are checked, at compile time.
  EXPECT_TRUE((std::is_same<decltype(model->generateSentences(QString(), tree, 0)), qint64>::value));
  EXPECT_TRUE((std::is_same<decltype(model->generateSentences(*file, QString(), tree, 0, *skipped)), qint64>::value));
}

TEST(DialogModel, AHostLearnsWhichRulesTheLastCompileLeftOut) {
  std::string wide = "u:(";
  for (int i = 0; i < 10; ++i) wide += "{[a b]} ";
  wide += "a";
  for (int i = 0; i < 10; ++i) wide += " [a b]";
  DialogModel::setDeterminisationBudget(1000);
  rztest::TempDir dir;
  DialogModel model;
  // Reset right after the model is built. The model still leaves the wide rule out, so it keeps
  // the budget of 1000 it was created with.
  DialogModel::setDeterminisationBudget(RZ::Dialog::DfaBuilder::StateBudget);
  model.loadTopic(parseScript(dir, "mixed_enu.top", "topic: ~mixed()\nlanguage: enu\nu:(hello) hi\n" + wide + ") r\n"))
      ->activateAll();
  // No compile has run yet, so nothing has been left out.
  EXPECT_TRUE(model.getSkippedRules().isEmpty());
  model.compile();
  const QMap<int, QString> skipped = model.getSkippedRules();
  // The hello trigger loads first and keeps id 0; only the wide rule, id 1, is left out.
  ASSERT_EQ(skipped.keys(), QList<int>({1}));
  EXPECT_TRUE(skipped[1].startsWith("Leaving u model:standard app: topic:mixed lang:enu line:4 out of the compiled "
                                    "automata"))
      << skipped[1].toStdString();
  EXPECT_EQ(model.match("hello", "enu", RZ::Dialog::ModelKind::Standard, 0, 0.0f)->getRuleId(), 0);
}

TEST(DialogModel, CharacterLanguageSentencesLoseTheirBlanks) {
  rztest::TempDir dir;
  // Character languages are registered globally, so the test removes "xxx" again at its end.
  DialogModel::addCharacterLanguage("xxx");
  DialogModel model;
  boost::shared_ptr<RuleTree> tree = model.loadTopic(parseScript(
      dir, "chars_xxx.top", "topic: ~chars()\nlanguage: xxx\nu:(ab cd) ok\n"));
  const std::string path = dir.file("chars_xxx.slm");
  EXPECT_EQ(model.generateSentences(QString::fromStdString(path), tree, -1), 1);
  // The blank between "ab" and "cd" is dropped in the written sentence.
  EXPECT_EQ(readLines(path), QStringList({"(u model:standard app: topic:chars lang:xxx line:3) abcd"}));
  DialogModel::removeCharacterLanguage("xxx");
}

TEST(DialogModel, UnwritableFileIsAnErrorAnsweredAsMinusOne) {
  rztest::TempDir dir;
  DialogModel model;
  boost::shared_ptr<RuleTree> tree = model.loadTopic(parseScript(dir, "greetings_enu.top", greetings));
  rztest::LogCapture log;
  // The "missing" directory is never created, so the file cannot be opened for writing.
  const std::string path = dir.file("missing/greetings_enu.slm");
  EXPECT_EQ(model.generateSentences(QString::fromStdString(path), tree, -1), -1);
  ASSERT_EQ(log.texts(ku::log::Level::Error).size(), 1u);
  EXPECT_NE(log.texts(ku::log::Level::Error)[0].find(path), std::string::npos);
  // On failure, the log carries no "saved to" success line.
  EXPECT_FALSE(log.contains("saved to"));
}

TEST(DialogModel, SecondTopicAnswersItsOwnTreeAndFile) {
  rztest::TempDir dir;
  DialogModel model;
  model.loadTopic(parseScript(dir, "greetings_enu.top", greetings));
  boost::shared_ptr<RuleTree> tree =
      model.loadTopic(parseScript(dir, "other_enu.top", "topic: ~other()\nlanguage: enu\nu:(bye) bye\n"));
  EXPECT_EQ(tree->getName(), "other");
  const std::string path = dir.file("other_enu.slm");
  EXPECT_EQ(model.generateSentences(QString::fromStdString(path), tree, -1), 1);
  // Both topics of the language remain loaded side by side.
  EXPECT_EQ(model.getTopics("enu").size(), 2);
}

TEST(DialogModel, CopiesShareTheirTopics) {
  rztest::TempDir dir;
  DialogModel model;
  model.loadTopic(parseScript(dir, "greetings_enu.top", greetings));
  DialogModel copy(model);
  copy.loadTopic(parseScript(dir, "other_enu.top", "topic: ~other()\nlanguage: enu\nu:(bye) bye\n"));
  // A topic loaded through the copy is visible through the original, because both hold the same
  // parts.
  EXPECT_EQ(model.getTopics("enu").size(), 2);
  EXPECT_EQ(copy.getTopics("enu").size(), 2);
  DialogModel assigned;
  assigned = copy;
  // Self-assignment must leave the topics intact.
  assigned = assigned;
  EXPECT_EQ(assigned.getTopics("enu").size(), 2);
  EXPECT_EQ(assigned.getElementManager(), model.getElementManager());
}

TEST(DialogModel, CompiledGroupsGoWithTheirLastOwner) {
  boost::weak_ptr<RZ::Dialog::DfaGroup> watch;
  {
    const boost::shared_ptr<RZ::Dialog::DataManager> noData;
    // A model core with no data manager and empty AnyObjects is enough to exercise the ownership
    // of compiled groups.
    DialogModelPrivate original(noData, ku::AnyObject(), ku::AnyObject());
    original.dfaGroups.insert("enu", DialogModelPrivate::ownGroup(new RZ::Dialog::DfaGroup()));
    watch = original.dfaGroups.value("enu");
    {
      DialogModelPrivate copy(original);
      // Copying shares the group pointer instead of building a new group.
      EXPECT_EQ(copy.dfaGroups.value("enu"), original.dfaGroups.value("enu"));
    }
    EXPECT_FALSE(watch.expired());
    DialogModelPrivate second(original);
    // Clearing the original drops only its own reference; the second copy still keeps the group
    // alive.
    original.clearCompiled();
    EXPECT_FALSE(watch.expired());
  }
  // Once every owner has left scope, the group is freed.
  EXPECT_TRUE(watch.expired());
}

TEST(DialogModel, ClearRenewsTheModelAndLaterTopicsLandInIt) {
  rztest::TempDir dir;
  DialogModel model;
  model.loadTopic(parseScript(dir, "greetings_enu.top", greetings));
  DialogModel before(model);
  // clear() builds new parts rather than emptying the shared ones, so the earlier copy keeps its
  // topic and its old element manager.
  model.clear();
  EXPECT_TRUE(model.getTopics("enu").isEmpty());
  EXPECT_NE(model.getElementManager(), before.getElementManager());
  boost::shared_ptr<RuleTree> tree =
      model.loadTopic(parseScript(dir, "other_enu.top", "topic: ~other()\nlanguage: enu\nu:(bye) bye\n"));
  EXPECT_EQ(model.getTree("enu", "other"), tree);
  EXPECT_EQ(model.getRules().size(), 1);
  EXPECT_EQ(before.getTopics("enu").size(), 1);
}

TEST(DialogModel, FailedLoadThrowsWithTheLineAndTheNextTopicLoads) {
  rztest::TempDir dir;
  DialogModel model;
  const QList<RZ::Dialog::Instruction> broken =
      parseScript(dir, "broken_enu.top", "topic: ~broken()\nlanguage: enu\n\nu:(~nowhere ok) ok\n");
  try {
    model.loadTopic(broken);
    ADD_FAILURE() << "no error";
  } catch (const RZ::Dialog::InstructionError& error) {
    EXPECT_EQ(error.getLine(), 4);
    EXPECT_NE(std::string(error.what()).find("Cannot find concept nowhere in language enu"), std::string::npos);
  }
  // After the thrown error, the same model still loads a topic and writes its five sentences.
  boost::shared_ptr<RuleTree> tree = model.loadTopic(parseScript(dir, "greetings_enu.top", greetings));
  const std::string path = dir.file("greetings_enu.slm");
  EXPECT_EQ(model.generateSentences(QString::fromStdString(path), tree, -1), 5);
}

TEST(DialogModel, ForwardsReachTheParts) {
  rztest::TempDir dir;
  DialogModel model;
  model.loadTopic(parseScript(dir, "greetings_enu.top", greetings));
  // The greetings concept is rule 0 and its trigger rule 1.
  EXPECT_EQ(model.getRuleIds(), std::vector<int>({0, 1}));
  ASSERT_NE(model.getConceptRule("hello", "enu"), nullptr);
  EXPECT_EQ(model.getConceptRule("hello", "enu")->getId(), 0);
  EXPECT_EQ(model.getConceptRule("absent", "enu"), nullptr);
  EXPECT_EQ(model.getCurrentTree()->getName(), "greetings");
  EXPECT_GT(model.getWordCount("morning", "enu"), 0);
  // The translation is checked in both directions: by key and back from the text.
  model.setTranslation("enu", "k", "text");
  EXPECT_EQ(model.translate("enu", "k"), "text");
  EXPECT_EQ(model.translateBack("enu", "text"), "k");
}

}  // namespace
