// Feeds arbitrary bytes to the statistical similarity model's files. A small, valid model folder is
// written for every input and the input replaces parts of it, in one of two forms chosen by the
// first byte:
// - below 0x80, one file: 'm' model, 'c' model.conf, 'd' dictionary, 'i' idf, anything else the
//   index snapshot, whose content is the rest of the input;
// - from 0x80, a whole folder: the low five bits of the first byte pick the files the input gives
//   (model, model.conf, dictionary, idf, index, in this order), the second byte the files that are
//   left out altogether, then one byte per given file but the last tells its length, and the last
//   takes what remains.
// The model is then loaded, its rule rows rebuilt or read and an utterance matched: every score
// must be a finite number within [-1, 1], every row must have the model's dimension, and a rebuild
// that answers false must leave the snapshots as they were, while one that answers true must have
// had a word-sense model, a dictionary and rows; a load that answers false must leave no normaliser,
// row or rule word behind, so that matching answers -1. The same calls are then made to a model that first
// held the rows of an unchanged folder of the fixture: it must answer exactly as the new model did.
// The given files also go through the bare matrix, dictionary and idf readers.
#include "language/MatrixFiles.h"
#include "language/SimilarityMeasure.h"
#include "language/StatisticalSimPrivate.h"
#include "platform/Log.h"

#include <QDir>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace RZ::Dialog;

constexpr std::size_t kFiles = 5;
const char* const kFixture[kFiles][2] = {
    {"model", "2\n0.1\n0.5\n"},
    {"model.conf", "3 2\n1 0 \n0 1 \n1 1 \n"},
    {"dictionary", "hello\nworld\nrain\n"},
    {"idf", "0 1\n1 2\n2 0.5\n"},
    {"index", "0\n1 3\nhello world\n0.25974 1.16883\n1\n2\nrain\n0.192308 0.192308\n"},
};
constexpr std::uint8_t kFolderForm = 0x80;  // first byte from here on: the whole-folder form

/// What one input makes of the model folder: per file, absent or its content.
struct Folder {
  bool present[kFiles];
  std::string content[kFiles];
};

void writeFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::trunc | std::ios::binary);
  out << content;
}

// The folder of the model folders; memory-backed, as its files are rewritten for every input.
// Static storage that outlives every exit handler.
char gRoot[] = "/dev/shm/statsim_fuzz_XXXXXX";

/// Removes the folder when the process ends normally; a run that stops at a finding keeps it.
void removeRoot() { QDir(QString::fromLocal8Bit(gRoot)).removeRecursively(); }

/// The model folders <root>/enu/model/, rewritten for every input, and <root>/previous/enu/model/,
/// the fixture left unchanged; made once per process. Answers <root>.
const std::string& root() {
  static const std::string folder = [] {
    if (mkdtemp(gRoot) == nullptr) {
      std::perror("statsim_fuzz: no folder for the model files");
      std::abort();
    }
    std::atexit(removeRoot);
    const std::string made = gRoot;
    for (const char* sub : {"/enu", "/enu/model", "/previous", "/previous/enu", "/previous/enu/model"})
      mkdir((made + sub).c_str(), 0700);
    for (const auto& file : kFixture)
      writeFile(made + "/previous/enu/model/" + file[0], file[1]);
    // No data package: the normaliser made for every load then reads no lemma table.
    setenv("KU_DATA_PATHS", made.c_str(), 1);
    ku::log::setSink([](const ku::log::Record&) {});
    return made;
  }();
  return folder;
}

std::size_t fileOf(char selector) {
  switch (selector) {
    case 'm': return 0;
    case 'c': return 1;
    case 'd': return 2;
    case 'i': return 3;
    default: return 4;
  }
}

/// The fixture folder with the files the input gives or leaves out; `given` gets their positions.
Folder folderOf(const std::uint8_t* data, std::size_t size, std::vector<std::size_t>& given) {
  Folder folder;
  for (std::size_t f = 0; f < kFiles; ++f) {
    folder.present[f] = true;
    folder.content[f] = kFixture[f][1];
  }
  const char* rest = reinterpret_cast<const char*>(data) + 1;
  if (data[0] < kFolderForm) {
    given.push_back(fileOf(static_cast<char>(data[0])));
    folder.content[given.back()].assign(rest, size - 1);
    return folder;
  }
  const std::uint8_t absent = size > 1 ? data[1] : 0;
  std::size_t at = 2;
  for (std::size_t f = 0; f < kFiles; ++f) {
    if (data[0] & (1u << f))
      given.push_back(f);
    else if (absent & (1u << f))
      folder.present[f] = false;
  }
  std::vector<std::size_t> lengths;
  for (std::size_t g = 0; g + 1 < given.size(); ++g)
    lengths.push_back(at < size ? data[at++] : 0);
  for (std::size_t g = 0; g < given.size(); ++g) {
    const std::size_t left = at < size ? size - at : 0;
    const std::size_t length = g < lengths.size() ? std::min(lengths[g], left) : left;
    folder.content[given[g]].assign(reinterpret_cast<const char*>(data) + at, length);
    at += length;
  }
  return folder;
}

void check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
  }
}

