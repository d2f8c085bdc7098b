// The tester's jobs over small script folders written per test: loading in file order, the
// timing reports and their order, the self-matching check with its exact miss line, the tries of
// one input over kinds and modes, the word counts, the grammar file, the Markov jobs, a tester
// built from an existing model, and an RZError from loading reaching the caller.
#include "core/rules/Rule.h"
#include "core/rules/RuleTree.h"
#include "driver/ContentTester.h"
#include "parser/DialogParser.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "value/RZError.h"

#include <QDir>
#include <sys/stat.h>
#include <QFile>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using RZ::Dialog::ContentTester;
using RZ::Dialog::DialogModel;
using Lines = std::vector<std::string>;
using Scripts = std::vector<std::pair<std::string, std::string>>;

const char* const lexicon = "topic: ~lexicon()\nlanguage: frf\nconcept:(salut) [bonjour salut]\n";
const char* const music =
    "topic: ~musique()\nlanguage: frf\n"
    "u:(joue [musique chanson]) d'accord\n"
    "u:(donne moi la main) voilà\n";
// Uses the lexicon's concept.
const char* const greeting = "topic: ~accueil()\nlanguage: frf\nu:(~salut la musique) salut\n";
// Rules of the recover kind: never part of the self-matching check.
const char* const recover = "topic: ~secours()\nlanguage: frf\nrecover:\nu:(au secours) j'arrive\n";
// Probe words in a standard topic that does not accept the play phrase.
const char* const weather =
    "topic: ~meteo()\nlanguage: frf\n"
    "u:(donne moi la main) voilà\n"
    "u:(la météo) il fait beau\n";
const char* const broken = "topic: ~casse(\nlanguage: frf\n";

/// The texts of the info records of the category, in order.
Lines infoLines(const rztest::LogCapture& log, const std::string& category = "Dialog.ContentTester") {
  Lines lines;
  for (const ku::log::Record& record : log.records()) {
    if (record.level == ku::log::Level::Info && record.category == category) lines.push_back(record.text);
  }
  return lines;
}

/// The lines that start with `prefix`, in order.
Lines startingWith(const Lines& lines, const std::string& prefix) {
  Lines found;
  for (const std::string& line : lines) {
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  }
  return found;
}

/// Each line cut after its last ": " (the figure of a timing line goes) unless it is another line.
Lines untimed(const Lines& lines) {
  Lines cut;
  for (const std::string& line : lines) {
    const std::size_t colon = line.rfind(": ");
    const bool figure =
        colon != std::string::npos && line.find_first_not_of("0123456789/ms ", colon + 2) == std::string::npos;
    cut.push_back(figure ? line.substr(0, colon + 2) : line);
  }
  return cut;
}

/// A root folder of scripts, as the tester finds them, and a model loaded directly from scripts.
class Jobs : public ::testing::Test {
protected:
  /// The compilation job saves its model in the current folder: the test's own folder.
  void SetUp() override {
    previousFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(folder.path())));
  }
  void TearDown() override {
    RZ::Dialog::rootDirectories.clear();
    QDir::setCurrent(previousFolder);
  }

  /// Writes the scripts under a fresh root folder and makes it the only root.
  void useScripts(const Scripts& scripts) {
    for (const auto& script : scripts) folder.write("scripts/" + script.first, script.second);
    RZ::Dialog::rootDirectories = QStringList({QString::fromStdString(folder.file("scripts"))});
  }

  /// Loads the scripts in order into the model, switches every rule on and compiles.
  void loadModel(DialogModel& model, const Scripts& scripts) {
    RZ::Dialog::DialogParser parser;
    for (const auto& script : scripts) {
      QList<RZ::Dialog::Instruction> instructions;
      QList<RZ::Dialog::Error> errors;
      QStringList includes;
      ASSERT_TRUE(parser.parse(QString::fromStdString(folder.write("model/" + script.first, script.second)),
                               instructions, errors, includes));
      model.loadTopic(instructions)->activateAll();
    }
    model.compile();
  }

  /// A tester that loaded and compiled the scripts, its topics active.
  void prepare(ContentTester& tester, const Scripts& scripts) {
    useScripts(scripts);
    tester.testCompilationPerformances("frf");
  }

  rztest::TempDir folder;
  QString previousFolder;
};

