// The word-sense model files and the sense projection: parameters and vectors read and written,
// vectors that do not fit the dimension refused, a model path longer than any fixed buffer, and
// projections checked against hand-worked solutions, a singular system included.
#include "language/WordSenseModel.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using namespace RZ::Dialog;

TEST(WordSenseModelFile, ReadsParametersAndVectorsFromTheConfFile) {
  rztest::TempDir dir;
  dir.write("model", "2\n0.1\n0.5\n");
  // The first two numbers are the vector count (3) and the dimension (2). Vectors become columns,
  // so col(2) is the third, (1, 1). Blanks before the newlines are tolerated.
  dir.write("model.conf", "3 2\n1 0 \n0 1 \n1 1 \n");
  WordSenseModel model;
  ASSERT_TRUE(read_wordsense_model(dir.file("model"), model));
  EXPECT_EQ(model.dim, 2);
  // Exact equality holds because parsing "0.1" gives the same double as the literal.
  EXPECT_EQ(model.lambda, 0.1);
  EXPECT_EQ(model.wm, 0.5);
  ASSERT_EQ(model.vectors.cols(), 3);
  EXPECT_EQ(model.vectors.col(2), Eigen::Vector2d(1, 1));
}

TEST(WordSenseModelFile, WritesWhatItReadsBackToSixDigits) {
  rztest::TempDir dir;
  WordSenseModel model;
  model.dim = 2;
  model.lambda = 0.1234567;
  model.wm = 0.5;
  model.vectors = DenseMatrix(2, 2);
  // The comma initializer fills row by row: (0,0) is 1/3, (0,1) is 2, (1,0) is 3 and (1,1) is 4.
  model.vectors << 1.0 / 3, 2, 3, 4;
  ASSERT_TRUE(write_wordsense_model(dir.file("model").c_str(), model));
  WordSenseModel back;
  ASSERT_TRUE(read_wordsense_model(dir.file("model"), back));
  EXPECT_EQ(back.dim, 2);
  // 0.1234567 is written as 0.123457, and equality holds because the read value is parsed from
  // that same text.
  EXPECT_EQ(back.lambda, 0.123457);
  EXPECT_EQ(back.vectors(0, 0), 0.333333);
  EXPECT_EQ(back.vectors(1, 1), 4);
}

TEST(WordSenseModelFile, APathLongerThanAThousandCharactersStillFindsItsVectors) {
  rztest::TempDir dir;
  std::string folder;
  // 101-character segments are added until the length reaches 1100: ten give 1010, so eleven give
  // 1111.
  while (folder.size() < 1100)
    folder += std::string(100, 'd') + "/";
  // Blanks instead of newlines also separate values. The model has dim 1, and the conf holds two
  // vectors of dimension 1, with values 1 and 2.
  dir.write(folder + "model", "1 0 1");
  dir.write(folder + "model.conf", "2 1 1 2");
  WordSenseModel model;
  ASSERT_TRUE(read_wordsense_model(dir.file(folder + "model"), model));
  EXPECT_EQ(model.vectors.cols(), 2);
}

struct BrokenModel {
  const char* name;
  const char* model;
  const char* vectors;  // nullptr: no ".conf" file
};

// Makes gtest print only the case name when a parameter is shown.
void PrintTo(const BrokenModel& c, std::ostream* out) { *out << c.name; }

class BrokenWordSenseModel : public testing::TestWithParam<BrokenModel> {};

TEST_P(BrokenWordSenseModel, IsRefusedWithDimensionZero) {
  rztest::TempDir dir;
  rztest::LogCapture log;
  dir.write("model", GetParam().model);
  if (GetParam().vectors)
    dir.write("model.conf", GetParam().vectors);
  WordSenseModel model;
  // Set beforehand to show that a refused read resets dim to 0 rather than leaving it.
  model.dim = 5;
  EXPECT_FALSE(read_wordsense_model(dir.file("model"), model));
  EXPECT_EQ(model.dim, 0);
  EXPECT_EQ(model.vectors.size(), 0);
  EXPECT_FALSE(log.texts(ku::log::Level::Error).empty());
}

// rows_differ_from_dim gives the conf a dimension of 2 against the model's 3. missing_parameter
// leaves wm out. Zero and negative dims are refused even with a conf present. The lambda names
// each instance after its case.
INSTANTIATE_TEST_SUITE_P(Refusals, BrokenWordSenseModel, testing::Values(
    BrokenModel{"no_conf_file", "2 0.1 0.5", nullptr},
    BrokenModel{"rows_differ_from_dim", "3 0.1 0.5", "2 2 1 0 0 1"},
    BrokenModel{"missing_parameter", "2 0.1", "1 2 1 0"},
    BrokenModel{"zero_dim", "0 0.1 0.5", "0 0"},
    BrokenModel{"negative_dim", "-2 0.1 0.5", "0 0"}),
    [](const testing::TestParamInfo<BrokenModel>& info) { return std::string(info.param.name); });

TEST(WordSenseModelFile, MissingModelFileIsReported) {
  rztest::LogCapture log;
  WordSenseModel model;
  EXPECT_FALSE(read_wordsense_model("/nonexistent/model", model));
  EXPECT_TRUE(log.contains(" read_wordsense_model() Cannot open file /nonexistent/model"));
}

