// Weights, similarity and ranking of the statistical similarity model: the dictionary and idf
// files, tf-idf weights of sentences and the sparse weight matrix built from them, the grouping of
// rules with equal word lists into shared rows, the cosine of sense vectors, the ranking of the
// active rules, and the index snapshot writer. Sentences are keyed by an int (a rule id, 0 for an
// input) in ordered maps, so every loop runs in ascending key order and each column of the weight
// matrix is filled in ascending row order, the cheap insertion order of compressed columns.
#pragma once

#include "language/MatrixFiles.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace RZ {
namespace Dialog {

using Dictionary = std::map<std::string, int>;            // word -> dictionary index
using IdfTable = std::map<int, double>;                   // dictionary index -> idf
using Sentences = std::map<int, std::vector<std::string>>;  // key -> words
using SentenceIds = std::map<int, std::vector<int>>;        // key -> dictionary indexes
using SentenceWeights = std::map<int, std::map<int, double>>;  // key -> index -> weight
using Vectors = std::vector<std::vector<double>>;
using Ranking = std::map<double, std::vector<int>>;  // score -> ids with that score, ascending
using RowMap = std::map<int, int>;                   // rule id -> row

/// The first token of each line mapped to the line's number from 0, up to the first empty line.
/// A repeated word keeps its later number. Empty when the file cannot be opened.
Dictionary read_dictionary(const std::string& path);

/// Rows a weight matrix needs for `dictionary`: its largest index + 1 (a dictionary that repeats a
/// word has fewer entries than that), 0 when empty.
int vocabulary_rows(const Dictionary& dictionary);

/// "index idf" per line, up to the first line that does not start with both; a later line for the
/// same index wins. Empty when the file cannot be opened.
IdfTable read_idf(const std::string& path);

/// out[key] = the dictionary indexes of the sentence's known words, in word order.
void words_to_ids(const Sentences& sentences, const Dictionary& dictionary, SentenceIds& out);

/// out[key] = index -> count x idf (the bare count, logged, for an index without idf).
void tfidf(const SentenceIds& ids, const IdfTable& idf, SentenceWeights& out);

/// Inserts the k-th sentence's weights into column k of `matrix`, sized by the caller. An entry
/// outside the matrix is logged and skipped.
void read_smat_data_OPTIM(const SentenceWeights& weights, SparseMatrix& matrix);

/// Appends each column of `matrix`, in order, to `out`.
void matrix_columns(const DenseMatrix& matrix, Vectors& out);

/// word -> number of occurrences over all lists.
std::map<std::string, int> count_words(const Sentences& lists);

/// Numbers the distinct kept word sets from 0 in ascending rule id: a word is kept when it has no
/// count or a count above `threshold`. Every rule with a non-empty list gets the row of its set in
/// `rowMap`; `rowWords` gets each row's first rule id and its kept words.
void unique_rule_rows(const std::map<std::string, int>& counts, const Sentences& lists, int threshold,
                      RowMap& rowMap, Sentences& rowWords);

/// Cosine similarity of `a` and `b`; 0 when their dot product is 0. Finite for any finite vectors
/// of equal lengths: vectors whose squares leave the range of a double are scaled first. Not a
/// number when the lengths differ: vectors of two sense spaces have no cosine.
double cosine(const std::vector<double>& a, const std::vector<double>& b);

/// Adds every active rule that has a row within `index` to `out`, under its cosine with `query`.
/// Rules whose score is not a finite number (a row holding an infinity, or of another length than
/// the query) are left out, with one warning for all of them.
void rank_rules(const Vectors& index, const std::vector<double>& query, Ranking& out,
                const std::set<int>& active, const RowMap& rowMap);

/// The same with the vector of rule id i at position i of `vectors`, stopping right after the first
/// score of 1.0 or more; ids outside `vectors` are skipped, those without a finite score left out
/// with one warning.
Ranking rank_until_exact(const Vectors& vectors, const std::vector<double>& query, std::set<int> active);

/// Writes the index snapshot: per row, in ascending order, four lines: the row number, its rule ids,
/// the words of its lowest rule id, its vector. The file is replaced only once the new text is
/// complete; false, with the previous file untouched, when it cannot be written.
bool write_index(const Vectors& index, const Sentences& ruleWords, const RowMap& rowMap, const std::string& path);

/// word -> occurrences over the file's blank-separated lines; `lines` gets each line by number.
std::map<std::string, int> read_corpus_file(const std::string& path, std::map<int, std::string>& lines);

/// The reals of every line after the first, each line up to its first non-number.
Vectors read_vectors_file(const std::string& path);

/// Writes the cosine of each pair of lines after the first of `input` to `output`, one per line:
/// "nan" for a pair of different lengths.
void compare_files(const std::string& input, const std::string& output);

/// Console printers of these data (standard output).
void print_doubles(const std::vector<double>& values);
void print_rows(const Vectors& rows);
void print_query_weights(const std::vector<std::map<int, double>>& weights);
void print_distances(const Ranking& ranking, const Sentences& ruleWords, int limit);

}  // namespace Dialog
}  // namespace RZ
