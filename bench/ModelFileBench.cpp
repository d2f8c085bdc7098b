// The model file against parsing again, over the generated corpus of the tool benchmarks (1,000
// topic files of 10 rules and a lexicon of 20 concepts), compiled:
//   M1  parse, load and compile every script: what a host does without a model file;
//   M2  save the compiled model (file_mb: the file's size);
//   M3  load the file into a new model, run-time handles given back (load_vs_parse: M3's time
//       over M1's, measured in the same run; below 1 the file is the faster way).
// Each reports the peak resident memory reached in its own iterations: the peak is reset after its
// set-up (Linux's clear_refs), so a model built beforehand only shows as the base it adds to.
#include "PeakMemory.h"
#include "TopicCorpus.h"

#include "model/DialogModel.h"
#include "platform/Log.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

using namespace RZ::Dialog;

namespace {

using Clock = std::chrono::steady_clock;

/// Seconds of one M1 iteration, for M3's ratio; 0 until M1 ran.
double parseAndCompileSeconds = 0.0;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

/// The corpus, written once per process; answers its folder.
const QString& corpus() {
  static QTemporaryDir folder;
  static const QString root = [] {
    bench::writeCorpus(folder.path() + "/in");
    return folder.path() + "/in";
  }();
  return root;
}

/// A model of the whole corpus, compiled.
std::unique_ptr<DialogModel> buildModel() {
  std::unique_ptr<DialogModel> model = std::make_unique<DialogModel>();
  for (const boost::shared_ptr<RuleTree>& tree : bench::loadCorpus(*model, corpus())) tree->activateAll();
  model->compile();
  return model;
}

/// The path of the saved corpus model, saved once per process.
const std::string& savedModel() {
  static const std::string path = [] {
    const std::string file = (corpus() + "/../model.bin").toStdString();
    buildModel()->save(file.c_str());
    return file;
  }();
  return path;
}

void M1_ParseAndCompile(benchmark::State& state) {
  ku::log::setLevel(ku::log::Level::Error);
  corpus();
  resetPeakResidentMemory();
  const Clock::time_point start = Clock::now();
  for (auto _ : state) buildModel();
  parseAndCompileSeconds = secondsSince(start) / double(state.iterations());
  state.counters["peak_rss_mb"] = peakResidentMegabytes();
}

void M2_Save(benchmark::State& state) {
  ku::log::setLevel(ku::log::Level::Error);
  const std::unique_ptr<DialogModel> model = buildModel();
  const std::string file = (corpus() + "/../saved.bin").toStdString();
  resetPeakResidentMemory();
  for (auto _ : state) model->save(file.c_str());
  state.counters["file_mb"] = double(QFileInfo(QString::fromStdString(file)).size()) / (1 << 20);
  state.counters["peak_rss_mb"] = peakResidentMegabytes();
}

void M3_Load(benchmark::State& state) {
  ku::log::setLevel(ku::log::Level::Error);
  const std::string& file = savedModel();
  resetPeakResidentMemory();
  const Clock::time_point start = Clock::now();
  for (auto _ : state) DialogModel loaded(file.c_str());
  const double seconds = secondsSince(start) / double(state.iterations());
  if (parseAndCompileSeconds > 0.0) state.counters["load_vs_parse"] = seconds / parseAndCompileSeconds;
  state.counters["peak_rss_mb"] = peakResidentMegabytes();
}

}  // namespace

BENCHMARK(M1_ParseAndCompile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(M2_Save)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(M3_Load)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
