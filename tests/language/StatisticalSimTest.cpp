// The statistical similarity model end to end on a small model folder written by each test:
// dictionary hello/world/rain, sense vectors (1,0), (0,1), (1,1), lambda 0.1, wm 0.5. The expected
// rows and scores were worked out by hand from the projection's formula. Also the folder choice
// and its fall-back, the refusals of broken model files, and the model file's reload rule.
#include "language/StatisticalSim.h"
#include "language/StatisticalSimPrivate.h"
#include "language/StatisticalSimArchive.h"
#include "value/ModelArchive.h"
#include "language/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <sstream>
#include <cmath>
#include <fstream>
#include <unistd.h>

namespace {

using RZ::Dialog::ScoredRules;
using RZ::Dialog::StatisticalSim;
using RZ::Dialog::StatisticalSimPrivate;
using Rules = std::map<int, std::vector<std::string>>;

// The vectors file's header gives the vector count and columns. The refusal cases show the first
// model number must equal the columns and the count must cover every dictionary word.
const char* const kModel = "2\n0.1\n0.5\n";
const char* const kVectors = "3 2\n1 0 \n0 1 \n1 1 \n";
const char* const kDictionary = "hello\nworld\nrain\n";
// Idf keyed by dictionary line: hello 1, world 2, rain 0.5.
const char* const kIdf = "0 1\n1 2\n2 0.5\n";
// The snapshot in write_index's four-line format: row 0 for rules 1 and 3, and row 1 for rule 2,
// whose projection of rain's sense vector (1,1) has equal components.
const char* const kIndex = "0\n1 3\nhello world\n0.25974 1.16883\n1\n2\nrain\n0.192308 0.192308\n";
// Rules 1 and 3 hold the same words in another order, so every build gives them one shared row.
const Rules kRules{{1, {"hello world"}}, {2, {"rain"}}, {3, {"world hello"}}};

using rztest::readFile;

/// A model folder <root>/enu/model/ and an empty data package, so no lemma table applies.
class ModelFolder : public testing::Test {
protected:
  // Each test starts from a complete, valid model folder, and a test that needs a broken one
  // overwrites single files afterwards.
  void SetUp() override { writeModel(kModel, kVectors, kDictionary, kIdf); }

  void writeModel(const std::string& model, const std::string& vectors, const std::string& dictionary,
                  const std::string& idf) {
    root.write("enu/model/model", model);
    root.write("enu/model/model.conf", vectors);
    root.write("enu/model/dictionary", dictionary);
    root.write("enu/model/idf", idf);
  }
  std::string modelFile(const std::string& name) const { return root.file("enu/model/" + name); }

  /// A model of `root` whose rows come from a full rebuild, every rule active.
  void rebuilt(StatisticalSim& sim) {
    // setModel must succeed before rebuildIndex, and rules are activated last because matching
    // ranks only active rules.
    ASSERT_TRUE(sim.setModel(root.path(), "enu"));
    ASSERT_TRUE(sim.rebuildIndex(kRules));
    sim.activateAllRules();
  }

  /// A model of `root` whose rows come from the snapshot kIndex, every rule active.
  void fromSnapshot(StatisticalSim& sim) {
    // The snapshot is written before setModel, and false asks for a plain read with no rebuild and
    // no write.
    root.write("enu/model/index", kIndex);
    ASSERT_TRUE(sim.setModel(root.path(), "enu"));
    ASSERT_TRUE(sim.loadDialogVectorsFromFile("index", kRules, false));
    sim.activateAllRules();
  }

  rztest::TempDir root;
  rztest::TempDir data;
  // Points the data-package lookup at the empty data folder, so no packaged model or lemma table
  // is found unless a test writes one.
  rztest::ScopedEnv dataPaths{"KU_DATA_PATHS", data.path()};
};

// Every successful match answers 1. The input is streamed so a failure names the case.
std::vector<ScoredRules> match(StatisticalSim& sim, const std::string& input) {
  std::vector<ScoredRules> results;
  EXPECT_EQ(sim.matchInput(input, results, "enu"), 1) << input;
  return results;
}

// A tolerance of 1e-5 fits expected scores given at six digits.
void expectScores(const std::vector<ScoredRules>& actual, const std::vector<ScoredRules>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(actual[i].first, expected[i].first, 1e-5) << "entry " << i;
    EXPECT_EQ(actual[i].second, expected[i].second) << "entry " << i;
  }
}

struct MatchCase {
  const char* input;
  std::vector<ScoredRules> expected;
};

// For "hello", rain's row scores 0.351123, above the shared row of rules 1 and 3 at -0.206463.
// "hello world" meets its own row exactly, at 1. An unknown word gives every rule 0 in one entry.
// Entries come highest score first.
const std::vector<MatchCase> kMatches{
    {"hello", {{0.351123, {2}}, {-0.206463, {1, 3}}}},
    {"hello world", {{1, {1, 3}}, {0.843661, {2}}}},
    {"xyz", {{0, {1, 2, 3}}}},
};

// The rebuild writes "newindex", and its six-digit rows must equal the hand-worked kIndex byte for
// byte.
TEST_F(ModelFolder, RebuildWritesTheRowsOfDistinctWordLists) {
  StatisticalSim sim;
  rebuilt(sim);
  EXPECT_EQ(readFile(modelFile("newindex")), kIndex);
  for (const MatchCase& c : kMatches)
    expectScores(match(sim, c.input), c.expected);
}

// Rows read back at six digits must score within 1e-5 of freshly computed ones.
TEST_F(ModelFolder, SnapshotRowsMatchLikeComputedOnes) {
  StatisticalSim sim;
  fromSnapshot(sim);
  for (const MatchCase& c : kMatches)
    expectScores(match(sim, c.input), c.expected);
}

