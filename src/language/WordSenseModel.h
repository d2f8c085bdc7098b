// The word-sense model and the projection of weighted sentences into its sense space. The model
// gives every dictionary word a dense sense vector of dimension `dim`; a sentence's sense vector is
// the solution of a small dim x dim system that mixes the model's scatter over the whole vocabulary
// (`modelScatter`, computed once per load) with the scatter of the sentence's own words, so that a
// projection costs one dim x dim solve however large the vocabulary is.
// Files: "model" holds dim, lambda and wm; "model.conf" holds the vectors in the dense matrix text
// format (one column per word, in dictionary index order).
#pragma once

#include "language/MatrixFiles.h"

#include <string>
#include <vector>

namespace RZ {
namespace Dialog {

struct WordSenseModel {
  DenseMatrix vectors;  // dim x vocabulary: column w is the sense vector of word index w
  int dim = 0;          // dimension of the sense space; 0 while no model is loaded
  double lambda = 0;    // added on the diagonal of every system the projection solves
  double wm = 0;        // share of the model's scatter; the sentence's own scatter gets 1 - wm
};

/// The weighted sentences of one projection, built from a vocabulary x n sparse weight matrix.
struct Corpus {
  SparseMatrix weights;                     // A(w, i): weight of word w in sentence i, positive
  SparseMatrix presence;                    // 1 wherever `weights` stores an entry
  std::vector<SparseVector> weightColumns;  // column i of `weights`
  std::vector<SparseVector> presenceColumns;  // column i of `presence`
};

/// Reads the model file at `path` and its vectors from `path` + ".conf" into `model`. False, with
/// `model` emptied (dim 0), when either file cannot be read, dim is not within 1 to 4096, or the
/// vectors do not have exactly dim rows and at least dim columns; the error names the file at
/// fault. Logs on "LibStatisticalSim.Model".
bool read_wordsense_model(const std::string& path, WordSenseModel& model);

/// Writes dim, lambda and wm (one per line) to `path` and the vectors to `path` + ".conf", so that
/// `read_wordsense_model` reads the same model back. False when a file cannot be written.
bool write_wordsense_model(const char* path, const WordSenseModel& model);

/// wm * vectors * vectors^T: the dim x dim scatter of the whole vocabulary.
DenseMatrix model_scatter(const WordSenseModel& model);

/// Fills `corpus` from the weight matrix. Always true.
bool build_corpus(Corpus& corpus, const SparseMatrix& weights);

/// Releases the per-sentence columns of `corpus` once its projection is done.
void free_corpus_columns(Corpus& corpus);

/// Replaces `out` by a dim x n matrix whose column i is the sense vector of sentence i, and answers
/// n. A sentence without words, a singular system, or a model whose vectors or scatter do not have
/// dim rows gives a zero vector; words whose index has no vector, or whose weight is not positive,
/// are left out.
int project_senses(const Corpus& corpus, const WordSenseModel& model, DenseMatrix& out,
                   const DenseMatrix& modelScatter);

}  // namespace Dialog
}  // namespace RZ