TEST_F(Jobs, ExecuteLoadsInFileOrderAndSkipsAFileThatDoesNotParse) {
  useScripts({{"musique_frf.top", music}, {"lexicon_frf.top", lexicon}, {"casse_frf.top", broken}});
  const QString root = QString::fromStdString(folder.file("scripts"));
  ContentTester tester(false);
  rztest::LogCapture log;
  tester.execute("frf");
  EXPECT_EQ(infoLines(log, "Dialog"), Lines({"Load " + (root + "/lexicon_frf.top").toStdString(),
                                             "Load " + (root + "/casse_frf.top").toStdString(),
                                             "Load " + (root + "/musique_frf.top").toStdString()}));
  tester.testFastMatchingPerformances();
  EXPECT_EQ(untimed(startingWith(infoLines(log), "Matching ")),
            Lines({"Matching lexicon (1/2)", "Matching musique (2/2)", "Matching time: "}));
}

TEST_F(Jobs, ExecuteSkipsASpecialFileNamedLikeAScript) {
  useScripts({{"musique_frf.top", music}});
  const std::string fifo = folder.file("scripts/p_frf.top");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  ContentTester tester(false);
  rztest::LogCapture log;
  tester.execute("frf");  // reading the FIFO would wait for a writer forever
  EXPECT_EQ(infoLines(log, "Dialog"),
            Lines({"Load " + folder.file("scripts/musique_frf.top")}));
}

TEST_F(Jobs, CompilationTimesComeInOrderAndLeaveTheTopicsActive) {
  useScripts({{"lexicon_frf.top", lexicon}, {"musique_frf.top", music}});
  ContentTester tester(false);
  rztest::LogCapture log;
  tester.testCompilationPerformances("frf");
  EXPECT_EQ(untimed(infoLines(log)),
            Lines({"Root dir: " + folder.file("scripts"), "Execution time: ", "Compilation time: ", "Activation time: ",
                   "Deactivation time: ", "Reactivation time: "}));
  EXPECT_EQ(infoLines(log, "Dialog").size(), 2u);  // both scripts loaded
  tester.testWordFrequencies();                      // compiled: the topic's rule wins
  EXPECT_TRUE(log.contains("end match musique"));
}

TEST_F(Jobs, SelfMatchingCountsEachStandardRulesSentences) {
  ContentTester tester(false);
  prepare(tester, {{"lexicon_frf.top", lexicon},
                   {"accueil_frf.top", greeting},
                   {"musique_frf.top", music},
                   {"secours_frf.top", recover}});
  rztest::LogCapture log;
  tester.testFastMatchingPerformances();
  // "bonjour la musique", "salut la musique", "joue musique", "joue chanson", "donne moi la
  // main": the concept and the recover rule add none.
  EXPECT_EQ(untimed(infoLines(log)),
            Lines({"Matching lexicon (1/4)", "Matching accueil (2/4)", "Matching musique (3/4)",
                   "Matching secours (4/4)", "Correct Matching: ",
                   "Almost Correct Matching: ", "Incorrect Matching: ", "Multiple Matching: ", "Matching time: "}));
  EXPECT_EQ(startingWith(infoLines(log), "Correct Matching: "), Lines({"Correct Matching: 5/5"}));
  EXPECT_EQ(startingWith(infoLines(log), "Incorrect Matching: "), Lines({"Incorrect Matching: 0/5"}));
}

TEST_F(Jobs, SelfMatchingReportsASentenceAnotherRuleWins) {
  // The first rule waits for an event that is not raised: the second rule wins its sentence.
  const char* const shadowed =
      "topic: ~ombre()\nlanguage: frf\n"
      "u:(e:Robot/Vu bonjour robot) salut\n"
      "u:(bonjour [robot ami]) coucou\n";
  ContentTester tester(false);
  prepare(tester, {{"ombre_frf.top", shadowed}});
  rztest::LogCapture log;
  tester.testFastMatchingPerformances();
  const Lines lines = infoLines(log);
  EXPECT_EQ(startingWith(lines, "Correct Matching: "), Lines({"Correct Matching: 2/3"}));
  EXPECT_EQ(startingWith(lines, "Almost Correct Matching: "), Lines({"Almost Correct Matching: 0/3"}));
  EXPECT_EQ(startingWith(lines, "Incorrect Matching: "), Lines({"Incorrect Matching: 1/3"}));
  const std::string miss =
      "bonjour robot(correct: u model:standard app: topic:ombre lang:frf line:3 matched: u model:standard app: "
      "topic:ombre lang:frf line:4)";
  // The miss comes between the incorrect and the multiple counts.
  EXPECT_EQ(untimed(lines), Lines({"Matching ombre (1/1)", "Correct Matching: ", "Almost Correct Matching: ",
                                   "Incorrect Matching: ", miss, "Multiple Matching: ", "Matching time: "}));
}

