// Dense and sparse matrices in plain text files, the storage of the statistical similarity model's
// numbers. Both formats are whitespace-separated numbers: a dense file gives its column count, its
// row count and then the values column by column; a sparse file gives its column count, a row count
// that is not used, and per column the number of entries followed by (row, value) pairs in strictly
// ascending row order. Every reader checks each extraction and refuses sizes that the file cannot
// hold or entries that lie outside the matrix, so no file can make it allocate or write out of
// bounds; a refusal is logged on "LibStatisticalSim.Corpus" and answered with false.
#pragma once

#include <Eigen/Dense>
#include <Eigen/Sparse>
#include <string>

namespace RZ {
namespace Dialog {

using DenseMatrix = Eigen::MatrixXd;
using IntMatrix = Eigen::Matrix<int, Eigen::Dynamic, Eigen::Dynamic>;
using SparseMatrix = Eigen::SparseMatrix<double>;  // compressed column storage
using DenseVector = Eigen::VectorXd;
using SparseVector = Eigen::SparseVector<double>;

/// Reads a dense file into `matrix`, resized to its R x C. False when the file cannot be opened,
/// holds a negative header or one that asks for more rows, columns or values than it has bytes, or
/// ends (or holds a non-number) before its C x R values; `matrix` then stays as it was.
bool read_mat_data(const char* path, DenseMatrix& matrix);

/// Reads a dense file of integers into the top-left R x C block of `matrix`, which the caller has
/// sized; each value is read as a real and truncated toward zero. False when the file cannot be
/// opened, its header exceeds `matrix` or the file, a value is missing or does not truncate to an
/// int; `matrix` is then unchanged.
bool read_mat_data(const char* path, IntMatrix& matrix);

/// Writes `matrix` in the dense format: "C R" on the first line, then one line per column, each
/// value followed by a blank; reals with six significant digits. False when the file cannot be opened.
bool write_mat_data(const std::string& path, const DenseMatrix& matrix);
bool write_mat_data(const char* path, const IntMatrix& matrix);

/// Reads a sparse file into `matrix`, sized by the caller, and compresses it. False when the file
/// cannot be opened, a count or an index is out of range or missing, a column's rows are not
/// strictly ascending (the entries before the offending one stay inserted), or the matrix ends with
/// more stored entries than the file gave (it held entries before).
bool read_smat_data(const std::string& path, SparseMatrix& matrix);

/// Console printers: one line "[v v ... ]" per column. `print_smat` prints every stored value; the
/// others print only the values greater than 0.
void print_smat(SparseMatrix matrix);
void print_mat(DenseMatrix matrix);
void print_vec(DenseVector vector);
void print_svec(SparseVector vector);

}  // namespace Dialog
}  // namespace RZ
