// Speed and memory of the statistical similarity model on a generated model folder: 20,000
// dictionary words with random sense vectors of dimension 100 and idf values, and 5,000 rules of
// 3 to 8 random words each. Measured: the model files' load (setModel: reading 2,000,000 vector
// values and forming the scatter), a full rebuild of the rule rows, loading the rows from the index
// snapshot, and matching one 10-word utterance against every rule (and long utterances of 100,
// 1,000 and 10,000 words, one match each). The folder is made once, from a fixed seed, before
// timing starts; it lives in a temporary folder removed at exit.
#include "PeakMemory.h"
#include "language/StatisticalSim.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

namespace {

using RZ::Dialog::ScoredRules;
using RZ::Dialog::StatisticalSim;
using Rules = std::map<int, std::vector<std::string>>;

constexpr int kWords = 20000;
constexpr int kDim = 100;
constexpr int kRules = 5000;
constexpr int kUtteranceWords = 10;

std::string word(int index) { return "w" + std::to_string(index); }

/// The generated model folder and the rule texts, made once.
struct GeneratedModel {
  QTemporaryDir dir;
  Rules rules;
  std::string utterance;

  GeneratedModel() {
    setenv("KU_DATA_PATHS", dir.path().toStdString().c_str(), 1);  // no lemma table
    const std::string folder = dir.path().toStdString() + "/enu/model/";
    QDir().mkpath(QString::fromStdString(folder));
    std::mt19937 random(11);
    std::normal_distribution<double> value(0, 1);
    std::uniform_int_distribution<int> anyWord(0, kWords - 1);
    std::ofstream(folder + "model") << kDim << "\n0.1\n0.5\n";
    std::ofstream vectors(folder + "model.conf");
    vectors << kWords << " " << kDim << "\n";
    std::ofstream dictionary(folder + "dictionary");
    std::ofstream idf(folder + "idf");
    for (int w = 0; w < kWords; ++w) {
      for (int d = 0; d < kDim; ++d)
        vectors << value(random) << " ";
      vectors << "\n";
      dictionary << word(w) << "\n";
      idf << w << " " << std::uniform_real_distribution<double>(0.5, 5)(random) << "\n";
    }
    for (int id = 0; id < kRules; ++id) {
      std::string text;
      const int length = std::uniform_int_distribution<int>(3, 8)(random);
      for (int i = 0; i < length; ++i)
        text += (i ? " " : "") + word(anyWord(random));
      rules[id] = {text};
    }
    for (int i = 0; i < kUtteranceWords; ++i)
      utterance += (i ? " " : "") + word(anyWord(random));
  }

  std::string root() const { return dir.path().toStdString(); }
};

const GeneratedModel& generated() {
  static const GeneratedModel model;
  return model;
}

/// A model with its files loaded and, when asked, its rows rebuilt and every rule active.
void prepare(StatisticalSim& sim, bool rows) {
  sim.setModel(generated().root(), "enu");
  if (rows) {
    sim.rebuildIndex(generated().rules);
    sim.activateAllRules();
  }
}

void BM_LoadModelFiles(benchmark::State& state) {
  for (auto _ : state) {
    StatisticalSim sim;
    benchmark::DoNotOptimize(sim.setModel(generated().root(), "enu"));
  }
  state.counters["peak_rss_mb"] = peakResidentMegabytes();
}

void BM_RebuildRuleVectors(benchmark::State& state) {
  StatisticalSim sim;
  prepare(sim, false);
  for (auto _ : state)
    benchmark::DoNotOptimize(sim.rebuildIndex(generated().rules));
  state.SetItemsProcessed(state.iterations() * kRules);
  state.counters["peak_rss_mb"] = peakResidentMegabytes();
}

void BM_LoadRuleVectorsFromSnapshot(benchmark::State& state) {
  StatisticalSim sim;
  prepare(sim, true);
  std::rename((generated().root() + "/enu/model/newindex").c_str(), (generated().root() + "/enu/model/index").c_str());
  for (auto _ : state)
    benchmark::DoNotOptimize(sim.loadDialogVectorsFromFile("index", generated().rules, false));
  state.SetItemsProcessed(state.iterations() * kRules);
  state.counters["peak_rss_mb"] = peakResidentMegabytes();
}

void BM_MatchTenWordUtterance(benchmark::State& state) {
  StatisticalSim sim;
  prepare(sim, true);
  std::vector<ScoredRules> results;
  for (auto _ : state) {
    results.clear();
    benchmark::DoNotOptimize(sim.matchInput(generated().utterance, results, "enu"));
  }
  state.counters["peak_rss_mb"] = peakResidentMegabytes();
}

/// Argument: the number of words, word i of the utterance being word i of the dictionary.
void BM_MatchLongUtterance(benchmark::State& state) {
  StatisticalSim sim;
  prepare(sim, true);
  std::string utterance;
  for (int i = 0; i < state.range(0); ++i) utterance += (i ? " " : "") + word(i % kWords);
  std::vector<ScoredRules> results;
  for (auto _ : state) {
    results.clear();
    benchmark::DoNotOptimize(sim.matchInput(utterance, results, "enu"));
  }
  state.counters["peak_rss_mb"] = peakResidentMegabytes();
}

}  // namespace

BENCHMARK(BM_LoadModelFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildRuleVectors)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LoadRuleVectorsFromSnapshot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchTenWordUtterance)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchLongUtterance)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
