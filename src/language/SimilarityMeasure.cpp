// tf-idf weights, rows shared by rules with equal word lists, cosine ranking and the index
// snapshot writer. The readers of the dictionary and idf files stop at the first line they cannot
// use; the weight matrix filler never inserts an entry that is out of order or outside the matrix.
// The cosine scales vectors whose squares would leave the range of a double, so that every finite
// row gets a finite score, and has none for vectors of different lengths: the rankings leave out
// rows without a finite score. The snapshot writer replaces a file only with a complete one.
#include "language/SimilarityMeasure.h"

#include "platform/Log.h"

#include <QFile>
#include <QSaveFile>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <limits>
#include <sstream>

namespace RZ {
namespace Dialog {

namespace {

const ku::log::CategoryHandle kQueryLog = ku::log::addCategory("LibStatisticalSim.Query");
[[maybe_unused]] const ku::log::CategoryHandle kLearnLog = ku::log::addCategory("LibStatisticalSim.Learn");
[[maybe_unused]] const ku::log::CategoryHandle kMeasureLog =
    ku::log::addCategory("LibStatisticalSim.SimilarityMeasure");

constexpr int kComparePrecision = 15;  // significant digits of compare_files' output

/// The reals of `line` up to its first token that is not a number.
std::vector<double> readReals(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> values;
  double value = 0;
  while (in >> value)
    values.push_back(value);
  return values;
}

template <class Key>
void countInto(std::map<Key, int>& counts, const Key& key) {
  ++counts[key];
}

/// The sums of a cosine of `a` / `scaleA` and `b` / `scaleB`, of equal lengths.
struct Products {
  double dot = 0;
  double na = 0;
  double nb = 0;

  double cosine() const { return dot == 0 ? 0 : (dot / std::sqrt(na)) / std::sqrt(nb); }
};

Products products(const std::vector<double>& a, const std::vector<double>& b, double scaleA, double scaleB) {
  Products sums;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const double x = a[i] / scaleA;
    const double y = b[i] / scaleB;
    sums.dot = sums.dot + x * y;
    sums.na = sums.na + x * x;
    sums.nb = sums.nb + y * y;
  }
  return sums;
}

double largestMagnitude(const std::vector<double>& values) {
  double largest = 0;
  for (double value : values)
    largest = std::max(largest, std::fabs(value));
  return largest;
}

/// One warning for the rules a ranking left out, if any.
void warnLeftOut(const std::vector<int>& leftOut, std::size_t queryLength) {
  if (leftOut.empty())
    return;
  KU_LOG_WARNING(kQueryLog) << "Left " << leftOut.size() << " rules out of the ranking, the first rule "
                            << leftOut.front() << ": their rows have no finite score or another length than "
                            << "the query's " << queryLength;
}

/// Appends `items` to `out` separated by single blanks.
template <class Items>
void joinInto(std::ostream& out, const Items& items) {
  bool first = true;
  for (const auto& item : items) {
    out << (first ? "" : " ") << item;
    first = false;
  }
}

}  // namespace

Dictionary read_dictionary(const std::string& path) {
  Dictionary dictionary;
  std::ifstream in(path);
  std::string line;
  for (int number = 0; std::getline(in, line); ++number) {
    std::istringstream words(line);
    std::string word;
    if (!(words >> word))
      break;
    dictionary[word] = number;
  }
  return dictionary;
}

int vocabulary_rows(const Dictionary& dictionary) {
  int rows = 0;
  for (const auto& entry : dictionary)
    rows = std::max(rows, entry.second + 1);
  return rows;
}

IdfTable read_idf(const std::string& path) {
  IdfTable idf;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    int index = 0;
    double value = 0;
    if (!(fields >> index >> value))
      break;
    idf[index] = value;
  }
  return idf;
}

void words_to_ids(const Sentences& sentences, const Dictionary& dictionary, SentenceIds& out) {
  for (const auto& sentence : sentences) {
    std::vector<int> ids;
    for (const std::string& word : sentence.second) {
      const auto found = dictionary.find(word);
      if (found != dictionary.end())
        ids.push_back(found->second);
    }
    out[sentence.first] = std::move(ids);
  }
}