TEST_F(Jobs, LoadingAndCompilingBeforeTheCompilationJobKeepsOneCopyOfEachTopic) {
  // The sequence the README gives: execute, compile, then the job, which loads and compiles again.
  useScripts({{"musique_frf.top", music}});
  ContentTester tester(false);
  tester.execute("frf");
  tester.compile();
  tester.testCompilationPerformances("frf");
  rztest::LogCapture log;
  tester.testFastMatchingPerformances();
  // "joue musique", "joue chanson", "donne moi la main", each won by its own rule.
  EXPECT_EQ(untimed(infoLines(log)),
            Lines({"Matching musique (1/1)", "Correct Matching: ", "Almost Correct Matching: ", "Incorrect Matching: ",
                   "Multiple Matching: ", "Matching time: "}));
  EXPECT_EQ(startingWith(infoLines(log), "Correct Matching: "), Lines({"Correct Matching: 3/3"}));
  EXPECT_EQ(startingWith(infoLines(log), "Multiple Matching: "), Lines({"Multiple Matching: 0/3"}));
}

TEST_F(Jobs, TiedRulesAreCorrectOrAlmostCorrectAndMultiple) {
  // Both rules accept the same sentence with the same score: the winner is drawn, and the loser
  // is still among the candidates.
  ContentTester tester(false);
  prepare(tester, {{"double_frf.top", "topic: ~double()\nlanguage: frf\nu:(salut robot) un\nu:(salut robot) deux\n"}});
  rztest::LogCapture log;
  tester.testFastMatchingPerformances();
  const Lines lines = infoLines(log);
  EXPECT_EQ(startingWith(lines, "Incorrect Matching: "), Lines({"Incorrect Matching: 0/2"}));
  EXPECT_EQ(startingWith(lines, "Multiple Matching: "), Lines({"Multiple Matching: 2/2"}));
  EXPECT_EQ(lines.size(), 6u);  // the topic, four counts and the time: no miss line
}

TEST_F(Jobs, ATesterWithoutTopicsCountsNothing) {
  ContentTester tester(DialogModel(), false);
  rztest::LogCapture log;
  tester.testFastMatchingPerformances();
  EXPECT_EQ(untimed(infoLines(log)),
            Lines({"Correct Matching: ", "Almost Correct Matching: ", "Incorrect Matching: ", "Multiple Matching: ",
                   "Matching time: "}));
  for (const char* count : {"Correct Matching: 0/0", "Almost Correct Matching: 0/0", "Incorrect Matching: 0/0",
                            "Multiple Matching: 0/0"})
    EXPECT_EQ(startingWith(infoLines(log), count).size(), 1u) << count;
}

TEST_F(Jobs, MatchingTriesKindsAndModesUntilOneAccepts) {
  ContentTester tester(false);
  prepare(tester, {{"musique_frf.top", music}});
  const struct {
    const char* input;
    Lines tries;
  } cases[] = {
      {"joue musique", {"Time for 0,0: "}},
      {"personne ne dit cela",
       {"Time for 0,0: ", "Time for 0,1: ", "Time for 0,2: ", "Time for 1,0: ", "Time for 1,1: ", "Time for 1,2: ",
        "Time for 2,0: ", "Time for 2,1: ", "Time for 2,2: ", "Time for 3,0: ", "Time for 3,1: ", "Time for 3,2: "}},
  };
  for (const auto& c : cases) {
    rztest::LogCapture log;
    tester.testMatching(c.input, "frf");
    Lines expected = c.tries;
    expected.push_back("Total Matching time: ");
    EXPECT_EQ(untimed(infoLines(log)), expected) << c.input;
  }
}

TEST_F(Jobs, WordCountsAndTheWinnerOfThePlayPhrase) {
  ContentTester tester(false);
  prepare(tester, {{"meteo_frf.top", weather}});
  rztest::LogCapture log;
  tester.testWordFrequencies();
  EXPECT_EQ(infoLines(log),
            Lines({"count est: 0", "count qu'est: 0", "count tu: 0", "count de: 0", "count la: 2", "count moi: 1",
                   "count donne: 1", "count main: 1", "count météo: 1", "count chocolat: 0",
                   "end match (no rule)"}));
}