TEST_F(ModelFolder, RulesWithEqualWordsAllGetTheRowOfTheirListFromTheSnapshot) {
  // The snapshot holds the list of rules 3 and 7 only; rule 5's list is missing from it.
  root.write("enu/model/index", "0\n3\nhello world\n0.25974 1.16883\n");
  rztest::LogCapture log;
  StatisticalSimPrivate sim;
  ASSERT_TRUE(sim.xSetModel(root.path(), "enu"));
  ASSERT_TRUE(sim.xLoadDialogVectorsFromFile("index", {{3, {"hello world"}}, {5, {"rain"}}, {7, {"world", "hello"}}},
                                             false));
  // Rule 7's two separate words and rule 3's single string both meet the snapshot list "hello
  // world", so they share row 0. Rule 5 has no row and no rebuild was asked.
  EXPECT_EQ(sim.fRuleRow, (RZ::Dialog::RowMap{{3, 0}, {7, 0}}));
  EXPECT_EQ(sim.fIndex.size(), 1u);
  for (const char* line : {"Total new rules IDs: 3", "known rules: 1", "unique unknown rules: 1", "ignored rule: 1"})
    EXPECT_TRUE(log.contains(line)) << line;
  sim.xActivateAllRules();
  // Activating all rules takes only the rules that have a row.
  EXPECT_EQ(sim.xActiveRules(), (std::set<int>{3, 7}));
  std::vector<ScoredRules> results;
  ASSERT_EQ(sim.xMatchInput("world", results), 1);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].second, (std::vector<int>{3, 7}));
}

TEST_F(ModelFolder, RebuildFromASnapshotComputesOnlyTheMissingRowsAndWritesIndex) {
  root.write("enu/model/index", "0\n3\nhello world\n9 9\n");
  StatisticalSim sim;
  ASSERT_TRUE(sim.setModel(root.path(), "enu"));
  ASSERT_TRUE(sim.loadDialogVectorsFromFile("index", {{3, {"hello world"}}, {5, {"rain"}}, {7, {"world hello"}}},
                                            "enu", true));
  // The snapshot's row "9 9" is kept as read and not recomputed. Only rain's row is computed, at
  // 0.192308 each, and the merged result is written to "index" itself.
  EXPECT_EQ(readFile(modelFile("index")), "0\n3 7\nhello world\n9 9\n1\n5\nrain\n0.192308 0.192308\n");
}

// Rule 1's row has three values against dimension 2 and is dropped. Rule 2's row (1,1) becomes row
// 0. The blank line where a row number belongs ends the read, so rule 3 is never loaded.
TEST_F(ModelFolder, ASnapshotStopsAtTheFirstRecordWithoutRowNumberAndDropsRowsOfTheWrongLength) {
  root.write("enu/model/index", "0\n1\nhello world\n1 2 3\n1\n2\nrain\n1 1\n\n3\nhello\n1 0\n");
  StatisticalSimPrivate sim;
  ASSERT_TRUE(sim.xSetModel(root.path(), "enu"));
  ASSERT_TRUE(sim.xLoadDialogVectorsFromFile("index", {{1, {"hello world"}}, {2, {"rain"}}, {3, {"hello"}}}, false));
  EXPECT_EQ(sim.fRuleRow, (RZ::Dialog::RowMap{{2, 0}}));
  EXPECT_EQ(sim.fIndex, (RZ::Dialog::Vectors{{1, 1}}));
  sim.xActivateAllRules();
  std::vector<ScoredRules> results;
  EXPECT_EQ(sim.xMatchInput("hello world", results), 1);
  EXPECT_EQ(results.size(), 1u);
}

TEST_F(ModelFolder, ResultsHoldAtMostOneEntryMoreThanTheLimit) {
  StatisticalSimPrivate sim;
  ASSERT_TRUE(sim.xSetModel(root.path(), "enu"));
  ASSERT_TRUE(sim.xRebuildIndex(kRules));
  // The 25 rows lie on the unit circle at 0.1-radian steps, each with its own rule, so their
  // scores against one input differ.
  sim.fIndex.clear();
  for (int id = 0; id < 25; ++id) {
    sim.fIndex.push_back({std::cos(id * 0.1), std::sin(id * 0.1)});
    sim.fRuleRow[id] = id;
    sim.fActive_rules.insert(id);
  }
  // The entry that is already present must survive, so matchInput appends rather than clears.
  std::vector<ScoredRules> results{{9, {99}}};
  ASSERT_EQ(sim.xMatchInput("hello", results), 1);
  // 22 entries are the kept one plus 21 new ones, that is fMaxResults 20 plus one. From index 1
  // on, scores fall strictly.
  ASSERT_EQ(results.size(), 22u);
  EXPECT_EQ(results[0], (ScoredRules{9, {99}}));
  for (std::size_t i = 2; i < results.size(); ++i)
    EXPECT_GT(results[i - 1].first, results[i].first);
  EXPECT_EQ(sim.fMaxResults, 20);
  // An "enu" model holds 20 results, while a state built for "frf" holds 10.
  EXPECT_EQ(StatisticalSimPrivate("frf").fMaxResults, 10);
}

TEST_F(ModelFolder, DeactivatedRulesAreNotRanked) {
  StatisticalSim sim;
  rebuilt(sim);
  // Rule 8 is not a rule, and deactivating it is harmless. Rule 3 then stands alone in its row's
  // entry until rule 1 comes back.
  sim.deactivateRules({1, 8});
  expectScores(match(sim, "hello"), {{0.351123, {2}}, {-0.206463, {3}}});
  sim.activateRules({1});
  expectScores(match(sim, "hello"), {{0.351123, {2}}, {-0.206463, {1, 3}}});
}

TEST_F(ModelFolder, AnEmptyDictionaryAnswersMinusOneWithTheStateLine) {
  root.write("enu/model/dictionary", "");
  rztest::LogCapture log;
  StatisticalSim sim;
  // The results of setModel and rebuildIndex are ignored, because only matching's answer and the
  // error line matter here.
  sim.setModel(root.path(), "enu");
  sim.rebuildIndex(kRules);
  sim.activateRules({1, 2, 3});
  std::vector<ScoredRules> results;
  EXPECT_EQ(sim.matchInput("hello", results, "enu"), -1);
  EXPECT_TRUE(results.empty());
  // The line joins the vocabulary size, dimension and active count with no separators, and the
  // check compares it exactly.
  EXPECT_EQ(log.texts(ku::log::Level::Error).back(), "fVocab.size() 0fModel.dim 2fActive_rules.size() 3");
}

TEST_F(ModelFolder, MatchingBeforeAnyRuleVectorsAnswersMinusOneAndEmptySpecificities) {
  StatisticalSim sim;
  ASSERT_TRUE(sim.setModel(root.path(), "enu"));
  sim.activateRules({1});
  std::vector<ScoredRules> results;
  // No rule vectors were loaded, so matching refuses even with an active rule.
  EXPECT_EQ(sim.matchInput("hello", results, "enu"), -1);
  EXPECT_TRUE(sim.specificities("hello").empty());
}

