// Dense and sparse matrix text files: the worked examples of both formats, six significant
// digits, the integer reader's truncation, and every kind of broken file, which must be refused
// with false and leave the matrix as it was.
#include "language/MatrixFiles.h"
#include "language/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>


namespace {

using namespace RZ::Dialog;

using rztest::readFile;

// The dense format starts with the column count, then the row count, then the values column by
// column. Here "2\n3" makes a 3×2 matrix whose first column is 1 2 3. Writing puts the same header
// on one line and each column on its own line, with a trailing blank after every value.
TEST(DenseMatrixFile, ReadsColumnByColumnAndWritesOneLinePerColumn) {
  rztest::TempDir dir;
  DenseMatrix matrix;
  ASSERT_TRUE(read_mat_data(dir.write("m", "2\n3 1 2 3\n4 5 6").c_str(), matrix));
  ASSERT_EQ(matrix.rows(), 3);
  ASSERT_EQ(matrix.cols(), 2);
  EXPECT_EQ(matrix.col(0), Eigen::Vector3d(1, 2, 3));
  EXPECT_EQ(matrix.col(1), Eigen::Vector3d(4, 5, 6));
  ASSERT_TRUE(write_mat_data(dir.file("out"), matrix));
  EXPECT_EQ(readFile(dir.file("out")), "2 3\n1 2 3 \n4 5 6 \n");
}

// A "0 0" header still succeeds and replaces the caller's 2×2 matrix of ones with an empty one.
TEST(DenseMatrixFile, HeaderZeroGivesAnEmptyMatrix) {
  rztest::TempDir dir;
  DenseMatrix matrix = DenseMatrix::Ones(2, 2);
  ASSERT_TRUE(read_mat_data(dir.write("m", "0 0").c_str(), matrix));
  EXPECT_EQ(matrix.size(), 0);
}

// 0.1234567 is rounded to six significant digits, 0.123457, and 0.0000001 comes out as 1e-07. The
// header "1 2" means one column of two rows.
TEST(DenseMatrixFile, KeepsSixSignificantDigits) {
  rztest::TempDir dir;
  DenseMatrix matrix(2, 1);
  matrix << 0.1234567, 0.0000001;
  ASSERT_TRUE(write_mat_data(dir.file("out"), matrix));
  EXPECT_EQ(readFile(dir.file("out")), "1 2\n0.123457 1e-07 \n");
}

// 3.99 becomes 3, -2.9 becomes -2 and 0.5 becomes 0. The values fill column 0 as (3, -2) and
// column 1 as (2, 0) in the top-left corner. The rest of the larger 3×3 matrix keeps its 7s, and
// the matrix keeps its size. The comma initializer below is row by row, so it lists 3, 2, -2, 0.
TEST(DenseMatrixFile, IntegerReaderTruncatesTowardZeroIntoTheCallersMatrix) {
  rztest::TempDir dir;
  IntMatrix matrix = IntMatrix::Constant(3, 3, 7);
  ASSERT_TRUE(read_mat_data(dir.write("m", "2 2 3.99 -2.9 2 0.5").c_str(), matrix));
  IntMatrix expected = IntMatrix::Constant(3, 3, 7);
  expected.topLeftCorner(2, 2) << 3, 2, -2, 0;
  EXPECT_EQ(matrix, expected);
  ASSERT_TRUE(write_mat_data(dir.file("out").c_str(), IntMatrix(expected.topLeftCorner(2, 2))));
  EXPECT_EQ(readFile(dir.file("out")), "2 2\n3 -2 \n2 0 \n");
}

// The name labels each instantiated case and its failure output, so a refusal can be traced to its
// file.
struct BrokenFile {
  const char* name;
  const char* content;
};

// Makes gtest print the case name instead of the struct's bytes when a case fails.
void PrintTo(const BrokenFile& c, std::ostream* out) { *out << c.name; }

class BrokenDenseFile : public testing::TestWithParam<BrokenFile> {};

// Each broken file must be refused by both the real and the integer reader. Each matrix must keep
// its 9s, and at least one error must be logged.
TEST_P(BrokenDenseFile, IsRefusedAndLeavesTheMatrix) {
  rztest::TempDir dir;
  rztest::LogCapture log;
  const std::string path = dir.write("m", GetParam().content);
  DenseMatrix real = DenseMatrix::Constant(1, 1, 9);
  EXPECT_FALSE(read_mat_data(path.c_str(), real));
  EXPECT_EQ(real, DenseMatrix::Constant(1, 1, 9));
  IntMatrix whole = IntMatrix::Constant(2, 2, 9);
  EXPECT_FALSE(read_mat_data(path.c_str(), whole));
  EXPECT_EQ(whole, IntMatrix::Constant(2, 2, 9));
  EXPECT_FALSE(log.texts(ku::log::Level::Error).empty());
}

// The headers include negative sizes and a product of 2147483647 × 2147483647, which passes the
// int range. They also include zero on one side with 2147483647 on the other. Each case must be
// refused without touching the matrix.
INSTANTIATE_TEST_SUITE_P(Refusals, BrokenDenseFile, testing::Values(
    BrokenFile{"empty", ""},
    BrokenFile{"negative_columns", "-1 2 1 2"},
    BrokenFile{"negative_rows", "2 -2 1 2"},
    BrokenFile{"more_values_than_bytes", "100000 100000 1 2 3"},
    BrokenFile{"overflowing_product", "2147483647 2147483647 1"},
    BrokenFile{"columns_without_rows_beyond_the_file", "2147483647 0"},
    BrokenFile{"rows_without_columns_beyond_the_file", "0 2147483647"},
    BrokenFile{"too_few_values", "2 2 1 2 3"},
    BrokenFile{"not_a_number", "2 1 1 x"}),
    [](const testing::TestParamInfo<BrokenFile>& info) { return std::string(info.param.name); });

// Unlike the earlier truncation case, a header of 2 columns by 1 row does not fit into the
// caller's 1×1 integer matrix, so the read fails.
TEST(DenseMatrixFile, IntegerReaderRefusesAHeaderLargerThanItsMatrix) {
  rztest::TempDir dir;
  IntMatrix matrix = IntMatrix::Zero(1, 1);
  EXPECT_FALSE(read_mat_data(dir.write("m", "2 1 1 2").c_str(), matrix));
  EXPECT_EQ(matrix, IntMatrix::Zero(1, 1));
}

// In "2 1 0 -2147483649" the first value fits, yet the matrix still keeps all its 9s, so no value
// is stored before the whole file passes.
TEST(DenseMatrixFile, IntegerReaderRefusesValuesOutsideTheIntRange) {
  rztest::TempDir dir;
  rztest::LogCapture log;
  for (const char* content : {"1 1 3e9", "1 1 -1e10", "1 1 2147483648", "2 1 0 -2147483649"}) {
    IntMatrix matrix = IntMatrix::Constant(2, 2, 9);
    EXPECT_FALSE(read_mat_data(dir.write("m", content).c_str(), matrix)) << content;
    EXPECT_EQ(matrix, IntMatrix::Constant(2, 2, 9)) << content;
  }
  // This is checked once, after the loop, so it shows that at least one of the four inputs logged
  // this message.
  EXPECT_TRUE(log.contains("read_mat_data() Value out of the int range"));
  // 2147483647.9 truncates to the int maximum and -2147483648.9 to the minimum. The minimum is
  // spelled -2147483647 - 1 because the literal 2147483648 does not fit in an int.
  IntMatrix ends = IntMatrix::Zero(1, 2);
  ASSERT_TRUE(read_mat_data(dir.write("m", "2 1 2147483647.9 -2147483648.9").c_str(), ends));
  EXPECT_EQ(ends, (IntMatrix(1, 2) << 2147483647, -2147483647 - 1).finished());
}

TEST(DenseMatrixFile, MissingFilesAreReported) {
  rztest::LogCapture log;
  DenseMatrix real;
  IntMatrix whole;
  EXPECT_FALSE(read_mat_data("/nonexistent/m", real));
  EXPECT_FALSE(read_mat_data("/nonexistent/m", whole));
  EXPECT_FALSE(write_mat_data(std::string("/nonexistent/m"), real));
  EXPECT_FALSE(write_mat_data("/nonexistent/m", whole));
  // The integer reader and writer log the same text as the real ones, except for a leading blank.
  // That blank is what tells the four lines apart.
  EXPECT_EQ(log.texts(ku::log::Level::Error),
            (std::vector<std::string>{"read_mat_data() Cannot open file /nonexistent/m",
                                      " read_mat_data() Cannot open file /nonexistent/m",
                                      "write_mat_data() Cannot open file /nonexistent/m",
                                      " write_mat_data() Cannot open file /nonexistent/m"}));
}

// The header gives 2 columns and 4 rows. Each column then gives its entry count followed by
// row/value pairs. Column 0 has rows 1 and 3, and column 1 has none.
TEST(SparseMatrixFile, ReadsEntriesAndEmptyColumns) {
  rztest::TempDir dir;
  SparseMatrix matrix(4, 2);
  ASSERT_TRUE(read_smat_data(dir.write("s", "2 4\n2 1 0.5 3 0.25\n0\n"), matrix));
  EXPECT_EQ(matrix.nonZeros(), 2);
  EXPECT_EQ(matrix.coeff(1, 0), 0.5);
  EXPECT_EQ(matrix.coeff(3, 0), 0.25);
}

// Row 3 is followed by row 1, so reading stops there. The entry at row 3 has already been inserted
// and stays in the matrix.
TEST(SparseMatrixFile, StopsAtTheFirstEntryOutOfOrderKeepingTheEarlierOnes) {
  rztest::TempDir dir;
  rztest::LogCapture log;
  SparseMatrix matrix(4, 1);
  EXPECT_FALSE(read_smat_data(dir.write("s", "1 4 2 3 0.5 1 0.25"), matrix));
  EXPECT_EQ(matrix.nonZeros(), 1);
  EXPECT_EQ(matrix.coeff(3, 0), 0.5);
  EXPECT_EQ(log.texts(ku::log::Level::Error),
            std::vector<std::string>{"read_sparse_data() The word index should be in ascending order"});
}

// The entry already at (0,0) makes the matrix's count 2 after the file's one entry. The count does
// not match the file's 1, and the second logged line shows the two counts.
TEST(SparseMatrixFile, AMatrixThatHeldEntriesFailsTheCount) {
  rztest::TempDir dir;
  rztest::LogCapture log;
  SparseMatrix matrix(4, 1);
  matrix.insert(0, 0) = 1;
  EXPECT_FALSE(read_smat_data(dir.write("s", "1 4 1 2 0.5"), matrix));
  EXPECT_EQ(log.texts(ku::log::Level::Error),
            (std::vector<std::string>{"read_sparse_data() no_values does not match with data_mat.nnz()", "1 2"}));
}

class BrokenSparseFile : public testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenSparseFile, IsRefusedWithoutWritingOutsideTheMatrix) {
  rztest::TempDir dir;
  rztest::LogCapture log;
  SparseMatrix matrix(3, 2);
  EXPECT_FALSE(read_smat_data(dir.write("s", GetParam().content), matrix));
  EXPECT_FALSE(log.texts(ku::log::Level::Error).empty());
}

