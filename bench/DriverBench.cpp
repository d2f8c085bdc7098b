// Speed and memory of the tool's run, through the same tester the command line drives:
//   W0  the plain writer: the bytes of D1's sentence file made with nested loops and fwrite, the
//       yardstick D1 is measured against in the same run;
//   D1  one topic whose trigger uses a concept of 50 words four times: the 6,250,000 lines of its
//       sentence file, written through the buffered writer (lines_per_second, peak_rss_mb, and
//       allocations_per_line, which must stay near zero);
//   D2  a generated corpus of 1,000 topic files with 10 rules each over a shared lexicon file:
//       the whole run, parse, load and sentence files (rules_per_second);
//   D3  the generated 10 MB script end to end, next to P3, the parse alone in the same run;
//   D4  5,000 concepts, each one using the one before it, end to end;
//   D5  a rule of 4^10 paths that all end in a variable never set: no sentence, flat memory;
//   D6  a rule of 10,000 wildcards, whose determinisation passes the budget: refused, run goes on.
// D3 runs before P3 so that its peak_rss_mb is its own.
// Inputs and outputs go to a temporary folder that is removed afterwards.
#include "AllocationCounter.h"
#include "PeakMemory.h"
#include "TenMegabyteScript.h"
#include "TopicCorpus.h"

#include "driver/ContentTester.h"
#include "parser/DialogParser.h"
#include "platform/Log.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace RZ::Dialog;

namespace {

const int conceptWords = 50;      // words of D1's concept
using bench::corpusFiles;
using bench::lexiconConcepts;
using bench::rulesPerFile;
using bench::writeFile;


/// Runs the tester over one root, as the tool does.
void runTester(const QString& root, const QString& prefix) {
  rootDirectories = QStringList({root});
  ContentTester tester(false);
  tester.generateSentences("enu", prefix, -1);
}

/// Counts the lines of the sentence files under `prefix`, outside the timing.
long long countLines(benchmark::State& state, const QString& prefix) {
  state.PauseTiming();
  long long lines = 0;
  for (const QString& name : QDir(prefix + "enu").entryList(QDir::Files)) {
    QFile file(prefix + "enu/" + name);
    file.open(QIODevice::ReadOnly);
    while (!file.atEnd()) lines += file.read(1 << 20).count('\n');
  }
  state.ResumeTiming();
  return lines;
}

void reportLines(benchmark::State& state, long long lines) {
  state.counters["lines"] = double(lines);
  state.counters["lines_per_second"] = benchmark::Counter(double(lines) * state.iterations(),
                                                          benchmark::Counter::kIsRate);
  state.counters["peak_rss_mb"] = peakResidentMegabytes();
}

/// W0: what D1 writes, made by a plain C program: four nested loops over the words, each line
/// formatted with snprintf and handed to fwrite (the C library buffers the file).
void W0_PlainWriter(benchmark::State& state) {
  QTemporaryDir dir;
  QDir().mkpath(dir.path() + "/out/enu");
  const std::string path = (dir.path() + "/out/enu/big_enu.slm").toStdString();
  const char* rule = "(u model:standard app: topic:big lang:enu line:4)";
  const char* concept = "(concept w model:standard app: topic:big lang:enu line:3)";
  std::vector<std::string> words;
  for (int i = 0; i < conceptWords; ++i) words.push_back("word" + std::to_string(i));
  long long lines = 0;
  char line[512];
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    for (const std::string& a : words)
      for (const std::string& b : words)
        for (const std::string& c : words)
          for (const std::string& d : words) {
            const int length = std::snprintf(line, sizeof line, "%s %s %s %s %s\n", rule, a.c_str(), b.c_str(),
                                             c.c_str(), d.c_str());
            std::fwrite(line, 1, std::size_t(length), file);
          }
    for (const std::string& a : words) {
      const int length = std::snprintf(line, sizeof line, "%s %s\n", concept, a.c_str());
      std::fwrite(line, 1, std::size_t(length), file);
    }
    std::fclose(file);
    lines = countLines(state, dir.path() + "/out/");
  }
  reportLines(state, lines);
}
BENCHMARK(W0_PlainWriter)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void D1_RuleOf6250000Lines(benchmark::State& state) {
  ku::log::setLevel(ku::log::Level::Error);
  QTemporaryDir dir;
  QString words;
  for (int i = 0; i < conceptWords; ++i) words += QString(" word%1").arg(i);
  writeFile(dir.path() + "/in/big_enu.top",
            "topic: ~big()\nlanguage: enu\nconcept:(w) [" + words + "]\nu:(~w ~w ~w ~w) ok\n");
  long long lines = 0;
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = allocationCount();
    runTester(dir.path() + "/in", dir.path() + "/out/");
    allocations = allocationCount() - before;
    lines = countLines(state, dir.path() + "/out/");
  }
  reportLines(state, lines);
  state.counters["allocations_per_line"] = double(allocations) / double(lines);
}
BENCHMARK(D1_RuleOf6250000Lines)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void D2_CorpusOf1000Files(benchmark::State& state) {
  ku::log::setLevel(ku::log::Level::Error);
  QTemporaryDir dir;
  bench::writeCorpus(dir.path() + "/in");
  const int rules = corpusFiles * rulesPerFile + lexiconConcepts;
  long long lines = 0;
  for (auto _ : state) {
    runTester(dir.path() + "/in", dir.path() + "/out/");
    lines = countLines(state, dir.path() + "/out/");
  }
  state.counters["lines"] = double(lines);
  state.counters["rules_per_second"] = benchmark::Counter(double(rules) * state.iterations(),
                                                          benchmark::Counter::kIsRate);
  state.counters["peak_rss_mb"] = peakResidentMegabytes();
}
BENCHMARK(D2_CorpusOf1000Files)->Unit(benchmark::kMillisecond)->Iterations(3);

