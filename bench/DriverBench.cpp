// Speed and memory of the tool's run, through the same tester the command line drives:
//   D1  one topic whose trigger uses a concept of 50 words four times: the 6,250,000 lines of its
//       sentence file, written through the buffered writer (lines_per_second, peak_rss_mb);
//   D2  a generated corpus of 1,000 topic files with 10 rules each over a shared lexicon file:
//       the whole run, parse, load and sentence files (rules_per_second).
// Inputs and outputs go to a temporary folder that is removed afterwards.
#include "PeakMemory.h"
#include "TopicCorpus.h"

#include "driver/ContentTester.h"
#include "platform/Log.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace RZ::Dialog;

namespace {

const int conceptWords = 50;      // words of D1's concept
using bench::corpusFiles;
using bench::lexiconConcepts;
using bench::rulesPerFile;
using bench::writeFile;


/// Runs the tester over one root and answers the lines of the sentence files it wrote.
long long runTester(const QString& root, const QString& prefix) {
  rootDirectories = QStringList({root});
  ContentTester tester(false);
  tester.generateSentences("enu", prefix, -1);
  long long lines = 0;
  for (const QString& name : QDir(prefix + "enu").entryList(QDir::Files)) {
    QFile file(prefix + "enu/" + name);
    file.open(QIODevice::ReadOnly);
    while (!file.atEnd()) lines += file.read(1 << 20).count('\n');
  }
  return lines;
}

void D1_RuleOf6250000Lines(benchmark::State& state) {
  ku::log::setLevel(ku::log::Level::Error);
  QTemporaryDir dir;
  QString words;
  for (int i = 0; i < conceptWords; ++i) words += QString(" word%1").arg(i);
  writeFile(dir.path() + "/in/big_enu.top",
            "topic: ~big()\nlanguage: enu\nconcept:(w) [" + words + "]\nu:(~w ~w ~w ~w) ok\n");
  long long lines = 0;
  for (auto _ : state) lines = runTester(dir.path() + "/in", dir.path() + "/out/");
  state.counters["lines"] = double(lines);
  state.counters["lines_per_second"] = benchmark::Counter(double(lines) * state.iterations(),
                                                          benchmark::Counter::kIsRate);
  state.counters["peak_rss_mb"] = peakResidentMegabytes();
}
BENCHMARK(D1_RuleOf6250000Lines)->Unit(benchmark::kMillisecond)->Iterations(1);

void D2_CorpusOf1000Files(benchmark::State& state) {
  ku::log::setLevel(ku::log::Level::Error);
  QTemporaryDir dir;
  bench::writeCorpus(dir.path() + "/in");
  const int rules = corpusFiles * rulesPerFile + lexiconConcepts;
  long long lines = 0;
  for (auto _ : state) lines = runTester(dir.path() + "/in", dir.path() + "/out/");
  state.counters["lines"] = double(lines);
  state.counters["rules_per_second"] = benchmark::Counter(double(rules) * state.iterations(),
                                                          benchmark::Counter::kIsRate);
  state.counters["peak_rss_mb"] = peakResidentMegabytes();
}
BENCHMARK(D2_CorpusOf1000Files)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