// One way to break the model files: model text, vectors text and dictionary text.
struct BrokenModelFiles {
  const char* name;
  std::string model;
  const char* vectors;  // nullptr: no ".conf" file
  std::string dictionary = kDictionary;
};

// Makes gtest print the case name instead of the struct's bytes.
void PrintTo(const BrokenModelFiles& c, std::ostream* out) { *out << c.name; }

/// One sense vector of 3,000 ones: a 6 KB file that would make every projection a 3000 x 3000 solve.
std::string tallColumn() {
  // The header declares one vector of 3000 columns. Paired with the one-word dictionary "hello",
  // the dimension 3000 exceeds the vocabulary, and setModel must refuse it.
  std::string text = "1 3000\n";
  for (int row = 0; row < 3000; ++row)
    text += "1 ";
  return text;
}
// Built once at static initialisation, so the c_str() pointer held by the parameter stays valid
// for the whole run.
const std::string kTallColumn = tallColumn();

class BrokenModelFolder : public ModelFolder, public testing::WithParamInterface<BrokenModelFiles> {};

TEST_P(BrokenModelFolder, SetModelSaysSoAndMatchingAnswersMinusOne) {
  // A case without a vectors file first writes an empty one and then removes it.
  writeModel(GetParam().model, GetParam().vectors ? GetParam().vectors : "", GetParam().dictionary, kIdf);
  if (!GetParam().vectors)
    QFile::remove(QString::fromStdString(modelFile("model.conf")));
  // A valid snapshot is present, so the later -1 comes from the refused model and not from missing
  // rows.
  root.write("enu/model/index", kIndex);
  rztest::LogCapture log;
  StatisticalSim sim;
  EXPECT_FALSE(sim.setModel(root.path(), "enu"));
  // The refusal names the file at fault: the model file or its vectors beside it.
  const std::vector<std::string> errors = log.texts(ku::log::Level::Error);
  EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& text) {
    return text.find(modelFile("model")) != std::string::npos;
  })) << testing::PrintToString(errors);
  // The load and activation after a refusal may fail or succeed, but matching must still answer -1
  // with no results.
  sim.loadDialogVectorsFromFile("index", kRules, false);
  sim.activateRules({1, 2, 3});
  std::vector<ScoredRules> results;
  EXPECT_EQ(sim.matchInput("hello", results, "enu"), -1);
  EXPECT_TRUE(results.empty());
}

// "no_model_file" leaves the model file empty. "vector_columns_beyond_the_file" claims 2147483647
// columns with no values behind them.
INSTANTIATE_TEST_SUITE_P(Refusals, BrokenModelFolder, testing::Values(
    BrokenModelFiles{"no_conf_file", kModel, nullptr},
    BrokenModelFiles{"rows_differ_from_dim", "3\n0.1\n0.5\n", kVectors},
    BrokenModelFiles{"fewer_vectors_than_words", kModel, "2 2\n1 0 \n0 1 \n"},
    BrokenModelFiles{"no_model_file", "", kVectors},
    // Sizes the files do not justify: a dim x dim scatter far beyond the vectors, a dimension
    // above the vocabulary, a header whose column loop outlasts the file.
    BrokenModelFiles{"dimension_beyond_any_model", "100000 0.1 0.5", "0 100000", ""},
    BrokenModelFiles{"dimension_beyond_the_vocabulary", "3000 0.1 0.5", kTallColumn.c_str(), "hello\n"},
    BrokenModelFiles{"vector_columns_beyond_the_file", kModel, "2147483647 0"}),
    [](const testing::TestParamInfo<BrokenModelFiles>& info) { return std::string(info.param.name); });

TEST_F(ModelFolder, ADictionaryRepeatingAWordStaysWithinTheMatrix) {
  writeModel(kModel, "4 2\n1 0 \n0 1 \n1 1 \n0 1 \n", "hello\nworld\nhello\nrain\n", "0 1\n1 2\n2 1\n3 0.5\n");
  StatisticalSim sim;
  ASSERT_TRUE(sim.setModel(root.path(), "enu"));
  ASSERT_TRUE(sim.rebuildIndex(kRules));
  sim.activateAllRules();
  std::set<int> ranked;
  for (const ScoredRules& entry : match(sim, "hello rain")) {
    EXPECT_TRUE(std::isfinite(entry.first));
    ranked.insert(entry.second.begin(), entry.second.end());
  }
  // All three rules must rank with finite scores for "hello rain".
  EXPECT_EQ(ranked, (std::set<int>{1, 2, 3}));
}

TEST_F(ModelFolder, ASingularSystemScoresZeroInsteadOfNaN) {
  // A lambda of 0 and every sense vector equal to (1,0) make the projection's system singular.
  writeModel("2\n0\n1\n", "3 2\n1 0 \n1 0 \n1 0 \n", kDictionary, kIdf);
  StatisticalSim sim;
  ASSERT_TRUE(sim.setModel(root.path(), "enu"));
  ASSERT_TRUE(sim.rebuildIndex(kRules));
  sim.activateAllRules();
  const std::vector<ScoredRules> results = match(sim, "hello");
  ASSERT_EQ(results.size(), 1u);
  // Instead of NaN, every rule scores 0 in one entry.
  EXPECT_EQ(results[0], (ScoredRules{0, {1, 2, 3}}));
}

// Maps the name of each regular file in a folder to its content, for byte-wise before-and-after
// checks. Subfolders are not listed.
std::map<std::string, std::string> folderContents(const std::string& folder) {
  std::map<std::string, std::string> contents;
  for (const QString& name : QDir(QString::fromStdString(folder)).entryList(QDir::Files))
    contents[name.toStdString()] = readFile(folder + "/" + name.toStdString());
  return contents;
}

struct HugeValueCase {
  const char* name;
  const char* idf;
  const char* index;  // nullptr: the rows come from a full rebuild
  std::map<int, double> expected;  // rule id -> score
};

void PrintTo(const HugeValueCase& c, std::ostream* out) { *out << c.name; }

class HugeValues : public ModelFolder, public testing::WithParamInterface<HugeValueCase> {};

