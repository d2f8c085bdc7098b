// Dictionary and idf files, tf-idf weights, the weight matrix, shared rows, cosine, ranking, the
// index snapshot writer, the file comparer and the printers, each on the small cases where a
// fault would show.
#include "language/SimilarityMeasure.h"
#include "language/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <cmath>
#include <limits>
#include <unistd.h>

namespace {

using namespace RZ::Dialog;

using rztest::readFile;

// The lines "hello 12" and "world" give the words indexes 0 and 1 by line position, and the token
// after "hello" is ignored. The blank line ends the read, so "rain" never enters. A missing file
// gives an empty dictionary rather than an error.
TEST(DictionaryFile, TakesTheFirstTokenOfEachLineUpToTheFirstEmptyLine) {
  rztest::TempDir dir;
  EXPECT_EQ(read_dictionary(dir.write("d", "hello 12\nworld\n\nrain\n")), (Dictionary{{"hello", 0}, {"world", 1}}));
  EXPECT_TRUE(read_dictionary(dir.file("missing")).empty());
}

// For "a\nb\na\n", the second "a" overwrites the first, so a maps to 2 and index 0 is left unused.
// vocabulary_rows gives 3, one past the highest index, so a matrix of that height still has a row
// for index 2. An empty dictionary gives 0 rows.
TEST(DictionaryFile, ARepeatedWordKeepsItsLaterIndexAndTheRowsReachIt) {
  rztest::TempDir dir;
  const Dictionary dictionary = read_dictionary(dir.write("d", "a\nb\na\n"));
  EXPECT_EQ(dictionary, (Dictionary{{"a", 2}, {"b", 1}}));
  EXPECT_EQ(vocabulary_rows(dictionary), 3);
  EXPECT_EQ(vocabulary_rows(Dictionary()), 0);
}

// "0 1.5 extra" stores 0 → 1.5 and drops the trailing token. "3 2" adds 3 → 2. "0 0.5" overwrites
// index 0. "x 1" is the first line without a numeric index, so reading stops there and "4 4" never
// enters.
TEST(IdfFile, ReadsIndexAndValueUpToTheFirstBadLine) {
  rztest::TempDir dir;
  EXPECT_EQ(read_idf(dir.write("i", "0 1.5 extra\n3 2\n0 0.5\nx 1\n4 4\n")), (IdfTable{{0, 0.5}, {3, 2}}));
}

// words_to_ids drops "zz" because it is not in the dictionary and keeps repeats, so sentence 9
// becomes an empty list but stays in the map. In tfidf, id 4 appears twice in sentence 7 and gives
// 2 × 0.5 = 1.0, and id 9 gives 1 × 2 = 2.0. Id 1 has no idf entry, so its bare count 3 is used
// and one Info line is logged.
TEST(Weights, CountTimesIdfOrTheBareCountWithoutIdf) {
  rztest::LogCapture log;
  const Dictionary dictionary{{"a", 4}, {"b", 9}, {"c", 1}};
  SentenceIds ids;
  words_to_ids(Sentences{{7, {"a", "b", "a", "zz"}}, {8, {"c", "c", "c"}}, {9, {"zz"}}}, dictionary, ids);
  EXPECT_EQ(ids, (SentenceIds{{7, {4, 9, 4}}, {8, {1, 1, 1}}, {9, {}}}));
  SentenceWeights weights;
  tfidf(ids, IdfTable{{4, 0.5}, {9, 2}}, weights);
  EXPECT_EQ(weights, (SentenceWeights{{7, {{4, 1.0}, {9, 2.0}}}, {8, {{1, 3.0}}}, {9, {}}}));
  EXPECT_EQ(log.texts(ku::log::Level::Info), std::vector<std::string>{"1 does not exist"});
}

// Each sentence fills one column in map order: sentence 5 goes to column 0 and sentence 6 to
// column 1. Index 3 lies outside the 3 rows, so it is skipped with exactly one Error. That leaves
// three nonzeros: (0,0) = 1, (2,0) = 2 and (1,1) = 0.5.
TEST(Weights, FillOneColumnPerSentenceAndSkipIndexesOutsideTheMatrix) {
  rztest::LogCapture log;
  SparseMatrix matrix(3, 2);
  read_smat_data_OPTIM(SentenceWeights{{5, {{0, 1.0}, {2, 2.0}}}, {6, {{1, 0.5}, {3, 9.0}}}}, matrix);
  EXPECT_EQ(matrix.nonZeros(), 3);
  EXPECT_EQ(matrix.coeff(2, 0), 2.0);
  EXPECT_EQ(matrix.coeff(1, 1), 0.5);
  EXPECT_EQ(log.texts(ku::log::Level::Error).size(), 1u);
}

// count_words counts every occurrence over all sentences. Rules 1 and 2 hold the same word set in
// another order, so they share row 0, and rowWords keeps rule 1's order. Rule 3 takes row 1. Rule
// 4's list is empty from the start, so it gets neither a row nor a rowWords entry.
TEST(SharedRows, EqualWordSetsShareARowInOrderOfTheirFirstRule) {
  const Sentences lists{{1, {"hello", "world"}}, {2, {"world", "hello"}}, {3, {"hello"}}, {4, {}}};
  const std::map<std::string, int> counts = count_words(lists);
  EXPECT_EQ(counts, (std::map<std::string, int>{{"hello", 3}, {"world", 2}}));
  RowMap rows;
  Sentences rowWords;
  unique_rule_rows(counts, lists, 0, rows, rowWords);
  EXPECT_EQ(rows, (RowMap{{1, 0}, {2, 0}, {3, 1}}));
  EXPECT_EQ(rowWords, (Sentences{{1, {"hello", "world"}}, {3, {"hello"}}}));
}

// With threshold 1, "rare" (count 1) is dropped and "common" (count 2) kept. "unknown" is absent
// from the counts but stays. Rule 2's list becomes empty only after filtering, yet it still gets
// row 1 and an empty rowWords entry, unlike rule 4 in the case above.
TEST(SharedRows, WordsAtOrBelowTheThresholdAreDropped) {
  RowMap rows;
  Sentences rowWords;
  unique_rule_rows({{"rare", 1}, {"common", 2}}, Sentences{{1, {"rare", "common", "unknown"}}, {2, {"rare"}}}, 1, rows,
                   rowWords);
  EXPECT_EQ(rowWords, (Sentences{{1, {"common", "unknown"}}, {2, {}}}));
  EXPECT_EQ(rows, (RowMap{{1, 0}, {2, 1}}));
}

// Two vectors and the cosine they must give.
struct CosineCase {
  std::vector<double> a;
  std::vector<double> b;
  double expected;
};

// A zero vector gives 0 rather than NaN. For (3,4) and (4,3), the dot product 24 over the norms 5
// × 5 gives 24/25. The extreme rows need a scaled norm: 1.7e308² overflows, and (1e-170)² = 1e-340
// underflows to zero, yet both must still give 1 or ±√0.5.
TEST(Cosine, Cases) {
  const std::vector<CosineCase> cases{
      {{1, 2}, {0, 0}, 0},
      {{0.3, 0.7}, {0.3, 0.7}, 1},
      {{1, 0}, {0, 1}, 0},
      {{1, 1}, {-1, -1}, -1},
      {{3, 4}, {4, 3}, 24.0 / 25},
      {{1.7e308, 1.7e308}, {1, 1}, 1},  // squares beyond the double range
      {{1e300, 0}, {1e300, 1e300}, std::sqrt(0.5)},
      {{1e-170, 0}, {1e170, 0}, 1},  // squares below the double range
      {{-1e-200, 1e-200}, {1e-200, 0}, -std::sqrt(0.5)},
  };
  // The tolerance of 1e-15 leaves room only for rounding, not for an unscaled norm that became inf
  // or 0.
  for (const CosineCase& c : cases)
    EXPECT_NEAR(cosine(c.a, c.b), c.expected, 1e-15);
}

// Any length mismatch gives NaN, including an empty vector against one element, and (0,0) against
// (0). The stream output prints the two sizes so a failing pair can be identified.
TEST(Cosine, VectorsOfDifferentLengthsHaveNone) {
  for (const auto& pair : std::vector<std::pair<std::vector<double>, std::vector<double>>>{
           {{1, 1, 5}, {1, 1}}, {{1, 1}, {1, 1, 0}}, {{}, {1}}, {{0, 0}, {0}}})
    EXPECT_TRUE(std::isnan(cosine(pair.first, pair.second))) << pair.first.size() << " and " << pair.second.size();
}

// Query (1,0) goes against rows 0 (length 3), 1 (1,0), 2 (length 1) and 3 (1,0). Rules 1 and 4
// (row 0) and rule 3 (row 2) drop out. Rules 2 and 5 both score 1 and share one entry. Three rules
// and two bad rows still yield a single Warning.
TEST(Ranking, RowsOfAnotherLengthThanTheQueryAreLeftOutWithOneWarning) {
  rztest::LogCapture log;
  Ranking ranking;
  rank_rules({{1, 1, 5}, {1, 0}, {0}, {1, 0}}, {1, 0}, ranking, {1, 2, 3, 4, 5}, RowMap{{1, 0}, {2, 1}, {3, 2}, {4, 0}, {5, 3}});
  EXPECT_EQ(ranking, (Ranking{{1, {2, 5}}}));
  EXPECT_EQ(log.texts(ku::log::Level::Warning).size(), 1u);
}

// Here the ids index the vectors directly. Vector 0 has length 3, and vector 1 = (inf,0) has no
// finite cosine with (1,0), so both are left out. Only vector 2 = (0,1) ranks, with score 0. The
// two left-out vectors log one Warning between them.
TEST(Ranking, UntilExactLeavesOutVectorsOfAnotherLengthOrWithoutFiniteScore) {
  const double infinity = std::numeric_limits<double>::infinity();
  rztest::LogCapture log;
  const Ranking ranking = rank_until_exact({{1, 1, 5}, {infinity, 0}, {0, 1}}, {1, 0}, {0, 1, 2});
  EXPECT_EQ(ranking, (Ranking{{0, {2}}}));
  EXPECT_EQ(log.texts(ku::log::Level::Warning).size(), 1u);
}

// Rules 1 and 4 share row 0, and rule 3's row 2 holds the same values, so all three score 1 in one
// entry. Rule 2 (row 1) scores 0. Rule 5 points at row 7, past the three rows, and rule 9 has no
// row, so neither appears.
TEST(Ranking, RulesOfOneRowOrEqualRowsShareAnEntryAndRulesWithoutRowTakeNoPart) {
  const Vectors index{{1, 0}, {0, 1}, {1, 0}};
  Ranking ranking;
  rank_rules(index, {1, 0}, ranking, {1, 2, 3, 4, 5, 9}, RowMap{{1, 0}, {2, 1}, {3, 2}, {4, 0}, {5, 7}});
  EXPECT_EQ(ranking, (Ranking{{0, {2}}, {1, {1, 3, 4}}}));
}

// (inf,0) against (1,0) gives no number, so rule 1 is left out with a Warning and ranking
// continues with rule 2 at 1.
TEST(Ranking, ARowWhoseScoreIsNotANumberIsLeftOutWithAWarning) {
  const double infinity = std::numeric_limits<double>::infinity();
  rztest::LogCapture log;
  Ranking ranking;
  rank_rules({{infinity, 0}, {1, 0}}, {1, 0}, ranking, {1, 2}, RowMap{{1, 0}, {2, 1}});
  EXPECT_EQ(ranking, (Ranking{{1, {2}}}));
  EXPECT_EQ(log.texts(ku::log::Level::Warning).size(), 1u);
}

// In id order the scores are 0 for (0,1), √0.5 for (1,1), and 1 for (1,0), where ranking stops. Id
// 3, which would also score 1, and id 40, past the four vectors, are never reached. The Ranking
// map iterates in ascending score order.
TEST(Ranking, UntilExactStopsRightAfterTheFirstPerfectScore) {
  const Vectors vectors{{0, 1}, {1, 1}, {1, 0}, {1, 0}};
  const Ranking ranking = rank_until_exact(vectors, {1, 0}, {0, 1, 2, 3, 40});
  const std::vector<std::pair<double, std::vector<int>>> expected{{0, {0}}, {std::sqrt(0.5), {1}}, {1, {2}}};
  ASSERT_EQ(ranking.size(), expected.size());
  auto entry = ranking.begin();
  for (const auto& wanted : expected) {
    EXPECT_NEAR(entry->first, wanted.first, 1e-15);
    EXPECT_EQ(entry->second, wanted.second);
    ++entry;
  }
}

// Each row takes four lines: the row number, the rule ids of that row, the first rule's words, and
// the values at six significant digits. So 0.25974026 → 0.25974, 1.168831 → 1.16883 and 1/3 →
// 0.333333. Rule 3 shares row 0, so its id only joins "1 3". A missing parent folder makes the
// write answer false.
TEST(IndexSnapshot, FourLinesPerRowWithAllItsRulesAndTheFirstRulesWords) {
  rztest::TempDir dir;
  ASSERT_TRUE(write_index({{0.25974026, 1.168831}, {1.0 / 3, 2}},
                          Sentences{{1, {"hello", "world"}}, {2, {"rain"}}, {3, {"world", "hello"}}},
                          RowMap{{1, 0}, {2, 1}, {3, 0}}, dir.file("index")));
  EXPECT_EQ(readFile(dir.file("index")), "0\n1 3\nhello world\n0.25974 1.16883\n1\n2\nrain\n0.333333 2\n");
  EXPECT_FALSE(write_index({}, {}, {}, dir.file("no/such/folder/index")));
}

// The hard link "before" keeps the old inode. After the rewrite, "index" holds the new text while
// "before" still holds the old, so the file was replaced by a new one and not truncated in place.
// Writing onto the folder "taken" fails, and the listing, which includes hidden files, shows that
// no temporary file remains.
TEST(IndexSnapshot, ARewriteReplacesTheFileWholeAndAFailedOneLeavesNoTrace) {
  rztest::TempDir dir;
  const std::string old = "0\n1\nrain\n1 1\n";
  dir.write("index", old);
  // A second name of the old file sees whether it was rewritten in place or replaced.
  ASSERT_EQ(::link(dir.file("index").c_str(), dir.file("before").c_str()), 0);
  ASSERT_TRUE(write_index({{2, 2}}, Sentences{{4, {"sun"}}}, RowMap{{4, 0}}, dir.file("index")));
  EXPECT_EQ(readFile(dir.file("index")), "0\n4\nsun\n2 2\n");
  EXPECT_EQ(readFile(dir.file("before")), old);
  QDir(QString::fromStdString(dir.path())).mkdir("taken");
  EXPECT_FALSE(write_index({{2, 2}}, Sentences{{4, {"sun"}}}, RowMap{{4, 0}}, dir.file("taken")));
  const QStringList left = QDir(QString::fromStdString(dir.path())).entryList(QDir::Files | QDir::Hidden);
  EXPECT_EQ(left, (QStringList{"before", "index"}));
}

// Words are split on spaces only, so a tab stays inside "b\ta". The double space and the leading
// space yield no empty word. Lines are kept verbatim, keyed from 0.
TEST(TextFiles, CorpusCountsBlankSeparatedWordsAndKeepsLines) {
  rztest::TempDir dir;
  std::map<int, std::string> lines;
  EXPECT_EQ(read_corpus_file(dir.write("c", "a  b\ta\n b a\n"), lines),
            (std::map<std::string, int>{{"a", 2}, {"b", 1}, {"b\ta", 1}}));
  EXPECT_EQ(lines, (std::map<int, std::string>{{0, "a  b\ta"}, {1, " b a"}}));
}

// The header line is skipped. "1 2.5 x 3" stops at "x", so 3 is lost. The empty line gives an
// empty vector, and "4" gives {4}.
TEST(TextFiles, VectorsAfterTheFirstLineUpToTheFirstNonNumber) {
  rztest::TempDir dir;
  EXPECT_EQ(read_vectors_file(dir.write("v", "header 1 2\n1 2.5 x 3\n\n4\n")), (Vectors{{1, 2.5}, {}, {4}}));
}

// After the header, each two lines form a pair. (1,0) and (1,1) give √0.5, printed with 15
// significant digits as 0.707106781186547, and (3,4) with itself gives 1. The stdout banner is
// compared byte for byte.
TEST(TextFiles, CompareWritesOneCosinePerPairWithFifteenDigits) {
  rztest::TempDir dir;
  testing::internal::CaptureStdout();
  compare_files(dir.write("in", "pairs\n1 0\n1 1\n3 4\n3 4\n"), dir.file("out"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n caclulating similarities \n");
  EXPECT_EQ(readFile(dir.file("out")), "0.707106781186547\n1\n");
}

// A pair of lengths 3 and 2 writes "nan", and the next pair is still scored. GetCapturedStdout is
// called only to end the capture.
TEST(TextFiles, CompareWritesNoCosineForAPairOfDifferentLengths) {
  rztest::TempDir dir;
  testing::internal::CaptureStdout();
  compare_files(dir.write("in", "pairs\n1 0 7\n1 0\n3 4\n3 4\n"), dir.file("out"));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(readFile(dir.file("out")), "nan\n1\n");
}

// With limit 0, the lowest-score entry 0.25 is printed and then printing stops, so rule ids 1 and
// 2 never appear. print_doubles prints the count first. print_rows prints an empty row as an empty
// line.
TEST(Printers, DistancesStopAfterTheEntryAtTheLimit) {
  testing::internal::CaptureStdout();
  print_distances(Ranking{{0.25, {3}}, {0.5, {1, 2}}}, Sentences{{1, {"a", "b"}}, {3, {"c"}}}, 0);
  print_doubles({1.5, 2});
  print_rows({{1, 2}, {}});
  print_query_weights({{{4, 0.5}}});
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            " distance 0.25\n[ index 3\nc\n ]\n\n"
            "2\n1.5 2 \n"
            "1 2 \n\n"
            "query index \n[\nword index 4\ntfidf 0.5\n]\n");
}

}  // namespace