TEST_F(Jobs, GrammarFileNamedAfterTheLanguage) {
  ContentTester tester(false);
  prepare(tester, {{"musique_frf.top", music}});
  const QString out = QString::fromStdString(folder.file("out/"));
  ASSERT_TRUE(QDir().mkpath(out));
  tester.generateBNF("enu", out);
  QFile grammar(out + "BNFenu.bnf");
  ASSERT_TRUE(grammar.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(grammar.readAll());
  EXPECT_TRUE(text.contains("!grammar \"BNF\";")) << text.toStdString();
  EXPECT_TRUE(text.contains("musique")) << text.toStdString();  // the loaded topic's words
}

// The folder the grammar file lies in is made when missing, as the run makes its output folder;
// the folder argument is a prefix, so without a final "/" the file lies in its parent.
TEST_F(Jobs, GrammarFolderIsMadeWhenMissing) {
  struct Case {
    const char* folder;  // the argument, below the test's folder
    const char* file;    // the grammar file written, below the test's folder
  };
  const Case cases[] = {{"new/deeper/", "new/deeper/BNFfrf.bnf"}, {"named/grammar-", "named/grammar-BNFfrf.bnf"}};
  ContentTester tester(false);
  prepare(tester, {{"musique_frf.top", music}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    EXPECT_TRUE(tester.generateBNF("frf", QString::fromStdString(folder.file(c.folder))));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(folder.file(c.file))));
  }
}

// A folder that cannot be made, or a file that cannot be written, is answered false and logged
// with its path; nothing is written.
TEST_F(Jobs, GrammarThatCannotBeWrittenIsAnsweredFalse) {
  folder.write("plain", "a file, not a folder");
  folder.write("taken/BNFfrf.bnf/inner", "x");  // the grammar's path is a folder
  struct Case {
    const char* folder;
    const char* named;  // what the error names
  };
  const Case cases[] = {{"plain/sub/", "plain/sub"}, {"plain/", "plain"}, {"taken/", "taken/BNFfrf.bnf"}};
  ContentTester tester(false);
  prepare(tester, {{"musique_frf.top", music}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    rztest::LogCapture log;
    EXPECT_FALSE(tester.generateBNF("frf", QString::fromStdString(folder.file(c.folder))));
    const std::vector<std::string> errors = log.texts(ku::log::Level::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(folder.file(c.named)), std::string::npos) << errors[0];
  }
  QFile plain(QString::fromStdString(folder.file("plain")));
  ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
  EXPECT_EQ(plain.readAll().toStdString(), "a file, not a folder");
}

TEST_F(Jobs, MarkovSentencesAfterTheGeneratorsLearn) {
  ContentTester tester(false);
  prepare(tester, {{"musique_frf.top", music}});
  rztest::LogCapture log;
  tester.initMarkovGenerator();
  EXPECT_EQ(untimed(infoLines(log)), Lines({"Time to init the generator: "}));
  const QString sentence = tester.generateMarkovSentences("frf", 2).join(' ');
  EXPECT_TRUE(sentence == "joue musique" || sentence == "joue chanson") << sentence.toStdString();
}

TEST_F(Jobs, ATesterOverAnExistingModelTakesItsFrenchTopicsOnly) {
  DialogModel existing;
  loadModel(existing, {{"lexicon_frf.top", lexicon},
                       {"musique_frf.top", music},
                       {"robot_enu.top", "topic: ~robot()\nlanguage: enu\nu:(hello robot) hi\n"}});
  rztest::LogCapture log;
  ContentTester tester(existing, false);
  tester.testCompilationPerformances("frf");
  tester.testFastMatchingPerformances();
  const Lines lines = infoLines(log);
  EXPECT_EQ(startingWith(lines, "Only the frf topics"),
            Lines({"Only the frf topics of the model are taken; those of enu are not"}));
  // Nothing loaded or compiled: the first two reports time nothing but the timer.
  EXPECT_EQ(untimed(Lines(lines.begin() + 1, lines.begin() + 3)), Lines({"Execution time: ", "Compilation time: "}));
  EXPECT_TRUE(infoLines(log, "Dialog").empty());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.file("testSerializationModel"))));
  EXPECT_EQ(untimed(startingWith(lines, "Matching ")),
            Lines({"Matching lexicon (1/2)", "Matching musique (2/2)", "Matching time: "}));
  EXPECT_EQ(startingWith(lines, "Correct Matching: "), Lines({"Correct Matching: 3/3"}));
}