// The matrix is 3×2, so 3 columns and row 3 both lie past it.
INSTANTIATE_TEST_SUITE_P(Refusals, BrokenSparseFile, testing::Values(
    BrokenFile{"empty", ""},
    BrokenFile{"more_columns_than_the_matrix", "3 3 0 0 0"},
    BrokenFile{"negative_columns", "-1 3"},
    BrokenFile{"negative_entry_count", "1 3 -1"},
    BrokenFile{"more_entries_than_bytes", "1 3 100000000 0 1"},
    BrokenFile{"row_past_the_matrix", "1 3 1 3 0.5"},
    BrokenFile{"negative_row_first", "1 3 1 -1 0.5"},
    BrokenFile{"missing_value", "1 3 2 0 0.5 1"},
    BrokenFile{"not_a_number", "1 3 1 0 x"}),
    [](const testing::TestParamInfo<BrokenFile>& info) { return std::string(info.param.name); });

// Each printer writes one bracketed line per column, or a single line for a vector. The dense and
// vector printers drop zeros and negatives, so column 0 (1, -3) prints as "[1 ]". The sparse
// matrix printer keeps -1, and its empty second column prints "[]".
TEST(MatrixPrinters, PrintOnlyPositiveValuesExceptTheSparseMatrix) {
  SparseMatrix sparse(3, 2);
  sparse.insert(0, 0) = -1;
  sparse.insert(2, 0) = 2;
  DenseMatrix dense(2, 2);
  dense << 1, 0, -3, 0.5;
  SparseVector vector(3);
  vector.insert(1) = 4;
  vector.insert(2) = -4;
  testing::internal::CaptureStdout();
  print_smat(sparse);
  print_mat(dense);
  print_vec(dense.col(1));
  print_svec(vector);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[-1 2 ]\n[]\n[1 ]\n[0.5 ]\n[0.5 ]\n[4 ]\n");
}

}  // namespace