void tfidf(const SentenceIds& ids, const IdfTable& idf, SentenceWeights& out) {
  for (const auto& sentence : ids) {
    std::map<int, int> counts;
    for (int index : sentence.second)
      countInto(counts, index);
    std::map<int, double> weights;
    for (const auto& count : counts) {
      const auto found = idf.find(count.first);
      if (found != idf.end()) {
        weights[count.first] = count.second * found->second;
      } else {
        KU_LOG_INFO(kQueryLog) << count.first << " does not exist";
        weights[count.first] = count.second;
      }
    }
    out[sentence.first] = std::move(weights);
  }
}

void read_smat_data_OPTIM(const SentenceWeights& weights, SparseMatrix& matrix) {
  Eigen::VectorXi sizes = Eigen::VectorXi::Zero(matrix.cols());
  Eigen::Index k = 0;
  for (auto it = weights.begin(); it != weights.end() && k < matrix.cols(); ++it, ++k)
    sizes(k) = static_cast<int>(it->second.size());
  matrix.reserve(sizes);
  k = 0;
  for (const auto& sentence : weights) {
    // The indexes of a weight map come in strictly ascending order: each insertion is new.
    for (const auto& entry : sentence.second) {
      if (entry.first < 0 || entry.first >= matrix.rows() || k >= matrix.cols()) {
        KU_LOG_ERROR(kQueryLog) << "The word index " << entry.first << " lies outside the matrix";
        continue;
      }
      matrix.insert(entry.first, k) = entry.second;
    }
    ++k;
  }
}

void matrix_columns(const DenseMatrix& matrix, Vectors& out) {
  for (Eigen::Index i = 0; i < matrix.cols(); ++i)
    out.emplace_back(matrix.col(i).data(), matrix.col(i).data() + matrix.rows());
}

std::map<std::string, int> count_words(const Sentences& lists) {
  std::map<std::string, int> counts;
  for (const auto& list : lists)
    for (const std::string& word : list.second)
      countInto(counts, word);
  return counts;
}

void unique_rule_rows(const std::map<std::string, int>& counts, const Sentences& lists, int threshold,
                      RowMap& rowMap, Sentences& rowWords) {
  std::map<std::set<std::string>, int> rowOfSet;
  for (const auto& rule : lists) {
    if (rule.second.empty())
      continue;
    std::vector<std::string> kept;
    for (const std::string& word : rule.second) {
      const auto count = counts.find(word);
      if (count == counts.end() || count->second > threshold)
        kept.push_back(word);
    }
    const std::set<std::string> set(kept.begin(), kept.end());
    const auto found = rowOfSet.find(set);
    if (found != rowOfSet.end()) {
      rowMap[rule.first] = found->second;
      continue;
    }
    const int row = static_cast<int>(rowOfSet.size());
    rowOfSet.emplace(set, row);
    rowMap[rule.first] = row;
    rowWords[rule.first] = std::move(kept);
  }
}

double cosine(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size())
    return std::numeric_limits<double>::quiet_NaN();
  const Products plain = products(a, b, 1, 1);
  if (std::isfinite(plain.dot) && std::isnormal(plain.na) && std::isnormal(plain.nb))
    return plain.cosine();
  // Squares beyond the range of a double, or below it: the cosine of the vectors scaled to a
  // largest component of 1 is the same number, and their products cannot overflow.
  const double scaleA = largestMagnitude(a);
  const double scaleB = largestMagnitude(b);
  if (scaleA == 0 || scaleB == 0)
    return 0;
  return products(a, b, scaleA, scaleB).cosine();
}

void rank_rules(const Vectors& index, const std::vector<double>& query, Ranking& out,
                const std::set<int>& active, const RowMap& rowMap) {
  std::vector<int> leftOut;
  for (int id : active) {
    const auto row = rowMap.find(id);
    if (row == rowMap.end() || row->second < 0 || static_cast<std::size_t>(row->second) >= index.size())
      continue;
    const double score = cosine(query, index[static_cast<std::size_t>(row->second)]);
    if (std::isfinite(score))
      out[score].push_back(id);
    else
      leftOut.push_back(id);
  }
  warnLeftOut(leftOut, query.size());
}