/// Runs every job but the compilation one and answers what they report: the log lines of the
/// tester with their times cut, the grammar file and whether a Markov sentence came.
Lines reportsOfEveryJob(ContentTester& tester, const rztest::TempDir& folder, const std::string& name) {
  rztest::LogCapture log;
  tester.testFastMatchingPerformances();
  tester.testMatching("joue chanson", "frf");
  tester.testMatching("personne ne dit cela", "frf");
  tester.testWordFrequencies();
  const QString out = QString::fromStdString(folder.file(name + "/"));
  QDir().mkpath(out);
  tester.generateBNF("frf", out);
  tester.initMarkovGenerator();
  Lines reports;
  for (const std::string& line : infoLines(log)) {
    const bool timed = line.size() > 3 && line.compare(line.size() - 3, 3, " ms") == 0;
    reports.push_back(timed ? line.substr(0, line.rfind(": ") + 2) : line);
  }
  QFile grammar(out + "BNFfrf.bnf");
  reports.push_back(grammar.open(QIODevice::ReadOnly) ? grammar.readAll().toStdString() : "no grammar file");
  reports.push_back(tester.generateMarkovSentences("frf", 2).isEmpty() ? "no sentence" : "a sentence");
  return reports;
}

TEST_F(Jobs, EveryJobReportsTheSameOverTheModelItsCompilationSaved) {
  // The first rule waits for an event that is not raised, so the self-matching check has a miss.
  const char* const shadowed =
      "topic: ~ombre()\nlanguage: frf\n"
      "u:(e:Robot/Vu bonjour robot) salut\n"
      "u:(bonjour [robot ami]) coucou\n";
  useScripts({{"lexicon_frf.top", lexicon}, {"musique_frf.top", music}, {"ombre_frf.top", shadowed}});
  ContentTester fromScripts(false);
  fromScripts.testCompilationPerformances("frf");
  ASSERT_TRUE(QFile::exists("testSerializationModel"));  // in the current folder

  ContentTester fromFile(DialogModel("testSerializationModel"), false);
  rztest::LogCapture log;
  fromFile.testCompilationPerformances("frf");
  EXPECT_EQ(untimed(infoLines(log)), Lines({"Execution time: ", "Compilation time: ", "Activation time: ",
                                            "Deactivation time: ", "Reactivation time: "}));
  const Lines expected = reportsOfEveryJob(fromScripts, folder, "scripts");
  EXPECT_EQ(startingWith(expected, "Incorrect Matching: "), Lines({"Incorrect Matching: 1/6"}));
  EXPECT_EQ(startingWith(expected, "bonjour robot(correct: "),
            Lines({"bonjour robot(correct: u model:standard app: topic:ombre lang:frf line:3 matched: u "
                   "model:standard app: topic:ombre lang:frf line:4)"}));
  EXPECT_EQ(reportsOfEveryJob(fromFile, folder, "file"), expected);
}

TEST_F(Jobs, AModelThatCannotBeSavedIsReportedAndTheJobGoesOn) {
  useScripts({{"musique_frf.top", music}});
  ASSERT_TRUE(QDir().mkdir("testSerializationModel"));  // a folder where the file would go
  ContentTester tester(false);
  rztest::LogCapture log;
  tester.testCompilationPerformances("frf");
  const std::vector<std::string> errors = log.texts(ku::log::Level::Error);
  ASSERT_EQ(errors.size(), 1u);
  const std::string expected =
      "The compiled model was not saved: \tD-serialization::RZDialog\n\tCannot create the model file "
      "testSerializationModel: ";
  EXPECT_EQ(errors[0].rfind(expected, 0), 0u) << errors[0];
  EXPECT_EQ(startingWith(infoLines(log), "Reactivation time: ").size(), 1u);
  EXPECT_EQ(QDir().entryList(QDir::Files | QDir::Hidden), QStringList());  // nothing half-written
}

TEST_F(Jobs, AnErrorFromLoadingReachesTheCaller) {
  useScripts({{"inconnu_frf.top", "topic: ~inconnu()\nlanguage: frf\nu:(~absent) non\n"}});
  ContentTester tester(false);
  EXPECT_THROW(tester.execute("frf"), RZError);
}

}  // namespace