TEST_P(HugeValues, StillScoreEveryRuleWithAFiniteNumber) {
  // The idf file is replaced before setModel reads it.
  root.write("enu/model/idf", GetParam().idf);
  StatisticalSim sim;
  ASSERT_TRUE(sim.setModel(root.path(), "enu"));
  if (GetParam().index) {
    root.write("enu/model/index", GetParam().index);
    ASSERT_TRUE(sim.loadDialogVectorsFromFile("index", kRules, false));
  } else {
    ASSERT_TRUE(sim.rebuildIndex(kRules));
  }
  sim.activateAllRules();
  std::map<int, double> scores;
  // Flattens the entries into rule id → score for lookup by rule.
  for (const ScoredRules& entry : match(sim, "hello world"))
    for (int id : entry.second)
      scores[id] = entry.first;
  ASSERT_EQ(scores.size(), GetParam().expected.size());
  for (const auto& wanted : GetParam().expected)
    EXPECT_NEAR(scores[wanted.first], wanted.second, 1e-5) << "rule " << wanted.first;
}

// In the first case, rain's row (1,1) against (1.6,-0.5) gives 1.1 / (√2.81 × √2) ≈ 0.464007. In
// the second, every row points along (1,1) and so scores like rain's row in kMatches, 0.843661.
INSTANTIATE_TEST_SUITE_P(Ranking, HugeValues, testing::Values(
    // "hello" outweighs "world" by 1e300: the input's vector is (1.6, -0.5) (the inverse of its
    // system's matrix [1.6 0.5; 0.5 1.6] times (1, 0)), as is the row of rules 1 and 3; rain's is (1, 1).
    HugeValueCase{"idf_of_1e300", "0 1e300\n1 2\n2 0.5\n", nullptr, {{1, 1}, {2, 0.464007}, {3, 1}}},
    // Both rows point along (1, 1), one of them with squares beyond the double range.
    HugeValueCase{"snapshot_row_of_1_7e308", kIdf, "0\n1 3\nhello world\n1.7e308 1.7e308\n1\n2\nrain\n0.192308 0.192308\n",
                  {{1, 0.843661}, {2, 0.843661}, {3, 0.843661}}}),
    [](const testing::TestParamInfo<HugeValueCase>& info) { return std::string(info.param.name); });

TEST_F(ModelFolder, WithoutAWordSenseModelRebuildsAnswerFalseAndWriteNothing) {
  root.write("enu/model/index", kIndex);
  // Without model.conf no sense vectors exist, so setModel fails and both rebuild paths must
  // refuse before writing "newindex" or "index".
  QFile::remove(QString::fromStdString(modelFile("model.conf")));
  const auto before = folderContents(root.file("enu/model"));
  StatisticalSim sim;
  EXPECT_FALSE(sim.setModel(root.path(), "enu"));
  EXPECT_FALSE(sim.rebuildIndex(kRules));
  EXPECT_FALSE(sim.loadDialogVectorsFromFile("index", kRules, true));
  EXPECT_EQ(folderContents(root.file("enu/model")), before);
}

/// A dictionary that gives the rules no word: a rebuild would replace good rows by none at all.
struct WordlessDictionary {
  const char* name;
  void (*make)(const std::string& path);  // turns the dictionary at `path` into this state
};

void PrintTo(const WordlessDictionary& c, std::ostream* out) { *out << c.name; }

class WordlessDictionaryFolder : public ModelFolder, public testing::WithParamInterface<WordlessDictionary> {};

TEST_P(WordlessDictionaryFolder, RebuildsAnswerFalseAndLeaveTheSnapshotByteForByte) {
  // Root reads a file without read permission, so that one case would not refuse and is skipped.
  if (GetParam().make == nullptr && geteuid() == 0)
    GTEST_SKIP() << "running as root, which reads a file without read permission; the folder row covers the "
                    "unreadable dictionary";
  root.write("enu/model/index", kIndex);
  if (GetParam().make)
    GetParam().make(modelFile("dictionary"));
  else
    QFile::setPermissions(QString::fromStdString(modelFile("dictionary")), QFileDevice::Permissions());
  const auto before = folderContents(root.file("enu/model"));
  rztest::LogCapture log;
  StatisticalSim sim;
  sim.setModel(root.path(), "enu");
  // Both rebuild paths refuse, and each logs "the index is not rebuilt" once, so the count is 2.
  EXPECT_FALSE(sim.loadDialogVectorsFromFile("index", kRules, true));
  EXPECT_FALSE(sim.rebuildIndex(kRules));
  EXPECT_EQ(readFile(modelFile("index")), kIndex);
  EXPECT_EQ(folderContents(root.file("enu/model")), before);
  const std::vector<std::string> errors = log.texts(ku::log::Level::Error);
  EXPECT_EQ(std::count_if(errors.begin(), errors.end(), [](const std::string& text) {
              return text.find("the index is not rebuilt") != std::string::npos;
            }), 2) << testing::PrintToString(errors);
}

INSTANTIATE_TEST_SUITE_P(Refusals, WordlessDictionaryFolder, testing::Values(
    WordlessDictionary{"empty", [](const std::string& path) { std::ofstream(path, std::ios::trunc); }},
    WordlessDictionary{"absent", [](const std::string& path) { QFile::remove(QString::fromStdString(path)); }},
    // Unreadable whoever runs the test: opening a folder as a file reads nothing.
    WordlessDictionary{"a_folder", [](const std::string& path) {
      QFile::remove(QString::fromStdString(path));
      QDir().mkpath(QString::fromStdString(path));
    }},
    WordlessDictionary{"without_read_permission", nullptr},
    WordlessDictionary{"words_of_no_rule", [](const std::string& path) { std::ofstream(path) << "foo\nbar\nbaz\n"; }}),
    [](const testing::TestParamInfo<WordlessDictionary>& info) { return std::string(info.param.name); });

/// What a model answers to "hello world" after some calls.
struct Outcome {
  bool loaded;
  int answer;
  std::vector<ScoredRules> results;
};

/// Calls that follow the choice of a model folder.
struct CallsAfterSwitch {
  const char* name;
  const char* index;  // the snapshot of the new folder; nullptr: none
  bool (*load)(StatisticalSim& sim);
  int answer;           // what both models answer to "hello world"
  std::size_t entries;  // in how many entries
};

void PrintTo(const CallsAfterSwitch& c, std::ostream* out) { *out << c.name; }

