// Model folder, rule rows and matching of the statistical similarity model. Loading reads the
// dictionary, idf and word-sense files and checks that the sense vectors cover every dictionary
// index; the rule rows come from the index snapshot, whose rows of the wrong length are dropped,
// so every row that ranking reads has the model's dimension, and every load of model files drops
// the rows, rule words and normaliser made for the files loaded before, so that no row of another
// model outlives it. The language code is checked before it goes into a path, and the model folder
// is written only by the two rebuilds, which refuse to run without a word-sense model, a dictionary
// or a rule holding one of its words (they would replace good rows by none) and replace a snapshot
// only once its new text is complete.
#include "language/StatisticalSimPrivate.h"

#include "platform/Log.h"
#include "platform/Path.h"

#include <QDir>
#include <QFileInfo>
#include <boost/filesystem/path.hpp>
#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

namespace RZ {
namespace Dialog {

namespace {

const ku::log::CategoryHandle kCommandLog = ku::log::addCategory("LibStatisticalSim.Command");

constexpr int kDefaultMaxResults = 20;
constexpr int kLanguageMaxResults = 10;
// "/" + a three-letter code + "/" + "model/": what separates a model folder from its base folder.
constexpr std::size_t kModelPathSuffix = 11;

using WordList = std::vector<std::string>;
using Snapshot = std::map<WordList, std::vector<double>>;  // word list -> row vector

bool exists(const std::string& path) { return QFileInfo::exists(QString::fromStdString(path)); }

std::string nativePath(const std::string& path) {
  return QDir::toNativeSeparators(QString::fromStdString(path)).toStdString();
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string trimmed(const std::string& word) {
  std::size_t begin = 0;
  std::size_t end = word.size();
  while (begin < end && isBlank(word[begin]))
    ++begin;
  while (end > begin && isBlank(word[end - 1]))
    --end;
  return word.substr(begin, end - begin);
}

/// The distinct words of `words`, sorted in byte order.
WordList distinctSorted(WordList words) {
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  return words;
}

/// The row records of a snapshot, up to the first whose number line is not an integer. Rows whose
/// length is not `dim` are dropped, and logged as `function`: ranking must never read past a row.
Snapshot readSnapshot(const std::string& path, int dim, const char* function) {
  Snapshot snapshot;
  std::ifstream in(path);
  std::string number;
  std::string ids;
  std::string words;
  std::string values;
  while (std::getline(in, number)) {
    std::istringstream numberLine(number);
    int row = 0;
    if (!(numberLine >> row))
      break;
    ids.clear();
    words.clear();
    values.clear();
    std::getline(in, ids);
    std::getline(in, words);
    std::getline(in, values);
    std::istringstream wordLine(words);
    WordList key{std::istream_iterator<std::string>(wordLine), std::istream_iterator<std::string>()};
    std::istringstream valueLine(values);
    std::vector<double> vector{std::istream_iterator<double>(valueLine), std::istream_iterator<double>()};
    if (static_cast<int>(vector.size()) != dim) {
      KU_LOG_AT(ku::log::Level::Info, kCommandLog, function)
          << "Dropped row " << row << " of " << vector.size() << " values, not " << dim;
      continue;
    }
    snapshot[distinctSorted(std::move(key))] = std::move(vector);
  }
  return snapshot;
}

/// The rules of a load split by whether the snapshot holds their word list.
struct Classification {
  std::map<WordList, std::set<int>> known;    // found list -> its rules
  std::map<WordList, std::set<int>> unknown;  // missing list -> its rules
  Sentences found;                            // every rule whose list was found
  Sentences toCompile;                        // lowest rule id of each missing list -> the list
};

Classification classify(const Sentences& ruleWords, const Snapshot& snapshot) {
  Classification result;
  for (const auto& rule : ruleWords) {
    const bool isKnown = snapshot.count(rule.second) > 0;
    auto& table = isKnown ? result.known : result.unknown;
    const bool first = table.find(rule.second) == table.end();
    table[rule.second].insert(rule.first);
    if (isKnown)
      result.found.insert(rule);
    else if (first)
      result.toCompile.insert(rule);
  }
  return result;
}

/// The four count lines of a snapshot load; `last` names the count of lists left to compute.
void logCounts(const std::string& function, std::size_t walked, const Classification& rules, const char* last) {
  KU_LOG_AT(ku::log::Level::Info, kCommandLog, function) << "Total new rules IDs: " << walked;
  KU_LOG_AT(ku::log::Level::Info, kCommandLog, function) << "known rules: " << rules.known.size();
  KU_LOG_AT(ku::log::Level::Info, kCommandLog, function) << "unique unknown rules: " << rules.unknown.size();
  KU_LOG_AT(ku::log::Level::Info, kCommandLog, function) << last << rules.toCompile.size();
}

/// Row vectors in row order: for each distinct list, the snapshot's vector, or else the next
/// computed one.
Vectors mergeRows(const Sentences& ruleWords, const Snapshot& snapshot, const Vectors& computed) {
  Vectors merged;
  std::set<WordList> seen;
  std::size_t next = 0;
  for (const auto& rule : ruleWords) {
    if (!seen.insert(rule.second).second)
      continue;
    const auto found = snapshot.find(rule.second);
    if (found != snapshot.end())
      merged.push_back(found->second);
    else if (next < computed.size())
      merged.push_back(computed[next++]);
  }
  return merged;
}

/// Every folder a model was looked for in, for the message of a failed choice: the candidate,
/// then the package's folder in each data folder, in search order.
std::string lookedFor(const std::string& candidate, const std::string& packaged) {
  std::string folders = candidate;
  for (const std::string& folder : ku::path::dataPaths("dialog/" + packaged))
    folders += " nor " + folder;
  return folders;
}

}  // namespace

StatisticalSimPrivate::StatisticalSimPrivate() : fMaxResults(kDefaultMaxResults) {}

StatisticalSimPrivate::StatisticalSimPrivate(const std::string& language)
    : fMaxResults(kLanguageMaxResults), fLanguage(language) {}

StatisticalSimPrivate::~StatisticalSimPrivate() = default;

bool StatisticalSimPrivate::xSetModel(const std::string& folder, const std::string& language) {
  const std::vector<std::string> supported = StatisticalSim::supportedLanguages();
  if (std::find(supported.begin(), supported.end(), language) == supported.end()) {
    KU_LOG_ERROR(kCommandLog) << "SetModel(): Unsupported language: " << language;
    return false;
  }
  fLanguage = language;
  const std::string candidate = folder + "/" + language + "/";
  if (exists(candidate)) {
    fBasePath = candidate;
  } else {
    const std::string packaged = "statisticalsim/data/" + language + "/";
    const std::string found = ku::path::findData("dialog", packaged, false);
    if (found.empty() || !exists(found)) {
      KU_LOG_ERROR(kCommandLog) << "SetModel(): Semantic model file not found: " << lookedFor(candidate, packaged);
      return false;
    }
    fBasePath = found;
    KU_LOG_INFO(kCommandLog) << "SetModel(): " << candidate << " not found  using default model " << found;
  }
  fModelPath = fBasePath + "model/";
  fModelFile = nativePath(fModelPath + "model");
  fIdfFile = nativePath(fModelPath + "idf");
  fVocabFile = nativePath(fModelPath + "dictionary");
  return xLoadModel();
}

bool StatisticalSimPrivate::xLoadModel() {
  xDropRows();
  fRefusalLogged = false;
  fVocab = read_dictionary(fVocabFile);
  fIdf = read_idf(fIdfFile);
  const bool read = read_wordsense_model(fModelFile, fModel);
  const int needed = vocabulary_rows(fVocab);
  if (read && fModel.vectors.cols() < needed) {
    KU_LOG_ERROR(kCommandLog) << "The word-sense model " << fModelFile << ".conf has " << fModel.vectors.cols()
                              << " vectors for a dictionary of " << needed << " indexes";
    fModel = WordSenseModel();
  }
  if (fModel.dim == 0) {
    fModelScatter = DenseMatrix();
    return false;
  }
  fModelScatter = model_scatter(fModel);
  return true;
}

void StatisticalSimPrivate::xDropRows() {
  fIndex.clear();
  fRuleRow.clear();
  fRuleWords.clear();
  fRuleVocab.clear();
  fWordSimilarities.clear();
  fStemmer.reset();
}

Sentences StatisticalSimPrivate::xRuleWords(const Sentences& texts, const Stemmer& stemmer, bool keepEmpty) const {
  Sentences ruleWords;
  for (const auto& rule : texts) {
    WordList counted;
    for (const std::string& text : rule.second) {
      WordList words;
      stemmer.stem(text, words);
      for (const std::string& word : words) {
        const std::string clean = trimmed(word);
        if (!clean.empty() && fVocab.count(clean) > 0)
          counted.push_back(clean);
      }
    }
    if (keepEmpty || !counted.empty())
      ruleWords[rule.first] = distinctSorted(std::move(counted));
  }
  return ruleWords;
}

bool StatisticalSimPrivate::xSenseVectors(const Sentences& lists, Vectors& out) const {
  SentenceIds ids;
  words_to_ids(lists, fVocab, ids);
  SentenceWeights weights;
  tfidf(ids, fIdf, weights);
  SparseMatrix matrix(vocabulary_rows(fVocab), static_cast<Eigen::Index>(lists.size()));
  read_smat_data_OPTIM(weights, matrix);
  Corpus corpus;
  if (!build_corpus(corpus, matrix))
    return false;
  DenseMatrix senses;
  project_senses(corpus, fModel, senses, fModelScatter);
  free_corpus_columns(corpus);
  matrix_columns(senses, out);
  return true;
}

bool StatisticalSimPrivate::xCanRebuild() const {
  if (fModel.dim == 0 || fModelPath.empty()) {
    KU_LOG_ERROR(kCommandLog) << "No word-sense model loaded: the index is not rebuilt";
    return false;
  }
  if (fVocab.empty()) {
    KU_LOG_ERROR(kCommandLog) << "No dictionary word read from " << fVocabFile << ": the index is not rebuilt";
    return false;
  }
  return true;
}

bool StatisticalSimPrivate::xAnyRuleWord(const Sentences& ruleWords) const {
  for (const auto& rule : ruleWords)
    if (!rule.second.empty())
      return true;
  KU_LOG_ERROR(kCommandLog) << "No rule holds a word of the dictionary " << fVocabFile
                            << ": the index is not rebuilt";
  return false;
}

bool StatisticalSimPrivate::xKeptOrDropped(bool built) {
  // Half-made rule vectors (a normaliser without rows, rows of the earlier rules) would answer an
  // empty ranking instead of -1.
  if (!built)
    xDropRows();
  return built;
}

bool StatisticalSimPrivate::xLoadDialogVectorsFromFile(const std::string& file, Sentences texts, bool rebuild) {
  return xKeptOrDropped(xReadVectors(file, texts, rebuild));
}

bool StatisticalSimPrivate::xReadVectors(const std::string& file, const Sentences& texts, bool rebuild) {
  fStemmer.reset(new Stemmer(fLanguage));
  if (rebuild && !xCanRebuild())
    return false;
  const std::string path = fModelPath + file;
  if (!exists(path))
    return false;
  KU_LOG_INFO(kCommandLog) << " loading index: " << path;
  if (!rebuild)
    return load_snapshot_index(path, fIndex, texts, *fStemmer);
  if (!load_snapshot_ls2(path, fIndex, texts, *fStemmer))
    return false;
  KU_LOG_INFO(kCommandLog) << " saving index ";
  if (!write_index(fIndex, fRuleWords, fRuleRow, fModelPath + "index")) {
    KU_LOG_ERROR(kCommandLog) << "Cannot write " << fModelPath << "index";
    return false;
  }
  KU_LOG_INFO(kCommandLog) << " saved index ";
  return true;
}

bool StatisticalSimPrivate::load_snapshot_index(const std::string& path, Vectors& rows, const Sentences& texts,
                                                const Stemmer& stemmer) {
  const Snapshot snapshot = readSnapshot(path, fModel.dim, "RZ::Dialog::StatisticalSimPrivate::load_snapshot_index");
  const Sentences ruleWords = xRuleWords(texts, stemmer, false);
  fRuleVocab = count_words(ruleWords);
  const Classification rules = classify(ruleWords, snapshot);
  logCounts("RZ::Dialog::StatisticalSimPrivate::load_snapshot_index", ruleWords.size(), rules, "ignored rule: ");
  // Every found rule maps to the row of its list, so rules with equal words stay matchable.
  Sentences representatives;
  fRuleRow.clear();
  unique_rule_rows(fRuleVocab, rules.found, 0, fRuleRow, representatives);
  fRuleWords = rules.found;
  rows = mergeRows(rules.found, snapshot, Vectors());
  KU_LOG_INFO(kCommandLog) << "Updated index";
  return true;
}

bool StatisticalSimPrivate::load_snapshot_ls2(const std::string& path, Vectors& rows, const Sentences& texts,
                                              const Stemmer& stemmer) {
  const Sentences ruleWords = xRuleWords(texts, stemmer, false);
  if (!xAnyRuleWord(ruleWords))
    return false;
  fRuleVocab = count_words(ruleWords);
  fRuleWords = ruleWords;
  const Snapshot snapshot = readSnapshot(path, fModel.dim, "RZ::Dialog::StatisticalSimPrivate::load_snapshot_ls2");
  const Classification rules = classify(ruleWords, snapshot);
  logCounts("RZ::Dialog::StatisticalSimPrivate::load_snapshot_ls2", ruleWords.size(), rules, "rules to compile: ");
  Sentences representatives;
  fRuleRow.clear();
  unique_rule_rows(fRuleVocab, ruleWords, 0, fRuleRow, representatives);
  Vectors computed;
  if (!xSenseVectors(rules.toCompile, computed))
    return false;
  KU_LOG_INFO(kCommandLog) << "Calculated vectors";
  rows = mergeRows(ruleWords, snapshot, computed);
  KU_LOG_INFO(kCommandLog) << "Updated index";
  return true;
}

bool StatisticalSimPrivate::xRebuildIndex(Sentences texts) { return xKeptOrDropped(xComputeIndex(texts)); }

bool StatisticalSimPrivate::xComputeIndex(const Sentences& texts) {
  fStemmer.reset(new Stemmer(fLanguage));
  if (!xCanRebuild())
    return false;
  const Sentences ruleWords = xRuleWords(texts, *fStemmer, true);
  if (!xAnyRuleWord(ruleWords))
    return false;
  fRuleVocab = count_words(ruleWords);
  Sentences distinct;
  fRuleRow.clear();
  unique_rule_rows(fRuleVocab, ruleWords, 0, fRuleRow, distinct);
  Vectors rows;
  if (!xSenseVectors(distinct, rows))
    return false;
  fIndex = std::move(rows);
  fRuleWords = ruleWords;
  return write_index(fIndex, fRuleWords, fRuleRow, fModelPath + "newindex");
}

std::string StatisticalSimPrivate::xMatchRefusal() const {
  if (fVocab.empty() || fModel.dim == 0 || fActive_rules.empty()) {
    std::ostringstream state;
    state << "fVocab.size() " << fVocab.size() << "fModel.dim " << fModel.dim << "fActive_rules.size() "
          << fActive_rules.size();
    return state.str();
  }
  return fStemmer ? std::string() : std::string("No rule vectors loaded");
}

int StatisticalSimPrivate::xMatchInput(const std::string& input, std::vector<ScoredRules>& results) {
  const std::string refusal = xMatchRefusal();
  if (!refusal.empty()) {
    // A model that cannot match says why once, not at every utterance of a dialog.
    if (!fRefusalLogged) {
      KU_LOG_ERROR(kCommandLog) << refusal;
    }
    fRefusalLogged = true;
    return -1;
  }
  fRefusalLogged = false;
  WordList words;
  fStemmer->stem(input, words);
  WordList kept;
  for (const std::string& word : words) {
    const std::string clean = trimmed(word);
    if (!clean.empty())
      kept.push_back(clean);
  }
  Vectors query;
  if (!xSenseVectors(Sentences{{0, distinctSorted(std::move(kept))}}, query))
    return -1;
  Ranking ranking;
  rank_rules(fIndex, query.front(), ranking, fActive_rules, fRuleRow);
  int count = 0;
  for (auto it = ranking.rbegin(); it != ranking.rend(); ++it) {
    results.emplace_back(it->first, it->second);
    if (++count > fMaxResults)
      break;
  }
  return 1;
}

void StatisticalSimPrivate::xActivateAllRules() {
  for (const auto& rule : fRuleWords)
    fActive_rules.insert(rule.first);
}

void StatisticalSimPrivate::xActivateRules(const std::set<int>& ids) { fActive_rules.insert(ids.begin(), ids.end()); }

void StatisticalSimPrivate::xDeactivateRules(const std::set<int>& ids) {
  for (int id : ids)
    fActive_rules.erase(id);
}

std::set<int> StatisticalSimPrivate::xActiveRules() const { return fActive_rules; }

double StatisticalSimPrivate::xScore(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  Vectors vectors;
  xSenseVectors(Sentences{{0, a}, {1, b}}, vectors);
  return cosine(vectors.at(0), vectors.at(1));
}

std::map<double, std::string> StatisticalSimPrivate::xSpecificities(const std::string& text) {
  std::map<double, std::string> result;
  if (!fStemmer) {
    KU_LOG_ERROR(kCommandLog) << "No rule vectors loaded";
    return result;
  }
  WordList words;
  fStemmer->stem(text, words);
  for (const std::string& word : words) {
    const auto index = fVocab.find(word);
    if (index == fVocab.end()) {
      KU_LOG_INFO(kCommandLog) << "Specificities, word not found: " << word;
      continue;
    }
    const auto idf = fIdf.find(index->second);
    if (idf != fIdf.end())
      result[idf->second] = word;
  }
  if (result.empty())
    result[1.0] = text;
  return result;
}

void StatisticalSimPrivate::xStatistics() {
  std::cout << "nb_queries " << fVocab.size() << "\n" << "fVocab.size() " << fVocab.size() << "\n";
  Sentences lists;
  for (const auto& word : fVocab)
    lists[word.second] = WordList{word.first};
  Vectors vectors;
  xSenseVectors(lists, vectors);
  std::map<int, std::size_t> position;
  for (const auto& list : lists)
    position.emplace(list.first, position.size());
  std::map<int, std::map<int, double>> distances;
  for (const auto& i : position)
    for (const auto& j : position)
      distances[i.first][j.first] = cosine(vectors[i.second], vectors[j.second]);
  for (const auto& w1 : fVocab) {
    std::cout << "\n" << w1.first << "\n\n";
    for (const auto& w2 : fVocab)
      std::cout << "    " << w2.first << " " << distances[w1.second][w2.second] << "\n";
  }
  fWordSimilarities = std::move(distances);
}

void StatisticalSimPrivate::xRestoreFromModelPath() {
  const std::vector<std::string> supported = StatisticalSim::supportedLanguages();
  if (std::find(supported.begin(), supported.end(), fLanguage) == supported.end()) {
    KU_LOG_AT(ku::log::Level::Error, "LibStatisticalSim.Serialization", "RZ::Dialog::serialize")
        << "unsupported language in the model file: " << fLanguage;
    fLanguage.clear();
    return;
  }
  std::string base;
  if (!StatisticalSim::getRegisteredFolder(fLanguage, base) && fModelPath.size() > kModelPathSuffix)
    base = fModelPath.substr(0, fModelPath.size() - kModelPathSuffix);
  base = boost::filesystem::path(base).string();
  KU_LOG_AT(ku::log::Level::Info, "LibStatisticalSim.Serialization", "RZ::Dialog::serialize")
      << fLanguage << " at " << base;
  // Loading the model files drops the rule words; those of the model file travel on even when
  // their folder is gone, so that saving the dialog model again keeps them.
  const Sentences saved = fRuleWords;
  xSetModel(base, fLanguage);
  xLoadModel();
  if (!xLoadDialogVectorsFromFile("index", saved, false))
    fRuleWords = saved;
}

}  // namespace Dialog
}  // namespace RZ
