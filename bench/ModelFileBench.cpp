// The model file against parsing again, over two inputs, each run side by side (argument 0: the
// generated corpus of the tool benchmarks, 1,000 topic files of 10 rules and a lexicon of 20
// concepts; argument 1: the generated 10 MB script of the parser benchmarks), compiled:
//   M1  parse, load and compile every script: what a host does without a model file;
//   M2  save the compiled model (file_mb: the file's size);
//   M3  load the file into a new model, run-time handles given back (load_vs_parse: M3's time
//       over M1's, measured in the same run; cpu_vs_parse: the same by the process's CPU time;
//       below 1 the file is the faster way).
// Each reports the peak resident memory reached in its own iterations: the peak is reset after its
// set-up (Linux's clear_refs), so a model built beforehand only shows as the base it adds to.
#include "PeakMemory.h"
#include "TenMegabyteScript.h"
#include "TopicCorpus.h"

#include "model/DialogModel.h"
#include "platform/Log.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <memory>

using namespace RZ::Dialog;

namespace {

using Clock = std::chrono::steady_clock;

/// The two inputs, the argument of every benchmark.
enum Input { Corpus, TenMegabytes, InputCount };

/// Seconds and process CPU seconds of one M1 iteration per input, for M3's ratios; 0 until M1 ran.
double parseAndCompileSeconds[InputCount] = {};
double parseAndCompileCpuSeconds[InputCount] = {};

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double cpuSecondsSince(std::clock_t start) { return double(std::clock() - start) / CLOCKS_PER_SEC; }

/// The folder of an input's scripts, written once per process, each in its own folder of one
/// temporary folder.
const QString& scripts(Input input) {
  static QTemporaryDir folder;
  static const QString corpusRoot = [] {
    bench::writeCorpus(folder.path() + "/in");
    return folder.path() + "/in";
  }();
  static QTemporaryDir scriptFolder(folder.path() + "/script-XXXXXX");
  static const QString scriptRoot = [] {
    writeScript(scriptFolder);
    return scriptFolder.path();
  }();
  return input == Corpus ? corpusRoot : scriptRoot;
}

Input inputOf(const benchmark::State& state) { return Input(state.range(0)); }

/// A model of the input's scripts, compiled.
std::unique_ptr<DialogModel> buildModel(Input input) {
  std::unique_ptr<DialogModel> model = std::make_unique<DialogModel>();
  for (const boost::shared_ptr<RuleTree>& tree : bench::loadCorpus(*model, scripts(input))) tree->activateAll();
  model->compile();
  return model;
}

/// A file beside the input's scripts.
std::string besideScripts(Input input, const char* name) {
  return (scripts(input) + "/../" + QString::number(input) + name).toStdString();
}

/// The path of the input's saved model, saved once per process.
const std::string& savedModel(Input input) {
  static std::string paths[InputCount];
  if (paths[input].empty()) {
    const std::string file = besideScripts(input, "model.bin");
    buildModel(input)->save(file.c_str());
    paths[input] = file;
  }
  return paths[input];
}

void M1_ParseAndCompile(benchmark::State& state) {
  ku::log::setLevel(ku::log::Level::Error);
  const Input input = inputOf(state);
  scripts(input);
  resetPeakResidentMemory();
  const Clock::time_point start = Clock::now();
  const std::clock_t cpuStart = std::clock();
  for (auto _ : state) buildModel(input);
  parseAndCompileCpuSeconds[input] = cpuSecondsSince(cpuStart) / double(state.iterations());
  parseAndCompileSeconds[input] = secondsSince(start) / double(state.iterations());
  state.counters["peak_rss_mb"] = peakResidentMegabytes();
}

void M2_Save(benchmark::State& state) {
  ku::log::setLevel(ku::log::Level::Error);
  const Input input = inputOf(state);
  const std::unique_ptr<DialogModel> model = buildModel(input);
  const std::string file = besideScripts(input, "saved.bin");
  resetPeakResidentMemory();
  for (auto _ : state) model->save(file.c_str());
  state.counters["file_mb"] = double(QFileInfo(QString::fromStdString(file)).size()) / (1 << 20);
  state.counters["peak_rss_mb"] = peakResidentMegabytes();
}

void M3_Load(benchmark::State& state) {
  ku::log::setLevel(ku::log::Level::Error);
  const Input input = inputOf(state);
  const std::string& file = savedModel(input);
  resetPeakResidentMemory();
  const Clock::time_point start = Clock::now();
  const std::clock_t cpuStart = std::clock();
  for (auto _ : state) DialogModel loaded(file.c_str());
  const double cpuSeconds = cpuSecondsSince(cpuStart) / double(state.iterations());
  const double seconds = secondsSince(start) / double(state.iterations());
  if (parseAndCompileSeconds[input] > 0.0) state.counters["load_vs_parse"] = seconds / parseAndCompileSeconds[input];
  if (parseAndCompileCpuSeconds[input] > 0.0)
    state.counters["cpu_vs_parse"] = cpuSeconds / parseAndCompileCpuSeconds[input];
  state.counters["peak_rss_mb"] = peakResidentMegabytes();
}

}  // namespace

BENCHMARK(M1_ParseAndCompile)->Arg(Corpus)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(M2_Save)->Arg(Corpus)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(M3_Load)->Arg(Corpus)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(M1_ParseAndCompile)->Arg(TenMegabytes)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(M2_Save)->Arg(TenMegabytes)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(M3_Load)->Arg(TenMegabytes)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