/// A model of three dimensions beside the two-dimensional one of ModelFolder: identity vectors for
/// the dictionary rain/hello/world.
class ModelSwitch : public ModelFolder, public testing::WithParamInterface<CallsAfterSwitch> {
protected:
  /// Lays the three-dimensional folder out anew, chooses it and makes the calls of the case.
  Outcome afterSwitch(StatisticalSim& sim) {
    const QString folder = QString::fromStdString(other.file("enu/model"));
    // The folder is removed and laid out again, so both models in a test see identical files,
    // including whether a snapshot exists.
    QDir(folder).removeRecursively();
    other.write("enu/model/model", "3\n0.1\n0.5\n");
    other.write("enu/model/model.conf", "3 3\n1 0 0\n0 1 0\n0 0 1\n");
    other.write("enu/model/dictionary", "rain\nhello\nworld\n");
    if (GetParam().index)
      other.write("enu/model/index", GetParam().index);
    Outcome outcome{false, 0, {}};
    // The switch itself must succeed, and only the calls after it differ.
    EXPECT_TRUE(sim.setModel(other.path(), "enu"));
    if (GetParam().load)
      outcome.loaded = GetParam().load(sim);
    sim.activateRules({1, 2, 3});
    outcome.answer = sim.matchInput("hello world", outcome.results, "enu");
    return outcome;
  }

  rztest::TempDir other;
};

TEST_P(ModelSwitch, AModelThatHeldRowsOfAnotherDimensionAnswersAsANewOne) {
  StatisticalSim switched;
  // Loads two-dimensional rows before switching to the three-dimensional folder.
  fromSnapshot(switched);
  expectScores(match(switched, "hello world"), kMatches[1].expected);
  const Outcome after = afterSwitch(switched);
  StatisticalSim fresh;
  const Outcome expected = afterSwitch(fresh);
  // Exact equality, not a tolerance: the switched model must give the same results, bit for bit,
  // as one that never held the old rows.
  EXPECT_EQ(after.loaded, expected.loaded);
  EXPECT_EQ(after.answer, expected.answer);
  EXPECT_EQ(after.results, expected.results);
  EXPECT_EQ(expected.answer, GetParam().answer);
  EXPECT_EQ(expected.results.size(), GetParam().entries);
}

// kIndex's rows have two values against dimension 3 and are dropped. A rebuild from that snapshot
// computes all rows anew.
INSTANTIATE_TEST_SUITE_P(Calls, ModelSwitch, testing::Values(
    // No normaliser yet: matching answers -1.
    CallsAfterSwitch{"no_rows_loaded", nullptr, nullptr, -1, 0},
    // A failed load leaves no normaliser either.
    CallsAfterSwitch{"no_snapshot", nullptr,
                     [](StatisticalSim& sim) { return sim.loadDialogVectorsFromFile("index", kRules, false); }, -1, 0},
    CallsAfterSwitch{"no_snapshot_to_rebuild_from", nullptr,
                     [](StatisticalSim& sim) { return sim.loadDialogVectorsFromFile("index", kRules, true); }, -1, 0},
    // No row for any rule: an empty ranking.
    CallsAfterSwitch{"snapshot_of_the_old_dimension", kIndex,
                     [](StatisticalSim& sim) { return sim.loadDialogVectorsFromFile("index", kRules, false); }, 1, 0},
    // Rows of three components: rules 1 and 3 share one, rule 2 has the other.
    CallsAfterSwitch{"rebuild_from_a_snapshot_of_the_old_dimension", kIndex,
                     [](StatisticalSim& sim) { return sim.loadDialogVectorsFromFile("index", kRules, true); }, 1, 2},
    CallsAfterSwitch{"full_rebuild", nullptr, [](StatisticalSim& sim) { return sim.rebuildIndex(kRules); }, 1, 2}),
    [](const testing::TestParamInfo<CallsAfterSwitch>& info) { return std::string(info.param.name); });

TEST_F(ModelFolder, ReloadingTheModelFilesDropsTheRowsBuiltFromTheirEarlierContent) {
  StatisticalSim sim;
  rebuilt(sim);
  // The reordered dictionary gives every index another word, which invalidates the rows built from
  // the old one.
  root.write("enu/model/dictionary", "rain\nhello\nworld\n");
  EXPECT_TRUE(sim.loadModel());
  std::vector<ScoredRules> results;
  // After loadModel rereads the files, the old rows are gone, so matching refuses until rows are
  // loaded again.
  EXPECT_EQ(sim.matchInput("hello world", results, "enu"), -1);
  EXPECT_TRUE(results.empty());
}

TEST_F(ModelFolder, AfterAFailedFolderChoiceARebuildWritesNothingWhereItRuns) {
  rztest::TempDir work;
  const QString previous = QDir::currentPath();
  // Makes the working directory an empty folder, so any file written under a relative path would
  // appear there.
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(work.path())));
  StatisticalSim sim;
  EXPECT_FALSE(sim.setModel("/nonexistent-folder", "enu"));
  EXPECT_FALSE(sim.rebuildIndex(kRules));
  EXPECT_FALSE(sim.loadDialogVectorsFromFile("index", kRules, true));
  // The working directory is restored before the check, so later tests run where they started.
  QDir::setCurrent(previous);
  EXPECT_TRUE(folderContents(work.path()).empty());
}

TEST_F(ModelFolder, RebuildsAnswerFalseWhenTheSnapshotCannotBeWritten) {
  // A folder named "newindex" blocks the full rebuild's write.
  QDir().mkpath(QString::fromStdString(modelFile("newindex")));
  StatisticalSim sim;
  ASSERT_TRUE(sim.setModel(root.path(), "enu"));
  EXPECT_FALSE(sim.rebuildIndex(kRules));
  root.write("enu/model/old", kIndex);
  // A folder named "index" blocks the write of a rebuild from a snapshot, which targets "index"
  // whatever the source name.
  QDir().mkpath(QString::fromStdString(modelFile("index")));
  EXPECT_FALSE(sim.loadDialogVectorsFromFile("old", kRules, true));
}

/// A load of rule vectors that fails in a good model folder, and what it finds there.
struct FailedLoad {
  const char* name;
  void (*prepare)(const rztest::TempDir& root);  // lays the folder out after the earlier load
  bool (*load)(StatisticalSimPrivate& sim);
};

void PrintTo(const FailedLoad& c, std::ostream* out) { *out << c.name; }

