// Compilation and matching of a generated model of 4,000 rules: 2,000 rules "* wi * wj" and
// 2,000 plain five-word rules over a vocabulary of 200 three-syllable words, loaded through the
// parser.
//   M1  compilation of the model (compile_ms, peak_rss_mb);
//   M2  matching of ten-word utterances with match modes 0 (exact), 1 (word-skipping),
//       2 (edit distance) and 4 (phonetic) (matches_per_second).
//   M3  one long utterance (100, 1,000 or 10,000 words) with modes 2 and 4, on this model and on
//       the scripts of examples/ (ms_per_match, peak_rss_mb; run one case per process to read
//       its own peak).
// Half the ten-word utterances end with the two words of a slot rule, half only hold words no
// rule uses; a long utterance is filler words with a slot rule's two words in it.
#include "PeakMemory.h"

#include "core/rules/MatchingResult.h"
#include "core/rules/RuleTree.h"
#include "model/DialogModel.h"
#include "parser/DialogParser.h"
#include "platform/Log.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace RZ::Dialog;

namespace {

const int slotRules = 2000;    // rules "* wi * wj"
const int plainRules = 2000;   // rules of five words
const int vocabulary = 200;    // distinct words wi
const int utterances = 64;     // distinct ten-word utterances matched in turn

const char* const syllables[] = {"ba", "ko", "mi", "ru", "te", "sa", "no", "fi", "gu", "le"};

/// Word i of the vocabulary: three syllables.
QString word(int i) {
  const int n = i % vocabulary;
  return QString(syllables[n % 10]) + syllables[(n / 10) % 10] + syllables[(n / 100) % 10] + "n";
}

/// Filler word i: words no rule uses.
QString filler(int i) { return QString("dor") + syllables[i % 10] + syllables[(i / 10) % 10]; }

QString script() {
  QString text = "topic: ~bench()\nlanguage: enu\n";
  for (int r = 0; r < slotRules; ++r) text += "u:(* " + word(r) + " * " + word(r * 7 + 3) + ") ok\n";
  for (int r = 0; r < plainRules; ++r) {
    QStringList words;
    for (int k = 0; k < 5; ++k) words << word(r * 5 + k * 11);
    text += "u:(" + words.join(' ') + ") ok\n";
  }
  return text;
}

/// Utterance n: ten words; an even n says a slot rule's two words among filler words.
QString utterance(int n) {
  QStringList words;
  for (int k = 0; k < 10; ++k) words << filler(n * 10 + k);
  if (n % 2 == 0) {
    words[3] = word(n);
    words[9] = word(n * 7 + 3);
  }
  return words.join(' ');
}

/// A long utterance of filler words; the second and the last are the two words of slot rule 0.
QString longUtterance(int count) {
  QStringList words;
  for (int k = 0; k < count; ++k) words << filler(k);
  words[1] = word(0);
  words[count - 1] = word(3);
  return words.join(' ');
}

/// A model of the topic files, activated, with phonetic matching on, compiled.
DialogModel* compiledModel(const QStringList& paths) {
  ku::log::setLevel(ku::log::Level::Error);
  DialogModel* built = new DialogModel();
  for (const QString& path : paths) {
    QList<Instruction> instructions;
    QList<Error> errors;
    QStringList includes;
    DialogParser().parse(path, instructions, errors, includes);
    built->loadTopic(instructions)->activateAll();
  }
  built->setPhoneticMatching(true);
  built->compile();
  return built;
}

/// The benchmark's model, loaded once and compiled by the caller.
DialogModel& model() {
  static DialogModel* loaded = [] {
    QTemporaryDir dir;
    const QString path = dir.path() + "/bench_enu.top";
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(script().toUtf8());
    file.close();
    return compiledModel({path});
  }();
  return *loaded;
}

/// The English scripts of examples/, loaded once.
DialogModel& examples() {
  static DialogModel* loaded = compiledModel(
      {QString(RZ_EXAMPLES) + "/en/lexicon_enu.top", QString(RZ_EXAMPLES) + "/en/robot_enu.top"});
  return *loaded;
}

void M1_Compile4000Rules(benchmark::State& state) {
  DialogModel& compiled = model();
  double milliseconds = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    compiled.compile();
    milliseconds = double(timer.nsecsElapsed()) / 1e6;
  }
  state.counters["compile_ms"] = milliseconds;
  state.counters["peak_rss_mb"] = peakResidentMegabytes();
}
BENCHMARK(M1_Compile4000Rules)->Unit(benchmark::kMillisecond)->Iterations(3);

void M2_MatchTenWords(benchmark::State& state) {
  DialogModel& compiled = model();
  const int mode = int(state.range(0));
  QStringList inputs;
  for (int n = 0; n < utterances; ++n) inputs << utterance(n);
  int next = 0;
  long long found = 0;
  for (auto _ : state) {
    const boost::shared_ptr<MatchingResult> result = compiled.match(inputs[next], "enu", ModelKind::Standard, mode, 0.5f);
    found += !result->isEmpty();
    next = (next + 1) % utterances;
  }
  state.counters["matches_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["found_share"] = double(found) / double(state.iterations());
  state.counters["peak_rss_mb"] = peakResidentMegabytes();
}
BENCHMARK(M2_MatchTenWords)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

/// Arguments: match mode, number of words, 0 for this model or 1 for examples/.
void M3_MatchLongUtterance(benchmark::State& state) {
  const int mode = int(state.range(0));
  const int count = int(state.range(1));
  DialogModel& compiled = state.range(2) ? examples() : model();
  const QString input = (state.range(2) ? "hello robot my name is " : "") + longUtterance(count);
  double milliseconds = 0;
  int found = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    found = compiled.match(input, "enu", ModelKind::Standard, mode, 0.5f)->getRuleId();
    milliseconds = double(timer.nsecsElapsed()) / 1e6;
  }
  state.counters["ms_per_match"] = milliseconds;
  state.counters["winner"] = found;
  state.counters["peak_rss_mb"] = peakResidentMegabytes();
}
BENCHMARK(M3_MatchLongUtterance)
    ->ArgsProduct({{2, 4}, {100, 1000, 10000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