Ranking rank_until_exact(const Vectors& vectors, const std::vector<double>& query, std::set<int> active) {
  Ranking ranking;
  std::vector<int> leftOut;
  for (int id : active) {
    if (id < 0 || static_cast<std::size_t>(id) >= vectors.size())
      continue;
    const double score = cosine(query, vectors[static_cast<std::size_t>(id)]);
    if (!std::isfinite(score)) {
      leftOut.push_back(id);
      continue;
    }
    ranking[score].push_back(id);
    if (score >= 1.0)
      break;
  }
  warnLeftOut(leftOut, query.size());
  return ranking;
}

bool write_index(const Vectors& index, const Sentences& ruleWords, const RowMap& rowMap, const std::string& path) {
  std::map<int, std::vector<int>> rulesOfRow;
  for (const auto& entry : rowMap)
    rulesOfRow[entry.second].push_back(entry.first);
  std::ostringstream out;
  for (const auto& row : rulesOfRow) {
    out << row.first << "\n";
    joinInto(out, row.second);
    out << "\n";
    const auto words = ruleWords.find(row.second.front());
    if (words != ruleWords.end())
      joinInto(out, words->second);
    out << "\n";
    if (row.first >= 0 && static_cast<std::size_t>(row.first) < index.size())
      joinInto(out, index[static_cast<std::size_t>(row.first)]);
    out << "\n";
  }
  // A temporary file beside the snapshot takes its place only once complete, so a failed or
  // interrupted write leaves the previous snapshot whole.
  QSaveFile file(QFile::decodeName(path.c_str()));
  const std::string text = out.str();
  return file.open(QIODevice::WriteOnly) &&
         file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size()) &&
         file.commit();
}

std::map<std::string, int> read_corpus_file(const std::string& path, std::map<int, std::string>& lines) {
  std::map<std::string, int> counts;
  std::ifstream in(path);
  std::string line;
  for (int number = 0; std::getline(in, line); ++number) {
    std::size_t start = 0;
    while (start <= line.size()) {
      const std::size_t end = std::min(line.find(' ', start), line.size());
      if (end > start)
        countInto(counts, line.substr(start, end - start));
      start = end + 1;
    }
    lines[number] = line;
  }
  return counts;
}

Vectors read_vectors_file(const std::string& path) {
  Vectors vectors;
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line))
    vectors.push_back(readReals(line));
  return vectors;
}

void compare_files(const std::string& input, const std::string& output) {
  std::cout << "\n caclulating similarities \n";
  std::ifstream in(input);
  std::ofstream out(output, std::ios::trunc);
  out << std::setprecision(kComparePrecision);
  std::string first;
  std::string second;
  std::getline(in, first);
  while (std::getline(in, first)) {
    std::getline(in, second);
    out << cosine(readReals(first), readReals(second)) << "\n";
    second.clear();
  }
}

void print_doubles(const std::vector<double>& values) {
  std::cout << values.size() << "\n";
  for (double value : values)
    std::cout << value << " ";
  std::cout << "\n";
}

void print_rows(const Vectors& rows) {
  for (const std::vector<double>& row : rows) {
    for (double value : row)
      std::cout << value << " ";
    std::cout << "\n";
  }
}

void print_query_weights(const std::vector<std::map<int, double>>& weights) {
  for (const std::map<int, double>& query : weights) {
    std::cout << "query index " << "\n[\n";
    for (const auto& entry : query)
      std::cout << "word index " << entry.first << "\n" << "tfidf " << entry.second << "\n";
    std::cout << "]" << "\n";
  }
}

void print_distances(const Ranking& ranking, const Sentences& ruleWords, int limit) {
  int position = 0;
  for (const auto& entry : ranking) {
    std::cout << " distance " << entry.first << "\n[ ";
    for (int id : entry.second) {
      std::cout << "index " << id << "\n";
      const auto words = ruleWords.find(id);
      if (words != ruleWords.end())
        joinInto(std::cout, words->second);
      std::cout << "\n";
    }
    std::cout << " ]" << "\n\n";
    if (position++ >= limit)
      break;
  }
}

}  // namespace Dialog
}  // namespace RZ