class FailedVectorLoad : public ModelFolder, public testing::WithParamInterface<FailedLoad> {};

// Whether or not rows were loaded before, a failed load leaves no normaliser, row or rule word
// behind: the model answers as one that never had rule vectors.
TEST_P(FailedVectorLoad, LeavesAModelWithoutRuleVectorsThatAnswersMinusOne) {
  for (const bool rowsBefore : {false, true}) {
    SCOPED_TRACE(rowsBefore ? "rows loaded before" : "no rows before");
    // Removes a folder that indexAsFolder may have left at "index" in the previous round, so a
    // plain file can be written there again.
    QDir(QString::fromStdString(modelFile("index"))).removeRecursively();
    root.write("enu/model/index", kIndex);
    StatisticalSimPrivate sim;
    ASSERT_TRUE(sim.xSetModel(root.path(), "enu"));
    if (rowsBefore) {
      ASSERT_TRUE(sim.xLoadDialogVectorsFromFile("index", kRules, false));
    }
    GetParam().prepare(root);
    EXPECT_FALSE(GetParam().load(sim));
    sim.xActivateRules({1, 2, 3});
    std::vector<ScoredRules> results;
    EXPECT_EQ(sim.xMatchInput("hello world", results), -1);
    EXPECT_TRUE(results.empty());
    // No normaliser remains, and with it every row and word table is gone, just as in a model that
    // never loaded rule vectors.
    EXPECT_EQ(sim.fStemmer, nullptr);
    EXPECT_TRUE(sim.fIndex.empty());
    EXPECT_TRUE(sim.fRuleRow.empty());
    EXPECT_TRUE(sim.fRuleWords.empty());
    EXPECT_TRUE(sim.fRuleVocab.empty());
    EXPECT_TRUE(sim.xSpecificities("hello").empty());
  }
}

// "xyz" is in no dictionary, so a rebuild finds no rule word and refuses.
const Rules kWordlessRules{{1, {"xyz"}}};

// Leaves the folder as SetUp and the loop laid it out.
void asLaidOut(const rztest::TempDir&) {}

/// The snapshot "index" becomes a folder, so no snapshot can be written in its place.
void indexAsFolder(const rztest::TempDir& root) {
  // Keeps a readable copy of the snapshot under "old". Then "index" and "newindex" become folders,
  // so both rebuild paths fail only at writing.
  root.write("enu/model/old", kIndex);
  QFile::remove(QString::fromStdString(root.file("enu/model/index")));
  QDir().mkpath(QString::fromStdString(root.file("enu/model/index")));
  QDir().mkpath(QString::fromStdString(root.file("enu/model/newindex")));
}

INSTANTIATE_TEST_SUITE_P(Refusals, FailedVectorLoad, testing::Values(
    FailedLoad{"missing_snapshot", asLaidOut,
               [](StatisticalSimPrivate& sim) { return sim.xLoadDialogVectorsFromFile("nothing", kRules, false); }},
    FailedLoad{"missing_snapshot_to_rebuild_from", asLaidOut,
               [](StatisticalSimPrivate& sim) { return sim.xLoadDialogVectorsFromFile("nothing", kRules, true); }},
    FailedLoad{"rebuild_refused_without_rule_words", asLaidOut,
               [](StatisticalSimPrivate& sim) { return sim.xLoadDialogVectorsFromFile("index", kWordlessRules, true); }},
    FailedLoad{"rebuild_that_cannot_write_its_snapshot", indexAsFolder,
               [](StatisticalSimPrivate& sim) { return sim.xLoadDialogVectorsFromFile("old", kRules, true); }},
    FailedLoad{"full_rebuild_refused_without_rule_words", asLaidOut,
               [](StatisticalSimPrivate& sim) { return sim.xRebuildIndex(kWordlessRules); }},
    FailedLoad{"full_rebuild_that_cannot_write_its_snapshot", indexAsFolder,
               [](StatisticalSimPrivate& sim) { return sim.xRebuildIndex(kRules); }}),
    [](const testing::TestParamInfo<FailedLoad>& info) { return std::string(info.param.name); });

TEST_F(ModelFolder, LoadingAndMatchingOnlyReadTheModelFolder) {
  root.write("enu/model/index", kIndex);
  // Loading, matching and specificities must leave every file unchanged and add none.
  const auto before = folderContents(root.file("enu/model"));
  StatisticalSim sim;
  ASSERT_TRUE(sim.setModel(root.path(), "enu"));
  ASSERT_TRUE(sim.loadDialogVectorsFromFile("index", kRules, false));
  sim.activateAllRules();
  match(sim, "hello");
  sim.specificities("hello");
  EXPECT_EQ(folderContents(root.file("enu/model")), before);
}

TEST_F(ModelFolder, ALanguageCodeOutsideTheSupportedOnesNeverReachesAPath) {
  root.write("sub/x", "");
  rztest::LogCapture log;
  StatisticalSimPrivate sim;
  // Path parts, a code outside the list, an empty code and a trailing slash are all refused before
  // any path is built, so fBasePath and fLanguage stay empty.
  for (const char* code : {"../enu", "deu", "", "enu/", "enu/../enu"})
    EXPECT_FALSE(sim.xSetModel(root.file("sub"), code)) << code;
  EXPECT_EQ(sim.fBasePath, "");
  EXPECT_EQ(sim.fLanguage, "");
  EXPECT_TRUE(log.contains("SetModel(): Unsupported language: ../enu"));
  // The supported codes, in this exact order.
  EXPECT_EQ(StatisticalSim::supportedLanguages(), (std::vector<std::string>{"frf", "enu", "jpj"}));
}

TEST_F(ModelFolder, AFolderWithoutTheLanguageFallsBackToTheDataPackage) {
  const std::string packaged = data.file("dialog/statisticalsim/data/enu/");
  for (const char* name : {"model", "model.conf", "dictionary", "idf"})
    data.write(std::string("dialog/statisticalsim/data/enu/model/") + name, readFile(modelFile(name)));
  rztest::LogCapture log;
  StatisticalSimPrivate sim;
  // With base "" the folder "/enu/" does not exist, so the model comes from the data package and
  // all four file paths are derived from it.
  ASSERT_TRUE(sim.xSetModel("", "enu"));
  EXPECT_EQ(sim.fBasePath, packaged);
  EXPECT_EQ(sim.fModelFile, packaged + "model/model");
  EXPECT_EQ(sim.fIdfFile, packaged + "model/idf");
  EXPECT_EQ(sim.fVocabFile, packaged + "model/dictionary");
  EXPECT_TRUE(log.contains("SetModel(): /enu/ not found  using default model " + packaged));
  EXPECT_EQ(sim.fModel.dim, 2);
}

