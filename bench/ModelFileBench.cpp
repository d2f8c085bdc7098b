// The model file against parsing again, over two inputs, each run side by side (argument 0: the
// generated corpus of the tool benchmarks, 1,000 topic files of 10 rules and a lexicon of 20
// concepts; argument 1: the generated 10 MB script of the parser benchmarks), compiled:
//   M1  parse, load and compile every script: what a host does without a model file;
//   M2  save the compiled model (file_mb: the file's size);
//   M3  load the file into a new model, run-time handles given back (load_vs_parse: M3's time
//       over M1's, measured in the same run; cpu_vs_parse: the same by the process's CPU time;
//       below 1 the file is the faster way).
// Each benchmark runs its set-up and iterations in a child process of its own, so that none starts
// with memory an earlier one's allocator kept. In the child, one untimed run of the step comes
// first, so that what a process does once (first use of the libraries, pages first touched) counts
// in no figure. peak_rss_mb is the peak resident memory of the timed iterations (the peak reset
// after the untimed run with Linux's clear_refs): M2's over the compiled model its set-up built,
// M3's from a process that held no model but the one it loaded and freed. cpu_ms is the child's
// CPU time per iteration; the time columns are its wall time per iteration.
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
#include <functional>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

using namespace RZ::Dialog;

namespace {

using Clock = std::chrono::steady_clock;

/// The two inputs, the argument of every benchmark.
enum Input { Corpus, TenMegabytes, InputCount };

/// What a child measured: per iteration wall and CPU seconds, and the peak of the iterations.
struct Figures {
  double seconds = 0;
  double cpuSeconds = 0;
  double peakMegabytes = 0;
  bool done = false;  // false when the child failed
};

/// Seconds and CPU seconds of one M1 iteration per input, for M3's ratios; 0 until M1 ran.
Figures parseAndCompile[InputCount];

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

/// Runs `setUp`, `step` once untimed, then `iterations` times `step`, in a child process; answers
/// what the child measured of the iterations. The parent has written the scripts and holds no model.
Figures inChild(const std::function<void()>& setUp, const std::function<void()>& step, int iterations) {
  ku::log::setLevel(ku::log::Level::Error);
  int channel[2];
  if (::pipe(channel) != 0) return Figures();
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    setUp();
    step();
    resetPeakResidentMemory();
    const Clock::time_point start = Clock::now();
    const std::clock_t cpuStart = std::clock();
    for (int i = 0; i < iterations; ++i) step();
    Figures figures;
    figures.cpuSeconds = double(std::clock() - cpuStart) / CLOCKS_PER_SEC / iterations;
    figures.seconds = std::chrono::duration<double>(Clock::now() - start).count() / iterations;
    figures.peakMegabytes = peakResidentMegabytes();
    figures.done = true;
    const bool written = ::write(channel[1], &figures, sizeof figures) == ssize_t(sizeof figures);
    ::_exit(written ? 0 : 1);  // no destructors: the parent's temporary folders are the parent's
  }
  ::close(channel[1]);
  Figures figures;
  if (child < 0 || ::read(channel[0], &figures, sizeof figures) != ssize_t(sizeof figures)) figures = Figures();
  ::close(channel[0]);
  if (child > 0) ::waitpid(child, nullptr, 0);
  return figures;
}

/// Reports the child's figures: its wall time per iteration as the benchmark's time.
void report(benchmark::State& state, const Figures& figures) {
  if (!figures.done) {
    state.SkipWithError("the measuring process failed");
    return;
  }
  for (auto _ : state) state.SetIterationTime(figures.seconds);
  state.counters["cpu_ms"] = figures.cpuSeconds * 1000;
  state.counters["peak_rss_mb"] = figures.peakMegabytes;
}

/// The file M2 saves the input's model to.
std::string savedFile(Input input) { return besideScripts(input, "saved.bin"); }

/// The input's model file: the one M2 saved, or saved now by a child of its own when M2 did not
/// run; empty when saving failed.
std::string savedModel(Input input) {
  const std::string file = savedFile(input);
  if (QFileInfo::exists(QString::fromStdString(file))) return file;
  return inChild([] {}, [input, file] { buildModel(input)->save(file.c_str()); }, 1).done ? file : std::string();
}

void M1_ParseAndCompile(benchmark::State& state) {
  const Input input = inputOf(state);
  scripts(input);
  const Figures figures = inChild([] {}, [input] { buildModel(input); }, int(state.max_iterations));
  parseAndCompile[input] = figures;
  report(state, figures);
}

void M2_Save(benchmark::State& state) {
  const Input input = inputOf(state);
  const std::string file = savedFile(input);
  std::unique_ptr<DialogModel> model;
  const Figures figures =
      inChild([&model, input] { model = buildModel(input); }, [&model, &file] { model->save(file.c_str()); },
              int(state.max_iterations));
  report(state, figures);
  state.counters["file_mb"] = double(QFileInfo(QString::fromStdString(file)).size()) / (1 << 20);
}

void M3_Load(benchmark::State& state) {
  const Input input = inputOf(state);
  const std::string file = savedModel(input);
  const Figures figures = inChild([] {}, [&file] { DialogModel loaded(file.c_str()); }, int(state.max_iterations));
  report(state, figures);
  const Figures& parsed = parseAndCompile[input];
  if (parsed.done && figures.done) {
    state.counters["load_vs_parse"] = figures.seconds / parsed.seconds;
    state.counters["cpu_vs_parse"] = figures.cpuSeconds / parsed.cpuSeconds;
  }
}

}  // namespace

BENCHMARK(M1_ParseAndCompile)->Arg(Corpus)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(M2_Save)->Arg(Corpus)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(M3_Load)->Arg(Corpus)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(M1_ParseAndCompile)->Arg(TenMegabytes)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(M2_Save)->Arg(TenMegabytes)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(M3_Load)->Arg(TenMegabytes)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
