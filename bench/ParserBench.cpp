// Parsing speed and memory of the topic-script parser: DialogParser::parse over a generated topic
// script of about 10 MB (rules with choices, options, concepts, variables, commands, proposals,
// sub-rules and blocks), read from a file as the tool reads it. Reports bytes per second and the
// process's peak resident memory.
#include "PeakMemory.h"
#include "TenMegabyteScript.h"
#include "parser/DialogParser.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_ParseTenMegabyteScript(benchmark::State& state) {
  QTemporaryDir folder;
  const QString path = writeScript(folder);
  const qint64 size = QFileInfo(path).size();
  RZ::Dialog::DialogParser parser;
  int instructionCount = 0;
  for (auto _ : state) {
    QList<RZ::Dialog::Instruction> instructions;
    QList<RZ::Dialog::Error> errors;
    QStringList includes;
    if (!parser.parse(path, instructions, errors, includes))
      state.SkipWithError("the generated script does not parse");
    instructionCount = instructions.size();
  }
  state.SetBytesProcessed(state.iterations() * size);
  state.counters["script_mb"] = static_cast<double>(size) / 1e6;
  state.counters["instructions"] = instructionCount;
  state.counters["peak_rss_mb"] = peakResidentMegabytes();
}

BENCHMARK(BM_ParseTenMegabyteScript)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