TEST_F(ModelFolder, NoFolderAtAllKeepsThePathsAndSaysSo) {
  rztest::LogCapture log;
  StatisticalSimPrivate sim;
  EXPECT_FALSE(sim.xSetModel(root.file("elsewhere"), "frf"));
  // The path stays empty when neither the given folder nor the data package holds the language.
  EXPECT_EQ(sim.fModelPath, "");
  // The line names where the model was looked for: the folder given, then the data package.
  const std::string looked = root.file("elsewhere") + "/frf/ nor " + data.file("dialog/statisticalsim/data/frf/");
  EXPECT_EQ(log.texts(ku::log::Level::Error),
            std::vector<std::string>{"SetModel(): Semantic model file not found: " + looked});
}

TEST_F(ModelFolder, EveryDataFolderLookedInIsNamed) {
  rztest::TempDir second;
  // KU_DATA_PATHS lists folders separated by colons, and each one is searched and named in order.
  rztest::ScopedEnv both{"KU_DATA_PATHS", data.path() + ":" + second.path()};
  rztest::LogCapture log;
  StatisticalSimPrivate sim;
  EXPECT_FALSE(sim.xSetModel("", "jpj"));
  EXPECT_EQ(log.texts(ku::log::Level::Error),
            std::vector<std::string>{"SetModel(): Semantic model file not found: /jpj/ nor " +
                                     data.file("dialog/statisticalsim/data/jpj/") + " nor " +
                                     second.file("dialog/statisticalsim/data/jpj/")});
}

/// How many error lines of the log are `text`.
long errorsSaying(const rztest::LogCapture& log, const std::string& text) {
  const std::vector<std::string> errors = log.texts(ku::log::Level::Error);
  return std::count(errors.begin(), errors.end(), text);
}

// A model that cannot match answers -1 to every match of a dialog, but says why once: again only
// once its model files were loaded again, or once a match has run in between.
TEST_F(ModelFolder, AModelThatCannotMatchSaysWhyOnce) {
  // The empty dictionary leaves the model unable to match from the start.
  root.write("enu/model/dictionary", "");
  const std::string missing = "fVocab.size() 0fModel.dim 2fActive_rules.size() 1";
  rztest::LogCapture log;
  StatisticalSim sim;
  sim.setModel(root.path(), "enu");
  sim.activateRules({1});
  std::vector<ScoredRules> results;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(sim.matchInput("hello", results, "enu"), -1);
  EXPECT_EQ(errorsSaying(log, missing), 1);
  // loadModel re-arms the message, so the next refusal logs it a second time.
  sim.loadModel();
  EXPECT_EQ(sim.matchInput("hello", results, "enu"), -1);
  EXPECT_EQ(errorsSaying(log, missing), 2);
  EXPECT_TRUE(results.empty());
}

TEST_F(ModelFolder, NoActiveRuleIsSaidOnceForEachStretchOfRefusedMatches) {
  const std::string none = "fVocab.size() 3fModel.dim 2fActive_rules.size() 0";
  StatisticalSim sim;
  rebuilt(sim);
  rztest::LogCapture log;
  sim.deactivateRules({1, 2, 3});
  std::vector<ScoredRules> results;
  for (int i = 0; i < 2; ++i) EXPECT_EQ(sim.matchInput("hello", results, "enu"), -1);
  EXPECT_EQ(errorsSaying(log, none), 1);
  sim.activateRules({2});
  // A successful match in between re-arms the message, so the second stretch of refusals logs it
  // once more.
  EXPECT_EQ(sim.matchInput("hello", results, "enu"), 1);
  sim.deactivateRules({2});
  for (int i = 0; i < 2; ++i) EXPECT_EQ(sim.matchInput("hello", results, "enu"), -1);
  EXPECT_EQ(errorsSaying(log, none), 2);
}

TEST_F(ModelFolder, ALanguageFolderWithoutModelIsChosenButLoadsNothing) {
  root.write("fr/frf/readme", "");
  StatisticalSimPrivate sim;
  // The language folder exists and is chosen, but with no model in it the dimension stays 0 and
  // setModel answers false.
  EXPECT_FALSE(sim.xSetModel(root.file("fr"), "frf"));
  EXPECT_EQ(sim.fBasePath, root.file("fr/frf/"));
  EXPECT_EQ(sim.fModel.dim, 0);
}

TEST_F(ModelFolder, AModelReloadsFromTheFolderItsModelPathLiesIn) {
  root.write("enu/model/index", kIndex);
  rztest::LogCapture log;
  StatisticalSimPrivate saved;
  saved.fModelPath = root.file("enu/model/");
  saved.fLanguage = "enu";
  saved.fRuleWords = {{1, {"hello", "world"}}, {2, {"rain"}}, {3, {"hello", "world"}}};
  // Stripping the eleven characters "/enu/model/" from the stored model path gives the root. The
  // model is reloaded from there, and rows for the saved rule words come from its snapshot.
  saved.xRestoreFromModelPath();
  EXPECT_TRUE(log.contains("enu at " + root.path()));
  EXPECT_EQ(saved.fBasePath, root.file("enu/"));
  EXPECT_EQ(saved.fRuleRow, (RZ::Dialog::RowMap{{1, 0}, {2, 1}, {3, 0}}));
  EXPECT_EQ(saved.fMaxResults, 20);
}

TEST_F(ModelFolder, AModelPathOfElevenCharactersReloadsFromTheDataPackage) {
  rztest::LogCapture log;
  StatisticalSimPrivate saved;
  // Stripping eleven characters leaves an empty root, so the search goes on to the empty data
  // package and logs that no model was found.
  saved.fModelPath = "/enu/model/";
  saved.fLanguage = "enu";
  saved.xRestoreFromModelPath();
  EXPECT_TRUE(log.contains("enu at "));
  EXPECT_TRUE(log.contains("SetModel(): Semantic model file not found: "));
}

