// Word-sense model files and the sense projection. The projection gathers the vectors of the
// sentence's words into D, forms M = modelScatter + (1 - wm) D D^T + lambda I and answers
// (M^-1 D) t, t being the words' weights. M is factorised with partial pivoting and its condition
// is checked first: a singular system answers a zero vector rather than infinities or NaN, which
// would poison every cosine and the ordered score maps built from them.
#include "language/WordSenseModel.h"

#include "platform/Log.h"

#include <Eigen/LU>
#include <fstream>

namespace RZ {
namespace Dialog {

namespace {

const ku::log::CategoryHandle kModelLog = ku::log::addCategory("LibStatisticalSim.Model");
const char* const kReadFunction = "RZ::Dialog::read_wordsense_model";

// Below this reciprocal condition number the system is taken as singular.
constexpr double kMinReciprocalCondition = 1e-12;
// Far above the dimension of any real model (a few hundred): a dim x dim scatter stays within
// 128 MB, and no model file can make the projection allocate or solve more than that.
constexpr int kMaxDimension = 4096;

bool readParameters(const std::string& path, WordSenseModel& model) {
  std::ifstream in(path);
  if (!in) {
    KU_LOG_AT(ku::log::Level::Error, kModelLog, kReadFunction) << " read_wordsense_model() Cannot open file " << path;
    return false;
  }
  if (!(in >> model.dim >> model.lambda >> model.wm)) {
    KU_LOG_AT(ku::log::Level::Error, kModelLog, kReadFunction) << " read_wordsense_model() Bad parameters in " << path;
    return false;
  }
  if (model.dim <= 0 || model.dim > kMaxDimension) {
    KU_LOG_AT(ku::log::Level::Error, kModelLog, kReadFunction)
        << " read_wordsense_model() The dimension " << model.dim << " is not within 1 to " << kMaxDimension << " in "
        << path;
    return false;
  }
  return true;
}

/// True when the vectors read from `vectorsPath` fit the model's dimension: exactly dim rows, and at
/// least dim vectors, since a sense space cannot have more dimensions than the words spanning it.
bool vectorsFit(const WordSenseModel& model, const std::string& vectorsPath) {
  if (model.vectors.rows() == model.dim && model.vectors.cols() >= model.dim)
    return true;
  KU_LOG_AT(ku::log::Level::Error, kModelLog, kReadFunction)
      << " read_wordsense_model() " << vectorsPath << " has " << model.vectors.cols() << " vectors of "
      << model.vectors.rows() << " rows for the dimension " << model.dim;
  return false;
}

/// The sense vector of one sentence, or zeros when its system is singular.
DenseVector projectSentence(const SparseVector& weights, const WordSenseModel& model,
                            const DenseMatrix& modelScatter) {
  std::vector<Eigen::Index> words;
  std::vector<double> kept;
  for (SparseVector::InnerIterator it(weights); it; ++it)
    if (it.value() > 0 && it.index() < model.vectors.cols()) {
      words.push_back(it.index());
      kept.push_back(it.value());
    }
  const DenseVector zero = DenseVector::Zero(model.dim);
  if (words.empty())
    return zero;
  DenseMatrix d(model.dim, static_cast<Eigen::Index>(words.size()));
  for (std::size_t c = 0; c < words.size(); ++c)
    d.col(static_cast<Eigen::Index>(c)) = model.vectors.col(words[c]);
  const Eigen::Map<const DenseVector> t(kept.data(), static_cast<Eigen::Index>(kept.size()));
  DenseMatrix m = modelScatter + (1 - model.wm) * (d * d.transpose());
  m += model.lambda * DenseMatrix::Identity(model.dim, model.dim);
  const Eigen::PartialPivLU<DenseMatrix> lu(m);
  if (!(lu.rcond() > kMinReciprocalCondition))
    return zero;
  const DenseVector v = lu.solve(d) * t;
  return v.allFinite() ? v : zero;
}

}  // namespace

bool read_wordsense_model(const std::string& path, WordSenseModel& model) {
  KU_LOG_INFO(kModelLog) << "read_wordsense_model() from " << path;
  WordSenseModel read;
  const std::string vectorsPath = path + ".conf";
  if (!readParameters(path, read) || !read_mat_data(vectorsPath.c_str(), read.vectors) ||
      !vectorsFit(read, vectorsPath)) {
    model = WordSenseModel();
    return false;
  }
  model = std::move(read);
  return true;
}

bool write_wordsense_model(const char* path, const WordSenseModel& model) {
  KU_LOG_INFO(kModelLog) << "write_wordsense_model into " << path << "\n";
  std::ofstream out(path, std::ios::trunc);
  if (!out) {
    KU_LOG_ERROR(kModelLog) << "write_wordsense_model Cannot open file " << path << "\n";
    return false;
  }
  out << model.dim << "\n" << model.lambda << "\n" << model.wm << "\n";
  out.close();
  return !out.fail() && write_mat_data(std::string(path) + ".conf", model.vectors);
}

DenseMatrix model_scatter(const WordSenseModel& model) {
  return model.wm * (model.vectors * model.vectors.transpose());
}

bool build_corpus(Corpus& corpus, const SparseMatrix& weights) {
  corpus.weights = weights;
  corpus.weights.makeCompressed();
  corpus.presence = corpus.weights;
  corpus.presence.coeffs().setOnes();
  corpus.weightColumns.clear();
  corpus.presenceColumns.clear();
  for (Eigen::Index i = 0; i < weights.cols(); ++i) {
    corpus.weightColumns.emplace_back(corpus.weights.col(i));
    corpus.presenceColumns.emplace_back(corpus.presence.col(i));
  }
  return true;
}

void free_corpus_columns(Corpus& corpus) {
  std::vector<SparseVector>().swap(corpus.weightColumns);
  std::vector<SparseVector>().swap(corpus.presenceColumns);
}

int project_senses(const Corpus& corpus, const WordSenseModel& model, DenseMatrix& out,
                   const DenseMatrix& modelScatter) {
  const auto n = static_cast<Eigen::Index>(corpus.weightColumns.size());
  out = DenseMatrix::Zero(model.dim, n);
  const bool consistent = model.vectors.rows() == model.dim && modelScatter.rows() == model.dim &&
                          modelScatter.cols() == model.dim;
  if (!consistent)
    return static_cast<int>(n);
  for (Eigen::Index i = 0; i < n; ++i)
    out.col(i) = projectSentence(corpus.weightColumns[static_cast<std::size_t>(i)], model, modelScatter);
  return static_cast<int>(n);
}

}  // namespace Dialog
}  // namespace RZ