/// The model of the statistical model's tests: sense vectors (1,0), (0,1), (1,1).
WordSenseModel smallModel(double lambda, double wm) {
  WordSenseModel model;
  model.dim = 2;
  model.lambda = lambda;
  model.wm = wm;
  model.vectors = DenseMatrix(2, 3);
  // Rows fill first: row 0 is 1,0,1 and row 1 is 0,1,1, which gives the three columns listed
  // above.
  model.vectors << 1, 0, 1, 0, 1, 1;
  return model;
}

// Rows of weights are word indices into the model's vectors and columns are sentences. The count
// project_senses returns must equal the sentence count, and freeing must empty weightColumns.
DenseMatrix project(const WordSenseModel& model, const SparseMatrix& weights) {
  Corpus corpus;
  EXPECT_TRUE(build_corpus(corpus, weights));
  DenseMatrix out;
  EXPECT_EQ(project_senses(corpus, model, out, model_scatter(model)), weights.cols());
  free_corpus_columns(corpus);
  EXPECT_TRUE(corpus.weightColumns.empty());
  return out;
}

TEST(SenseProjection, SolvesTheMixedScatterSystem) {
  const WordSenseModel model = smallModel(0.1, 0.5);
  SparseMatrix weights(3, 3);
  weights.insert(0, 0) = 1;  // hello x1
  weights.insert(1, 0) = 2;  // world x2
  weights.insert(2, 1) = 0.5;  // rain x0.5; sentence 2 has no word
  // For sentence 0, half the model scatter [[2,1],[1,2]] plus half of the identity its vectors
  // (1,0) and (0,1) span, plus 0.1 on the diagonal, gives the first M. The right side is 1·(1,0) +
  // 2·(0,1).
  const DenseMatrix out = project(model, weights);
  ASSERT_EQ(out.rows(), 2);
  ASSERT_EQ(out.cols(), 3);
  // M = [[1.6, .5], [.5, 1.6]], M^-1 (1, 2) = (0.6, 2.7) / 2.31.
  EXPECT_NEAR(out(0, 0), 0.6 / 2.31, 1e-12);
  EXPECT_NEAR(out(1, 0), 2.7 / 2.31, 1e-12);
  // M = [[1.6, 1], [1, 1.6]], M^-1 (1, 1) 0.5 = 0.3 / 1.56 each.
  EXPECT_NEAR(out(0, 1), 0.3 / 1.56, 1e-12);
  EXPECT_NEAR(out(1, 1), 0.3 / 1.56, 1e-12);
  // A sentence with no weighted words gives a zero column.
  EXPECT_EQ(out.col(2), Eigen::Vector2d::Zero());
}

TEST(SenseProjection, WithWmOneOnlyTheModelScatterIsSolved) {
  const WordSenseModel model = smallModel(0, 1);
  SparseMatrix weights(3, 1);
  weights.insert(2, 0) = 3;
  // modelScatter = [[2, 1], [1, 2]]; its inverse times (1, 1) times 3 is (1, 1).
  const DenseMatrix out = project(model, weights);
  EXPECT_NEAR(out(0, 0), 1, 1e-12);
  EXPECT_NEAR(out(1, 0), 1, 1e-12);
}

TEST(SenseProjection, ASingularSystemGivesAZeroVectorNotNaN) {
  WordSenseModel model = smallModel(0, 1);
  // All six values are needed because vectors is already 2×3. Every column becomes (1,0), so the
  // scatter [[3,0],[0,0]] cannot be inverted.
  model.vectors << 1, 1, 1, 0, 0, 0;  // every sense vector on the first axis
  SparseMatrix weights(3, 1);
  weights.insert(0, 0) = 1;
  const DenseMatrix out = project(model, weights);
  EXPECT_TRUE(out.allFinite());
  EXPECT_EQ(out.col(0), Eigen::Vector2d::Zero());
}

TEST(SenseProjection, WordsWithoutVectorsOrWeightAreLeftOut) {
  const WordSenseModel model = smallModel(0.1, 0.5);
  SparseMatrix weights(5, 2);
  weights.insert(4, 0) = 1;  // past the model's three vectors
  weights.insert(0, 1) = -1;
  // Both sentences end up all zero: row 4 has no vector, and the negative weight is left out like
  // a missing one.
  EXPECT_EQ(project(model, weights), DenseMatrix::Zero(2, 2));
}

TEST(SenseProjection, AModelWhoseVectorsMissTheDimensionGivesZeros) {
  WordSenseModel model = smallModel(0.1, 0.5);
  const DenseMatrix scatter = model_scatter(model);
  // The scatter was taken while dim was 2. Raising dim to 3 afterwards leaves the vectors with two
  // rows against three dimensions, yet the sentence is still counted.
  model.dim = 3;
  SparseMatrix weights(3, 1);
  weights.insert(0, 0) = 1;
  Corpus corpus;
  build_corpus(corpus, weights);
  DenseMatrix out;
  EXPECT_EQ(project_senses(corpus, model, out, scatter), 1);
  EXPECT_EQ(out, DenseMatrix::Zero(3, 1));
}

}  // namespace