TEST_F(ModelFolder, SpecificitiesMapIdfToTheLastWordWithIt) {
  // Idf entries exist only for hello and world, both with value 2.
  root.write("enu/model/idf", "0 2\n1 2\n");
  StatisticalSim sim;
  ASSERT_TRUE(sim.setModel(root.path(), "enu"));
  sim.rebuildIndex(kRules);
  rztest::LogCapture log;
  // Keyed by idf, "world" overwrites "hello" at key 2. "xyz" is logged as not found, and "rain"
  // has no idf entry so it does not appear.
  EXPECT_EQ(sim.specificities("hello xyz world rain"), (std::map<double, std::string>{{2, "world"}}));
  EXPECT_TRUE(log.contains("Specificities, word not found: xyz"));
  // When no word is known, the whole input comes back under the key 1.0.
  EXPECT_EQ(sim.specificities("no such words"), (std::map<double, std::string>{{1.0, "no such words"}}));
}

TEST_F(ModelFolder, ScoreComparesWordListsAsGiven) {
  StatisticalSim sim;
  ASSERT_TRUE(sim.setModel(root.path(), "enu"));
  // The score compares two word lists directly, without rules or rows: hello against rain gives
  // the same value as in kMatches, word order does not change it, and an unknown word gives 0.
  EXPECT_NEAR(sim.score({"hello"}, {"rain"}), 0.351123, 1e-5);
  EXPECT_NEAR(sim.score({"hello", "world"}, {"world", "hello"}), 1, 1e-12);
  EXPECT_EQ(sim.score({"xyz"}, {"hello"}), 0);
}

TEST_F(ModelFolder, StatisticsPrintTheWordByWordTable) {
  StatisticalSimPrivate sim;
  ASSERT_TRUE(sim.xSetModel(root.path(), "enu"));
  testing::internal::CaptureStdout();
  sim.xStatistics();
  const std::string printed = testing::internal::GetCapturedStdout();
  // The printout starts with the query count and vocabulary size, then one block per word with
  // every word's similarity to it.
  EXPECT_EQ(printed.substr(0, 30), "nb_queries 3\nfVocab.size() 3\n\n");
  EXPECT_NE(printed.find("\nhello\n\n    hello 1\n    rain "), std::string::npos) << printed;
  EXPECT_EQ(sim.fWordSimilarities.size(), 3u);
  // A word's similarity to itself is 1.
  EXPECT_NEAR(sim.fWordSimilarities[0][0], 1, 1e-12);
}

/// `saved` written to a model file's archive and read back into a new state.
void reload(StatisticalSimPrivate& saved, StatisticalSimPrivate& loaded) {
  std::ostringstream out;
  {
    // The inner block ends the output archive before out.str() is read.
    RZ::Dialog::ModelOArchive archive(out);
    archive & saved;
  }
  std::istringstream in(out.str());
  RZ::Dialog::ModelIArchive archive(in);
  archive & loaded;
}

TEST_F(ModelFolder, ArchivedModelReloadsFromItsFolderWithItsActiveRules) {
  root.write("enu/model/index", kIndex);
  StatisticalSimPrivate saved;
  saved.fModelPath = root.file("enu/model/");
  saved.fLanguage = "enu";
  saved.fRuleWords = {{1, {"hello", "world"}}, {2, {"rain"}}};
  saved.fActive_rules = {2};
  rztest::LogCapture log;
  StatisticalSimPrivate loaded;
  reload(saved, loaded);
  EXPECT_TRUE(log.contains("enu at " + root.path()));
  EXPECT_EQ(loaded.fBasePath, root.file("enu/"));
  EXPECT_EQ(loaded.fRuleWords, saved.fRuleWords);
  EXPECT_EQ(loaded.fRuleRow, (RZ::Dialog::RowMap{{1, 0}, {2, 1}}));
  // The archive carries the folder, language, rule words and active rules. On load, the rows are
  // rebuilt from the folder's snapshot and the active set is restored.
  EXPECT_EQ(loaded.fActive_rules, std::set<int>{2});
}

TEST_F(ModelFolder, AnArchivedModelWhoseFolderIsGoneKeepsItsRuleWordsForTheNextSave) {
  StatisticalSimPrivate saved;
  saved.fModelPath = root.file("gone/enu/model/");
  saved.fLanguage = "enu";
  saved.fRuleWords = {{1, {"hello", "world"}}, {2, {"rain"}}};
  StatisticalSimPrivate loaded;
  reload(saved, loaded);
  EXPECT_EQ(loaded.fModel.dim, 0);
  EXPECT_EQ(loaded.fRuleWords, saved.fRuleWords);
  // With the folder gone, no model loads, but the rule words survive so a later save still has
  // them.
  EXPECT_TRUE(loaded.fIndex.empty());
}

TEST_F(ModelFolder, ARegisteredFolderTakesThePlaceOfTheStoredOne) {
  root.write("enu/model/index", kIndex);
  StatisticalSimPrivate saved;
  saved.fModelPath = "/nowhere/at/all/enu/model/";
  saved.fLanguage = "enu";
  // The folder registered for "enu" is used in place of the stored path. It is reset right after
  // the load because the registration is class-wide and would reach later tests.
  StatisticalSim::setRegisteredFolder("enu", root.path());
  rztest::LogCapture log;
  StatisticalSimPrivate loaded;
  reload(saved, loaded);
  StatisticalSim::setRegisteredFolder("enu", "");
  EXPECT_TRUE(log.contains("enu at " + root.path()));
  EXPECT_EQ(loaded.fBasePath, root.file("enu/"));
  EXPECT_FALSE(log.contains("nowhere"));
}

TEST_F(ModelFolder, AStoredLanguageOutsideTheSupportedOnesIsRefused) {
  // Each stored language outside the list is refused on load, leaving the language, base path and
  // model dimension empty.
  for (const std::string language : {"../../enu", "ged", ""}) {
    StatisticalSimPrivate saved;
    saved.fModelPath = root.file("enu/model/");
    saved.fLanguage = language;
    rztest::LogCapture log;
    StatisticalSimPrivate loaded;
    reload(saved, loaded);
    EXPECT_TRUE(log.contains("unsupported language")) << language;
    EXPECT_EQ(loaded.fLanguage, "");
    EXPECT_EQ(loaded.fBasePath, "");
    EXPECT_EQ(loaded.fModel.dim, 0);
  }
}

}  // namespace
