// Feeds arbitrary bytes to every file reader of the statistical similarity model. The first byte
// picks the file of a small, valid model folder that the rest replaces ('m' model, 'c' model.conf,
// 'd' dictionary, 'i' idf, anything else the index snapshot); the model is then loaded, its rule
// rows rebuilt or read and an utterance matched, and every score must be a finite number within
// [-1, 1]. The same bytes also go through the bare matrix, dictionary and idf readers.
#include "language/MatrixFiles.h"
#include "language/SimilarityMeasure.h"
#include "language/StatisticalSimPrivate.h"
#include "platform/Log.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

using namespace RZ::Dialog;

const char* const kFixture[][2] = {
    {"model", "2\n0.1\n0.5\n"},
    {"model.conf", "3 2\n1 0 \n0 1 \n1 1 \n"},
    {"dictionary", "hello\nworld\nrain\n"},
    {"idf", "0 1\n1 2\n2 0.5\n"},
    {"index", "0\n1 3\nhello world\n0.25974 1.16883\n1\n2\nrain\n0.192308 0.192308\n"},
};

void writeFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::trunc | std::ios::binary);
  out << content;
}

/// A model folder <root>/enu/model/ made once per process; answers <root>.
const std::string& root() {
  static const std::string folder = [] {
    char pattern[] = "/dev/shm/statsim_fuzz_XXXXXX";  // memory-backed: files are rewritten per input
    const std::string made = mkdtemp(pattern);
    mkdir((made + "/enu").c_str(), 0700);
    mkdir((made + "/enu/model").c_str(), 0700);
    ku::log::setSink([](const ku::log::Record&) {});
    return made;
  }();
  return folder;
}

const char* fileOf(char selector) {
  switch (selector) {
    case 'm': return "model";
    case 'c': return "model.conf";
    case 'd': return "dictionary";
    case 'i': return "idf";
    default: return "index";
  }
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

void loadAndMatch(bool rebuild) {
  StatisticalSimPrivate sim;
  sim.xSetModel(root(), "enu");
  const Sentences rules{{1, {"hello world"}}, {2, {"rain"}}, {3, {"world hello"}}, {4, {"xyz"}}};
  if (rebuild)
    sim.xRebuildIndex(rules);
  else
    sim.xLoadDialogVectorsFromFile("index", rules, false);
  sim.xActivateAllRules();
  sim.xActivateRules({1, 2, 3, 4});
  std::vector<ScoredRules> results;
  if (sim.xMatchInput("hello rain world", results) != 1)
    return;
  check(results.size() <= 21, "too many results");
  for (const ScoredRules& entry : results)
    check(std::isfinite(entry.first) && std::fabs(entry.first) <= 1 + 1e-9, "score out of range");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0)
    return 0;
  const std::string folder = root() + "/enu/model/";
  for (const auto& file : kFixture)
    writeFile(folder + file[0], file[1]);
  const std::string content(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string target = folder + fileOf(static_cast<char>(data[0]));
  writeFile(target, content);
  readBare(target);
  loadAndMatch(false);
  loadAndMatch(true);
  return 0;
}