/// Runs the tester over a folder holding only this script; reports the lines written.
void runScript(benchmark::State& state, const QString& script) {
  ku::log::setLevel(ku::log::Level::Error);
  QTemporaryDir dir;
  writeFile(dir.path() + "/in/script_enu.top", script);
  long long lines = 0;
  for (auto _ : state) {
    runTester(dir.path() + "/in", dir.path() + "/out/");
    lines = countLines(state, dir.path() + "/out/");
  }
  state.counters["lines"] = double(lines);
  state.counters["peak_rss_mb"] = peakResidentMegabytes();
}

/// D3 runs as the tool does, which ends without freeing the model: the tester is left alive.
void D3_TenMegabyteScript(benchmark::State& state) {
  ku::log::setLevel(ku::log::Level::Error);
  QTemporaryDir dir;
  QDir().mkpath(dir.path() + "/in");
  QTemporaryDir in(dir.path() + "/in/XXXXXX");
  writeScript(in);
  long long lines = 0;
  for (auto _ : state) {
    rootDirectories = QStringList({dir.path() + "/in"});
    ContentTester* tester = new ContentTester(false);
    tester->generateSentences("enu", dir.path() + "/out/", -1);
    lines = countLines(state, dir.path() + "/out/");
  }
  state.counters["lines"] = double(lines);
  state.counters["peak_rss_mb"] = peakResidentMegabytes();
}
BENCHMARK(D3_TenMegabyteScript)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void P3_ParseTenMegabyteScript(benchmark::State& state) {
  QTemporaryDir folder;
  const QString path = writeScript(folder);
  DialogParser parser;
  for (auto _ : state) {
    QList<Instruction> instructions;
    QList<Error> errors;
    QStringList includes;
    if (!parser.parse(path, instructions, errors, includes)) state.SkipWithError("the script does not parse");
  }
}
BENCHMARK(P3_ParseTenMegabyteScript)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void D4_ChainOf5000Concepts(benchmark::State& state) {
  QString script = "topic: ~chain()\nlanguage: enu\nconcept:(c0) [a b]\n";
  for (int i = 1; i < 5000; ++i) script += QString("concept:(c%1) ~c%2\n").arg(i).arg(i - 1);
  runScript(state, script);
}
BENCHMARK(D4_ChainOf5000Concepts)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void D5_AllUnresolvedPaths(benchmark::State& state) {
  QString pattern;
  for (int i = 0; i < 10; ++i) pattern += "[a b c d] ";
  runScript(state, "topic: ~unset()\nlanguage: enu\nu:(" + pattern + "$never) ok\n");
}
BENCHMARK(D5_AllUnresolvedPaths)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void D6_PastTheBudget(benchmark::State& state) {
  QString pattern;
  for (int i = 0; i < 10000; ++i) pattern += "* ";
  runScript(state, "topic: ~wild()\nlanguage: enu\nu:(" + pattern + ") ok\nu:(hello) hi\n");
}
BENCHMARK(D6_PastTheBudget)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
