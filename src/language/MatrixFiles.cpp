// Readers and writers of the dense and sparse matrix text files, and their console printers.
// Every reader first learns the file's size: a header that asks for more values than the file has
// bytes is refused before anything is allocated. Values are read into a fresh matrix and only
// handed over once the whole file has read, so a failed read never leaves a half-filled result.
#include "language/MatrixFiles.h"

#include "platform/Log.h"

#include <cstdint>
#include <fstream>
#include <iostream>
#include <limits>

namespace RZ {
namespace Dialog {

namespace {

const ku::log::CategoryHandle kCorpusLog = ku::log::addCategory("LibStatisticalSim.Corpus");

/// The number of bytes of an open stream, which is left at its start.
std::uint64_t streamSize(std::ifstream& in) {
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  return size > 0 ? static_cast<std::uint64_t>(size) : 0;
}

/// True when `columns` x `rows` values, each at least one byte, fit in a file of `size` bytes, and
/// neither count alone exceeds it: a header of many columns without rows would otherwise cost a
/// long loop over nothing.
bool fitsInFile(int columns, int rows, std::uint64_t size) {
  if (columns < 0 || rows < 0)
    return false;
  const auto c = static_cast<std::uint64_t>(columns);
  const auto r = static_cast<std::uint64_t>(rows);
  return c <= size && r <= size && c * r <= size;
}

/// True when every value truncates to an int: the conversion of any other is undefined.
bool withinIntRange(const DenseMatrix& values) {
  const double below = static_cast<double>(std::numeric_limits<int>::min()) - 1;
  const double above = static_cast<double>(std::numeric_limits<int>::max()) + 1;
  return ((values.array() > below) && (values.array() < above)).all();
}

/// Reads a whole dense file into `values`: logs `cannotOpen` + path when it cannot be opened, and
/// refuses a header that is missing, cannot fit in the file or exceeds `maxRows` x `maxColumns`
/// (no limit when negative), and a value that is missing.
bool readDenseFile(const char* path, const char* cannotOpen, Eigen::Index maxRows, Eigen::Index maxColumns,
                   DenseMatrix& values) {
  const std::string function = "RZ::Dialog::read_mat_data";
  auto refuse = [&](const std::string& what) {
    KU_LOG_AT(ku::log::Level::Error, kCorpusLog, function) << what << path;
    return false;
  };
  std::ifstream in(path);
  if (!in)
    return refuse(cannotOpen);
  const std::uint64_t size = streamSize(in);
  int columns = 0;
  int rows = 0;
  if (!(in >> columns >> rows))
    return refuse("read_mat_data() No header in ");
  const bool fits = fitsInFile(columns, rows, size) && (maxRows < 0 || rows <= maxRows) &&
                    (maxColumns < 0 || columns <= maxColumns);
  if (!fits)
    return refuse("read_mat_data() Bad size " + std::to_string(columns) + " x " + std::to_string(rows) + " in ");
  values.resize(rows, columns);
  for (Eigen::Index i = 0; i < values.cols(); ++i)
    for (Eigen::Index j = 0; j < values.rows(); ++j)
      if (!(in >> values(j, i)))
        return refuse("read_mat_data() Missing value at row " + std::to_string(j) + " column " + std::to_string(i) +
                      " of ");
  return true;
}

/// Writes `matrix` in the dense format, logging `writing` and, on failure, `cannotOpen` + path.
template <class Matrix>
bool writeDenseFile(const std::string& path, const Matrix& matrix, const char* writing, const char* cannotOpen) {
  const std::string function = "RZ::Dialog::write_mat_data";
  KU_LOG_AT(ku::log::Level::Info, kCorpusLog, function) << writing << path;
  std::ofstream out(path, std::ios::trunc);
  if (!out) {
    KU_LOG_AT(ku::log::Level::Error, kCorpusLog, function) << cannotOpen << path;
    return false;
  }
  out << matrix.cols() << " " << matrix.rows() << "\n";
  for (Eigen::Index i = 0; i < matrix.cols(); ++i) {
    for (Eigen::Index j = 0; j < matrix.rows(); ++j)
      out << matrix(j, i) << " ";
    out << "\n";
  }
  out.close();
  return !out.fail();
}

bool positive(double value) { return value > 0; }

}  // namespace

bool read_mat_data(const char* path, DenseMatrix& matrix) {
  DenseMatrix values;
  if (!readDenseFile(path, "read_mat_data() Cannot open file ", -1, -1, values))
    return false;
  matrix.swap(values);
  return true;
}

bool read_mat_data(const char* path, IntMatrix& matrix) {
  KU_LOG_AT(ku::log::Level::Info, kCorpusLog, "RZ::Dialog::read_mat_data") << " read_mat_data()reading " << path;
  DenseMatrix values;
  if (!readDenseFile(path, " read_mat_data() Cannot open file ", matrix.rows(), matrix.cols(), values))
    return false;
  if (!withinIntRange(values)) {
    KU_LOG_AT(ku::log::Level::Error, kCorpusLog, "RZ::Dialog::read_mat_data")
        << "read_mat_data() Value out of the int range in " << path;
    return false;
  }
  matrix.topLeftCorner(values.rows(), values.cols()) = values.cast<int>();  // the cast truncates toward zero
  return true;
}

bool write_mat_data(const std::string& path, const DenseMatrix& matrix) {
  return writeDenseFile(path, matrix, "[wordsense-corpus write_mat_data()]: writing ",
                        "write_mat_data() Cannot open file ");
}

bool write_mat_data(const char* path, const IntMatrix& matrix) {
  return writeDenseFile(path, matrix, "write_mat_data() writing ", " write_mat_data() Cannot open file ");
}

bool read_smat_data(const std::string& path, SparseMatrix& matrix) {
  const std::string function = "RZ::Dialog::read_smat_data";
  std::ifstream in(path);
  if (!in) {
    KU_LOG_AT(ku::log::Level::Error, kCorpusLog, function) << "read_sparse_data() Cannot open file " << path;
    return false;
  }
  const std::uint64_t size = streamSize(in);
  auto refuse = [&](const char* what) {
    KU_LOG_AT(ku::log::Level::Error, kCorpusLog, function) << "read_sparse_data() " << what << " in " << path;
    return false;
  };
  int columns = 0;
  int unusedRows = 0;
  if (!(in >> columns >> unusedRows))
    return refuse("No header");
  if (columns < 0 || columns > matrix.cols())
    return refuse("Column count out of range");
  Eigen::Index count = 0;
  for (int j = 0; j < columns; ++j) {
    int entries = 0;
    if (!(in >> entries) || !fitsInFile(entries, 1, size))
      return refuse("Bad entry count");
    int previous = -1;
    for (int e = 0; e < entries; ++e) {
      int index = 0;
      double value = 0;
      if (!(in >> index >> value))
        return refuse("Missing entry");
      if (index <= previous) {
        KU_LOG_AT(ku::log::Level::Error, kCorpusLog, function)
            << "read_sparse_data() The word index should be in ascending order";
        return false;
      }
      if (index >= matrix.rows())
        return refuse("Row index out of range");
      previous = index;
      matrix.coeffRef(index, j) = value;
      ++count;
    }
  }
  matrix.makeCompressed();
  if (matrix.nonZeros() == count)
    return true;
  KU_LOG_AT(ku::log::Level::Error, kCorpusLog, function)
      << "read_sparse_data() no_values does not match with data_mat.nnz()";
  KU_LOG_AT(ku::log::Level::Error, kCorpusLog, function) << count << " " << matrix.nonZeros();
  return false;
}

void print_smat(SparseMatrix matrix) {
  for (Eigen::Index i = 0; i < matrix.outerSize(); ++i) {
    std::cout << "[";
    for (SparseMatrix::InnerIterator it(matrix, i); it; ++it)
      std::cout << it.value() << " ";
    std::cout << "]" << std::endl;
  }
}

void print_mat(DenseMatrix matrix) {
  for (Eigen::Index i = 0; i < matrix.cols(); ++i)
    print_vec(matrix.col(i));
}

void print_vec(DenseVector vector) {
  std::cout << "[";
  for (Eigen::Index i = 0; i < vector.size(); ++i)
    if (positive(vector(i)))
      std::cout << vector(i) << " ";
  std::cout << "]" << std::endl;
}

void print_svec(SparseVector vector) {
  std::cout << "[";
  for (SparseVector::InnerIterator it(vector); it; ++it)
    if (positive(it.value()))
      std::cout << it.value() << " ";
  std::cout << "]" << std::endl;
}

}  // namespace Dialog
}  // namespace RZ
