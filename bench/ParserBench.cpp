// Parsing speed and memory of the topic-script parser: DialogParser::parse over a generated topic
// script of about 10 MB (rules with choices, options, concepts, variables, commands, proposals,
// sub-rules and blocks), read from a file as the tool reads it. Reports bytes per second and the
// process's peak resident memory.
#include "PeakMemory.h"
#include "parser/DialogParser.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const qint64 scriptBytes = 10 * 1000 * 1000;  // size the generated script reaches at least

// One group of statements, numbered so that names differ from one group to the next.
QByteArray statements(int n) {
  const QByteArray i = QByteArray::number(n);
  return "concept:(colors" + i + ") [red \"dark blue\" green yellow]\n"
         "u:([hello hi hey] {there} ~colors" + i + " *) hi $name=Paul, how are you ?\n"
         "    u1:(fine) great ^goto(greetings" + i + ")\n"
         "    u1:({not} bad) $mood==sad ^sameProposal\n"
         "proposal: %intro" + i + " do you like music ? ^runTag(dance)\n"
         "    u1:(yes) me too $likes=music\n"
         "    e1: sorry, I did not understand\n"
         "u:(what time is it _*) it is ^sayTime(now, local, short) # a comment\n"
         "u:(script) %script print(1, 2) %script\n";
}

QString writeScript(const QTemporaryDir& folder) {
  const QString path = folder.filePath(QStringLiteral("bench_enu.top"));
  QByteArray text = "topic: ~bench ^noStay ()\nlanguage: enu\n";
  for (int n = 0; text.size() < scriptBytes; ++n)
    text += statements(n);
  QFile file(path);
  if (file.open(QIODevice::WriteOnly))
    file.write(text);
  return path;
}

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