void readBare(const std::string& path) {
  DenseMatrix real;
  read_mat_data(path.c_str(), real);
  IntMatrix whole = IntMatrix::Zero(4, 4);
  read_mat_data(path.c_str(), whole);
  SparseMatrix sparse(4, 4);
  read_smat_data(path, sparse);
  read_dictionary(path);
  read_idf(path);
}

/// Writes the model folder the input makes, without the snapshot an earlier full rebuild left.
void layOut(const Folder& files) {
  const std::string folder = root() + "/enu/model/";
  for (std::size_t f = 0; f < kFiles; ++f) {
    const std::string path = folder + kFixture[f][0];
    if (files.present[f])
      writeFile(path, files.content[f]);
    else
      std::remove(path.c_str());
  }
  std::remove((folder + "newindex").c_str());
}

/// The bytes of the file at `path`; nothing when it cannot be read.
std::optional<std::string> contentOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using Snapshots = std::pair<std::optional<std::string>, std::optional<std::string>>;  // index, newindex

Snapshots snapshots() {
  const std::string folder = root() + "/enu/model/";
  return {contentOf(folder + "index"), contentOf(folder + "newindex")};
}

enum class Rows { None, Snapshot, SnapshotRebuild, FullRebuild };

/// What a model did with its rows and answered to an utterance.
struct Outcome {
  bool loaded = false;
  int answer = 0;
  std::vector<ScoredRules> results;

  bool operator==(const Outcome& other) const {
    return loaded == other.loaded && answer == other.answer && results == other.results;
  }
};

/// Chooses the input's folder, gets the rows the way `rows` says and matches an utterance.
Outcome chooseAndMatch(StatisticalSimPrivate& sim, Rows rows) {
  const Sentences rules{{1, {"hello world"}}, {2, {"rain"}}, {3, {"world hello"}}, {4, {"xyz"}}};
  sim.xSetModel(root(), "enu");
  Outcome outcome;
  if (rows == Rows::FullRebuild)
    outcome.loaded = sim.xRebuildIndex(rules);
  else if (rows != Rows::None)
    outcome.loaded = sim.xLoadDialogVectorsFromFile("index", rules, rows == Rows::SnapshotRebuild);
  sim.xActivateAllRules();
  sim.xActivateRules({1, 2, 3, 4});
  outcome.answer = sim.xMatchInput("hello rain world", outcome.results);
  return outcome;
}

void checkRowsAndScores(const StatisticalSimPrivate& sim, const Outcome& outcome) {
  for (const std::vector<double>& row : sim.fIndex)
    check(static_cast<int>(row.size()) == sim.fModel.dim, "a row of another length than the model's dimension");
  check(outcome.results.size() <= 21, "too many results");
  for (const ScoredRules& entry : outcome.results)
    check(std::isfinite(entry.first) && std::fabs(entry.first) <= 1 + 1e-9, "score out of range");
}

/// A rebuild writes only when it had what it needs, and a refused one writes nothing.
void checkRebuild(const StatisticalSimPrivate& sim, Rows rows, const Outcome& outcome, const Snapshots& before) {
  if (rows != Rows::SnapshotRebuild && rows != Rows::FullRebuild)
    return;
  if (outcome.loaded)
    check(sim.fModel.dim > 0 && !sim.fVocab.empty() && !sim.fIndex.empty(),
          "rebuilt without a word-sense model, a dictionary or a row");
  else
    check(snapshots() == before, "a refused rebuild changed a snapshot");
}

/// A failed load leaves a model without rule vectors, which cannot match.
void checkFailedLoad(const StatisticalSimPrivate& sim, Rows rows, const Outcome& outcome) {
  if (rows == Rows::None || outcome.loaded)
    return;
  check(!sim.fStemmer && sim.fIndex.empty() && sim.fRuleRow.empty() && sim.fRuleWords.empty(),
        "a failed load left rule vectors behind");
  check(outcome.answer == -1 && outcome.results.empty(), "a model whose load failed still matched");
}

/// A model holding the rows of the unchanged fixture, every rule active.
void holdPreviousRows(StatisticalSimPrivate& sim) {
  sim.xSetModel(root() + "/previous", "enu");
  sim.xLoadDialogVectorsFromFile("index", {{1, {"hello world"}}, {2, {"rain"}}, {3, {"world hello"}}}, false);
  sim.xActivateAllRules();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0)
    return 0;
  std::vector<std::size_t> given;
  const Folder files = folderOf(data, size, given);
  layOut(files);
  for (std::size_t f : given)
    readBare(root() + "/enu/model/" + kFixture[f][0]);
  for (Rows rows : {Rows::None, Rows::Snapshot, Rows::SnapshotRebuild, Rows::FullRebuild}) {
    layOut(files);
    const Snapshots before = snapshots();
    StatisticalSimPrivate fresh;
    const Outcome expected = chooseAndMatch(fresh, rows);
    checkRowsAndScores(fresh, expected);
    checkRebuild(fresh, rows, expected, before);
    checkFailedLoad(fresh, rows, expected);
    layOut(files);
    StatisticalSimPrivate switched;
    holdPreviousRows(switched);
    check(chooseAndMatch(switched, rows) == expected, "a model that held other rows answers unlike a new one");
  }
  return 0;
}
