// Compilation and matching of a generated model of 4,000 rules: 2,000 rules "* wi * wj" and
// 2,000 plain five-word rules over a vocabulary of 200 three-syllable words, loaded through the
// parser.
//   M1  compilation of the model (compile_ms, peak_rss_mb);
//   M2  matching of ten-word utterances with match modes 0 (exact), 1 (word-skipping),
//       2 (edit distance) and 4 (phonetic) (matches_per_second).
// Half the utterances end with the two words of a slot rule, half only hold words no rule uses.
//   M3  one long utterance (100, 1,000 or 10,000 words) matched in modes 0, 1, 2 and 4, on this model
//       (the ten-word utterances in turn) and on examples/en (its own words among others);
//   M4  hostile patterns: "* a * a * a * a * a * z" against 60 and 80 "a"s in mode 0, and a
//       five-rule script of slots and concepts against 200 to 5,000 words in mode 1;
//   M5  concepts nested 5, 10 or 20 deep, c0 [a b "a b"] and ci [~c(i-1) xi "xi ~c(i-1)"]:
//       `u:(~cD ~cD ~cD ~cD)` in mode 1 and `u:(* ~cD ~cD)` in mode 0 against 1,000, 10,000 and
//       50,000 random words of {a, b, z, x1..x20}; and 30 or 40 deep at 1,000 words in mode 1.
//   M6  captures over long stretches of the utterance: capturing open slots and captured
//       concepts against 10,000 and 50,000 words, in modes 0, 1 and 2.
//   M7  loading a lexicon whose concept ci is [~c(i-1) "~c(i-1) ~c(i-1)" xi] for i up to 14, 16 and
//       20, and a rule using the deepest (load_ms, peak_rss_mb).
//   M8  mode 2 with many rules that reach a concept: `concept:(k) [bim bam]` and 100, 1,000 or 5,000
//       rules `u:(wi ~k)`, against w0 ... w99 then "bim" up to 10,000 or 50,000 words.
//   M9  mode 2 with one long rule among short ones: 5,000 rules `u:(pi qj)` with or without one
//       rule of 100 or 200 words, thresholds 0.5 and 0, against 10,000 or 50,000 random words.
//   M10 a concept of 100,000 one-word values and `u:(_~big and _~big)`: three-word utterances in
//       modes 0, 1 and 4 (time per match), and 10,000 or 50,000 random values (after one match).
//   M11 a capture shared by many rules: R rules `u:(_* wi) r $1` against "bim" repeated, then w0,
//       in modes 0 and 1.
//   M12 many rules ending in an open slot: R rules `u:(wi *)` (or `wi _*`, `wi _* w(i+1)`) against
//       w0 ... w(R-1), then "bim" repeated, in modes 0 and 1.
//   M13 matching through the doubling lexicon of M7: `u:(~cD z)` against "a" repeated, then "z",
//       in modes 0, 1 and 4 (and mode 1 at 64 words, the longest input over which the
//       word-skipping walk walks a concept once per entry), and in mode 0 at depth 15.
//   M14 the doubling lexicon among other rules, in mode 1 (see the case).
//   M15 paths that come back from a concept with as many counts as it has entries, in mode 0: the
//       doubling lexicon entered at every position, and levels with a gap between their two uses
//       of the level below.
//   M16 concepts that take any number of words between two, entered at every position, alone,
//       below another and among twenty below one, in mode 0.
//   M17 the doubling lexicon used three times with open slots between, in mode 1: work that still
//       grows faster than the input.
//   M18 a concept that takes any number of words used 16 to 24 times by one above it, and M19 the
//       same concept below five doubling levels, in modes 0, 1 and 4.
//   M20 many rules sharing a captured slot after ten shared words: R rules
//       `u:(p0 ... p9 _* wi _*) r $1 $2` (or a captured concept instead of the first slot, or
//       either first), against the ten words then random words of {bim, w0 ... w99}, in modes 0,
//       1 and 4.
//   M21 the word-skipping walk on both sides of the input length up to which it walks a concept
//       once per entry first (the other way joining in turns), of the rules a path was once
//       bounded by, and of the words left over which an open slot is taken on at once.
//   M22 both sides of the threshold at which a path enters such concepts itself, in mode 0.
//   M23 the two ways of entering such concepts alone and in turns, in modes 0 and 4: a slot
//       concept below doubling levels on both sides of the threshold and deeper, and M18's.
//   M24 ordinary scripts of 1,000 rules over 30 concepts, drawn by a seed, against 3 to 100 of
//       their own words in modes 0, 1 and 4, in turns and each way alone: walks that grow with
//       their input and their script, which walk alone.
//   M25 two word-skipping shapes of M5 and M21 that reach the turns among filler rules, on both
//       sides of the script size past which the steps alone grow with it.
//   M26 the phonetic walk through doubling levels eleven deep over real words, 100 and 400 words.
//   M27 scripts around a large lexicon, drawn by a seed, against 116 words in modes 0 and 1, in
//       turns and each way alone.
// M3 to M27 time one match or load per iteration (but M21's slots, many matches); run each alone
// (--benchmark_filter) for its own peak_rss_mb.
#include "PeakMemory.h"

#include "core/rules/MatchingResult.h"
#include "core/rules/RuleTree.h"
#include "matching/FastMatcher.h"
#include "model/DialogModel.h"
#include "parser/DialogParser.h"
#include "platform/Log.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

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

/// A new model of the topic files, every rule active, compiled.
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

/// Writes the topic script into the folder; answers its path.
QString writtenScript(const QTemporaryDir& dir, const QString& text) {
  const QString path = dir.path() + "/bench_enu.top";
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(text.toUtf8());
  file.close();
  return path;
}

/// A new compiled model of one generated topic script.
DialogModel* compiledScript(const QString& text) {
  QTemporaryDir dir;
  return compiledModel({writtenScript(dir, text)});
}

/// The benchmark's model, loaded once and compiled by the caller.
DialogModel& model() {
  static DialogModel* loaded = compiledScript(script());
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

/// Matches the inputs in turn with the mode on the model, one per iteration, reporting the rate,
/// the found share and peak_rss_mb.
void matchInTurn(benchmark::State& state, DialogModel& compiled, const QStringList& inputs, int mode) {
  int next = 0;
  long long found = 0;
  for (auto _ : state) {
    const boost::shared_ptr<MatchingResult> result = compiled.match(inputs[next], "enu", ModelKind::Standard, mode, 0.5f);
    found += !result->isEmpty();
    next = (next + 1) % inputs.size();
  }
  state.counters["matches_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["found_share"] = double(found) / double(state.iterations());
  state.counters["peak_rss_mb"] = peakResidentMegabytes();
}

void M2_MatchTenWords(benchmark::State& state) {
  QStringList inputs;
  for (int n = 0; n < utterances; ++n) inputs << utterance(n);
  matchInTurn(state, model(), inputs, int(state.range(0)));
}
BENCHMARK(M2_MatchTenWords)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

/// Five rules of slots, options and a concept, which give a long utterance many readings.
DialogModel& fiveRules() {
  static DialogModel* loaded = compiledScript(
      "topic: ~hostile()\nlanguage: enu\n"
      "concept:(fruit) [apple pear \"green apple\"]\n"
      "u:(* apple * pear * apple) one\n"
      "u:(my name is _*) two\n"
      "u:(* [apple pear] {green} * kiwi) three\n"
      "u:(_~fruit * _~fruit * plum) four\n"
      "u:(green * green * green * lime) five\n");
  return *loaded;
}

/// `words` words taken in turn from `pool`, each followed by `filler` words no rule uses.
QString longUtterance(const QStringList& pool, int words, int filler) {
  QStringList said;
  for (int i = 0; said.size() < words; ++i) {
    said << pool[i % pool.size()];
    for (int k = 0; k < filler && said.size() < words; ++k) said << "dor" + QString::number(i * filler + k);
  }
  return said.join(' ');
}

/// Matches the input with the mode on the model (the time is the iteration's), reporting the
/// found share and peak_rss_mb.
void matchOnce(benchmark::State& state, DialogModel& compiled, const QString& input, int mode,
               float threshold = 0.5f) {
  long long found = 0;
  for (auto _ : state) found += !compiled.match(input, "enu", ModelKind::Standard, mode, threshold)->isEmpty();
  state.counters["found_share"] = double(found) / double(state.iterations());
  state.counters["peak_rss_mb"] = peakResidentMegabytes();
}

/// Arguments: model (0 this benchmark's, 1 examples/en), match mode, words.
void M3_MatchLongUtterance(benchmark::State& state) {
  const bool onExamples = state.range(0) == 1;
  const int words = int(state.range(2));
  QStringList pool;
  if (onExamples) {
    pool = QString("hello robot my name is paul what is your name can you dance yes good morning buddy").split(' ');
  } else {
    for (int n = 0; n < words / 10 + 1; ++n) pool << utterance(n).split(' ');
  }
  const QString input = longUtterance(pool, words, onExamples ? 1 : 0);
  matchOnce(state, onExamples ? examples() : model(), input, int(state.range(1)));
}
BENCHMARK(M3_MatchLongUtterance)
    ->ArgsProduct({{0, 1}, {0, 1, 2, 4}, {100, 1000, 10000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

/// Argument: the number of "a"s said to "* a * a * a * a * a * z", in mode 0.
void M4_ExactSlotsAgainstRepeatedWord(benchmark::State& state) {
  static DialogModel* slotRule = compiledScript("topic: ~slots()\nlanguage: enu\nu:(* a * a * a * a * a * z) ok\n");
  matchOnce(state, *slotRule, longUtterance({"a"}, int(state.range(0)), 0), 0);
}
BENCHMARK(M4_ExactSlotsAgainstRepeatedWord)->Arg(60)->Arg(80)->Unit(benchmark::kMillisecond)->Iterations(1);

/// Argument: the words of the utterance said to the five-rule script, in mode 1.
void M4_SkippingOverFiveRules(benchmark::State& state) {
  const QStringList pool = QString("apple green pear my name is apple kiwi pear green").split(' ');
  matchOnce(state, fiveRules(), longUtterance(pool, int(state.range(0)), 1), 1);
}
BENCHMARK(M4_SkippingOverFiveRules)->Arg(200)->Arg(400)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);

/// `words` words drawn at random (fixed seed) from `pool`.
QStringList randomWords(const QStringList& pool, int words) {
  std::mt19937 draw(35);
  std::uniform_int_distribution<int> index(0, pool.size() - 1);
  QStringList said;
  for (int i = 0; i < words; ++i) said << pool[index(draw)];
  return said;
}

/// A script of concepts `depth` levels deep: c0 [a b "a b"], then ci the word list `level`, in
/// which %1 stands for i and %2 for "~c(i-1)"; then one rule of the pattern, in which "D" stands
/// for the depth.
QString conceptLevels(int depth, const QString& level, const QString& pattern) {
  QString text = "topic: ~nested()\nlanguage: enu\nconcept:(c0) [a b \"a b\"]\n";
  for (int i = 1; i <= depth; ++i) text += QString("concept:(c%1) " + level + "\n").arg(i).arg(QString("~c%1").arg(i - 1));
  return text + "u:(" + QString(pattern).replace("D", QString::number(depth)) + ") ok\n";
}

/// A compiled script of concepts nested `depth` deep (c0 [a b "a b"], then ci [~c(i-1) xi
/// "xi ~c(i-1)"]) and one rule of the pattern, in which "D" stands for the depth.
DialogModel* nestedConcepts(int depth, const QString& pattern) {
  return compiledScript(conceptLevels(depth, "[%2 x%1 \"x%1 %2\"]", pattern));
}

/// `count` words drawn from {a, b, z, x1..x20} by a fixed generator.
QString randomConceptWords(int count) {
  QStringList pool{"a", "b", "z"};
  for (int i = 1; i <= 20; ++i) pool << QString("x%1").arg(i);
  return randomWords(pool, count).join(' ');
}

/// Arguments: match mode (0: `u:(* ~cD ~cD)`, 1: `u:(~cD ~cD ~cD ~cD)`), depth, words.
void M5_DeeplyNestedConcepts(benchmark::State& state) {
  const int mode = int(state.range(0));
  std::unique_ptr<DialogModel> nested(
      nestedConcepts(int(state.range(1)), mode == 0 ? "* ~cD ~cD" : "~cD ~cD ~cD ~cD"));
  matchOnce(state, *nested, randomConceptWords(int(state.range(2))), mode);
}
BENCHMARK(M5_DeeplyNestedConcepts)
    ->ArgsProduct({{0, 1}, {5, 10, 20}, {1000, 10000, 50000}})
    ->ArgsProduct({{1}, {30, 40}, {1000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

/// One script and the utterance of `words` words said to it.
struct CaptureCase {
  const char* name;
  QString script;
  QString (*utterance)(int words);
};

/// The entries of the large concept: "ent0" to "ent4999".
QStringList bigConceptEntries() {
  QStringList entries;
  for (int i = 0; i < 5000; ++i) entries << "ent" + QString::number(i);
  return entries;
}

const CaptureCase captureCases[] = {
    {"hop _*: hop then bim...", "u:(hop _*) r $1\n",
     [](int words) { return "hop " + longUtterance({"bim"}, words - 1, 0); }},
    {"_* zot: bim... (no match)", "u:(_* zot) r $1\n", [](int words) { return longUtterance({"bim"}, words, 0); }},
    {"_* and _* or _*: random bim/and/or/bam", "u:(_* and _* or _*) r $1\n",
     [](int words) { return randomWords({"bim", "and", "or", "bim", "bam"}, words).join(' '); }},
    {"_* a _* a _* a _* a _* z: random a/bim then z", "u:(_* a _* a _* a _* a _* z) r $1\n",
     [](int words) { return (randomWords({"a", "bim", "bim"}, words - 1) + QStringList{"z"}).join(' '); }},
    {"_~k * ~k zot: bim then random bim/bam/dax", "concept:(k) [bim bam]\nu:(_~k * ~k zot) r $1\n",
     [](int words) { return ("bim " + randomWords({"bim", "bam", "dax"}, words - 1).join(' ')); }},
    {"_~big and _~big: 5000 entries; random entries",
     "concept:(big) [" + bigConceptEntries().join(' ') + "]\nu:(_~big and _~big) r $1\n",
     [](int words) { return randomWords(bigConceptEntries(), words).join(' '); }},
};

/// Arguments: case (index in captureCases), match mode, words.
void M6_CapturesOverLongUtterances(benchmark::State& state) {
  static std::vector<DialogModel*> scripts(sizeof captureCases / sizeof captureCases[0], nullptr);
  const CaptureCase& capture = captureCases[state.range(0)];
  DialogModel*& compiled = scripts[std::size_t(state.range(0))];
  if (!compiled) compiled = compiledScript("topic: ~captures()\nlanguage: enu\n" + capture.script);
  state.SetLabel(capture.name);
  matchOnce(state, *compiled, capture.utterance(int(state.range(2))), int(state.range(1)));
}
BENCHMARK(M6_CapturesOverLongUtterances)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1, 2}, {10000, 50000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

/// Argument: the depth of a lexicon whose concept ci is [~c(i-1) "~c(i-1) ~c(i-1)" xi], with the
/// rule u:(~cD z); one load (parsed beforehand) per iteration.
void M7_LoadDoublingConcepts(benchmark::State& state) {
  ku::log::setLevel(ku::log::Level::Error);
  QTemporaryDir dir;
  const QString path = writtenScript(dir, conceptLevels(int(state.range(0)), "[%2 \"%2 %2\" x%1]", "~cD z"));
  QList<Instruction> instructions;
  QList<Error> errors;
  QStringList includes;
  DialogParser().parse(path, instructions, errors, includes);
  double milliseconds = 0;
  for (auto _ : state) {
    DialogModel loaded;
    QElapsedTimer timer;
    timer.start();
    loaded.loadTopic(instructions);
    milliseconds = double(timer.nsecsElapsed()) / 1e6;
  }
  state.counters["load_ms"] = milliseconds;
  state.counters["peak_rss_mb"] = peakResidentMegabytes();
}
BENCHMARK(M7_LoadDoublingConcepts)->Arg(14)->Arg(16)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1);

/// Arguments: rules `u:(wi ~k)`, words of the utterance w0 ... w99 then "bim" repeated; mode 2.
void M8_RulesReachingAConcept(benchmark::State& state) {
  const int rules = int(state.range(0));
  QString text = "topic: ~reaching()\nlanguage: enu\nconcept:(k) [bim bam]\n";
  for (int i = 0; i < rules; ++i) text += QString("u:(w%1 ~k) ok\n").arg(i);
  std::unique_ptr<DialogModel> reaching(compiledScript(text));
  QStringList said;
  for (int i = 0; i < 100; ++i) said << QString("w%1").arg(i);
  while (said.size() < state.range(1)) said << "bim";
  matchOnce(state, *reaching, said.join(' '), 2);
}
BENCHMARK(M8_RulesReachingAConcept)
    ->ArgsProduct({{100, 1000, 5000}, {10000, 50000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

/// Arguments: words of the long rule (0: none), threshold in tenths, words of the utterance; mode
/// 2 over 5,000 rules `u:(pi qj)`.
void M9_OneLongRuleAmongShortOnes(benchmark::State& state) {
  const int longWords = int(state.range(0));
  QString text = "topic: ~long()\nlanguage: enu\n";
  for (int i = 0; i < 5000; ++i) text += QString("u:(p%1 q%2) ok\n").arg(i).arg(i * 7 % 5000);
  QStringList pool;
  for (int i = 0; i < 200; ++i) pool << QString("p%1").arg(i) << QString("q%1").arg(i * 7 % 5000) << QString("l%1").arg(i);
  QStringList longRule;
  for (int i = 0; i < longWords; ++i) longRule << QString("l%1").arg(i);
  if (longWords > 0) text += "u:(" + longRule.join(' ') + ") ok\n";
  std::unique_ptr<DialogModel> rules(compiledScript(text));
  const QString input = randomWords(pool, int(state.range(2))).join(' ');
  matchOnce(state, *rules, input, 2, float(state.range(1)) / 10.0f);
}
BENCHMARK(M9_OneLongRuleAmongShortOnes)
    ->ArgsProduct({{0, 100, 200}, {5, 0}, {10000, 50000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

/// Value i of the big concept: five syllables, so that values also sound apart.
QString bigValue(int i) {
  QString value;
  for (int k = 0; k < 5; ++k, i /= 10) value += syllables[i % 10];
  return value + "x";
}

/// The concept of 100,000 values and `u:(_~big and _~big)`, compiled once.
DialogModel& bigConcept() {
  static DialogModel* loaded = [] {
    QStringList values;
    for (int i = 0; i < 100000; ++i) values << bigValue(i);
    return compiledScript("topic: ~big()\nlanguage: enu\nconcept:(big) [" + values.join(' ') +
                          "]\nu:(_~big and _~big) r $1\n");
  }();
  return *loaded;
}

/// Arguments: match mode, words (3: "vA and vB", the pairs in turn, many matches per run).
void M10_BigConcept(benchmark::State& state) {
  DialogModel& compiled = bigConcept();
  const int mode = int(state.range(0));
  const int words = int(state.range(1));
  if (words > 3) {
    QStringList pool;
    for (int i = 0; i < 1000; ++i) pool << bigValue(i * 97);
    pool << "and";
    // A first match builds what the compiled automaton keeps for every match after it.
    compiled.match(pool.first() + " and " + pool.first(), "enu", ModelKind::Standard, mode, 0.5f);
    matchOnce(state, compiled, randomWords(pool, words).join(' '), mode);
    return;
  }
  QStringList inputs;
  for (int n = 0; n < utterances; ++n) inputs << bigValue(n * 1237) + " and " + bigValue(n * 4211 + 5);
  matchInTurn(state, compiled, inputs, mode);
}
BENCHMARK(M10_BigConcept)->ArgsProduct({{0, 1, 4}, {3}})->Unit(benchmark::kMillisecond);
BENCHMARK(M10_BigConcept)->ArgsProduct({{0, 1, 4}, {10000, 50000}})->Unit(benchmark::kMillisecond)->Iterations(1);
/// R rules of the pattern, in which %1 stands for wi and %2 for w(i+1).
QString numberedRules(const QString& pattern, int rules) {
  QString text = "topic: ~many()\nlanguage: enu\n";
  for (int i = 0; i < rules; ++i) text += "u:(" + pattern.arg("w" + QString::number(i), "w" + QString::number(i + 1)) + ") r $1\n";
  return text;
}

/// Arguments: match mode, rules, words.
void M11_CapturesSharedByManyRules(benchmark::State& state) {
  std::unique_ptr<DialogModel> rules(compiledScript(numberedRules("_* %1", int(state.range(1)))));
  matchOnce(state, *rules, longUtterance({"bim"}, int(state.range(2)) - 1, 0) + " w0", int(state.range(0)));
}
BENCHMARK(M11_CapturesSharedByManyRules)
    ->ArgsProduct({{0, 1}, {100, 1000}, {10000, 50000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

/// Arguments: match mode, shape (0 `wi *`, 1 `wi _*`, 2 `wi _* w(i+1)`), rules, words.
void M12_RulesEndingInASlot(benchmark::State& state) {
  const char* const shapes[] = {"%1 *", "%1 _*", "%1 _* %2"};
  const int count = int(state.range(2));
  std::unique_ptr<DialogModel> rules(compiledScript(numberedRules(shapes[state.range(1)], count)));
  QStringList said;
  for (int i = 0; i < count; ++i) said << "w" + QString::number(i);
  const QString input = said.join(' ') + " " + longUtterance({"bim"}, int(state.range(3)) - count, 0);
  matchOnce(state, *rules, input, int(state.range(0)));
}
BENCHMARK(M12_RulesEndingInASlot)
    ->ArgsProduct({{0, 1}, {0, 1, 2}, {100, 1000}, {10000, 50000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

/// Arguments: match mode, depth, words.
void M13_MatchDoublingConcepts(benchmark::State& state) {
  std::unique_ptr<DialogModel> lexicon(
      compiledScript(conceptLevels(int(state.range(1)), "[%2 \"%2 %2\" x%1]", "~cD z")));
  matchOnce(state, *lexicon, longUtterance({"a"}, int(state.range(2)) - 1, 0) + " z", int(state.range(0)));
}
BENCHMARK(M13_MatchDoublingConcepts)
    ->ArgsProduct({{0, 1, 4}, {16, 20}, {11}})
    ->ArgsProduct({{0, 1, 4}, {10}, {11, 1000, 10000, 50000}})
    ->ArgsProduct({{1}, {10, 20}, {64}})
    ->ArgsProduct({{0}, {15}, {500, 1000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

/// The doubling lexicon among other rules, in the word-skipping walk (argument 0): 0, the rule
/// `u:(~cD z)` and `u:(hello)`; 1, twelve rules `u:(~cD wi)` whose words are said first; 2, the
/// rule `u:(~cD z)` and two words after "z" that no rule takes.
void M14_DoublingConceptsAmongOtherRules(benchmark::State& state) {
  const int shape = int(state.range(0));
  QStringList first;
  QString rules = "~cD z) ok\n";
  if (shape == 0) rules += "u:(hello) hi\n";
  for (int i = 0; shape == 1 && i < 12; ++i) {
    first << "w" + QString::number(i);
    rules += "u:(~cD " + first.last() + ") r\n";
  }
  const QString script = conceptLevels(int(state.range(1)), "[%2 \"%2 %2\" x%1]", rules.chopped(6));
  std::unique_ptr<DialogModel> lexicon(compiledScript(script));
  const QString said = longUtterance({"a"}, int(state.range(2)) - 1, 0) + (shape == 2 ? " z dor pim" : " z");
  matchOnce(state, *lexicon, (first + QStringList{said}).join(' '), 1);
}
BENCHMARK(M14_DoublingConceptsAmongOtherRules)
    ->ArgsProduct({{0, 1, 2}, {10}, {1000, 10000}})
    ->ArgsProduct({{0, 1, 2}, {20}, {100}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

/// Paths that come back from a concept with many counts, in the exact walk (argument 0): 0, the
/// doubling lexicon entered at every position, `u:(* ~cD)`, against "a" repeated; 1, levels with
/// a gap between their two uses of the level below, [~c(i-1) "~c(i-1) * ~c(i-1)" xi], and
/// `u:(~cD z)`, against "a" repeated, then "z".
void M15_ConceptsComingBackWithManyCounts(benchmark::State& state) {
  const bool gapped = state.range(0) == 1;
  const QString level = gapped ? "[%2 \"%2 * %2\" x%1]" : "[%2 \"%2 %2\" x%1]";
  std::unique_ptr<DialogModel> lexicon(
      compiledScript(conceptLevels(int(state.range(1)), level, gapped ? "~cD z" : "* ~cD")));
  const int words = int(state.range(2));
  matchOnce(state, *lexicon, longUtterance({"a"}, gapped ? words - 1 : words, 0) + (gapped ? " z" : ""), 0);
}
BENCHMARK(M15_ConceptsComingBackWithManyCounts)
    ->ArgsProduct({{0}, {10}, {1000, 2000}})
    ->ArgsProduct({{1}, {10}, {50, 70}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

/// A script of a concept that takes any number of words between two, entered at every position
/// by `u:(* ~K * w99)`, K being (shape) 0, `concept:(c1) ["a _* b"]`; 1, that concept below
/// another, `concept:(c2) [~c1 "x ~c1"]`; 2, twenty such concepts `concept:(ai) ["a _* bi"]`
/// below one, `concept:(all) [~a1 ... ~a20]`.
QString stretchingConcepts(int shape) {
  QString text = "topic: ~spans()\nlanguage: enu\n";
  if (shape < 2) {
    text += "concept:(c1) [\"a _* b\"]\n";
    if (shape == 1) text += "concept:(c2) [~c1 \"x ~c1\"]\n";
    return text + QString("u:(* ~c%1 * w99) ok\n").arg(shape + 1);
  }
  QStringList below;
  for (int i = 1; i <= 20; ++i) {
    text += QString("concept:(a%1) [\"a _* b%1\"]\n").arg(i);
    below << QString("~a%1").arg(i);
  }
  return text + "concept:(all) [" + below.join(' ') + "]\nu:(* ~all * w99) ok\n";
}

/// Arguments: shape (stretchingConcepts), words: random "a" and "b" (shape 2: "a", "b1", "b7"
/// and "c"), then "w99", in the exact walk.
void M16_ConceptsTakingAnyNumberOfWords(benchmark::State& state) {
  const int shape = int(state.range(0));
  std::unique_ptr<DialogModel> compiled(compiledScript(stretchingConcepts(shape)));
  const QStringList pool = shape < 2 ? QStringList{"a", "b"} : QStringList{"a", "b1", "b7", "c"};
  matchOnce(state, *compiled, randomWords(pool, int(state.range(1)) - 1).join(' ') + " w99", 0);
}
BENCHMARK(M16_ConceptsTakingAnyNumberOfWords)
    ->ArgsProduct({{0, 1, 2}, {1000, 2000, 10000, 50000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

/// Argument: words. The doubling lexicon six deep used three times with open slots between,
/// `u:(* ~c6 * ~c6 * ~c6)`, in the word-skipping walk, against random words of which six in ten
/// are the lexicon's: work that still grows faster than the input.
void M17_DoublingConceptsBetweenSlotsSkippingWords(benchmark::State& state) {
  std::unique_ptr<DialogModel> lexicon(
      compiledScript(conceptLevels(6, "[%2 \"%2 %2\" x%1]", "* ~cD * ~cD * ~cD")));
  const QStringList pool{"a", "b", "x1", "x2", "x3", "x5", "z", "y", "hello", "w0"};
  matchOnce(state, *lexicon, randomWords(pool, int(state.range(0))).join(' '), 1);
}
BENCHMARK(M17_DoublingConceptsBetweenSlotsSkippingWords)->Arg(200)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(1);

/// The rules of M20, by shape: 0, `p0 ... p9 _* wi _*`; 1, `p0 ... p9 _~c wi _*` with
/// `concept:(c) ["bim *"]`; 2, `_* wi _*`, the slot shared at the start; 3, `_~c wi _*`.
QString sharedCaptureRules(int shape, int rules) {
  const QString prefix = "p0 p1 p2 p3 p4 p5 p6 p7 p8 p9 ";
  const QString patterns[] = {prefix + "_* %1 _*", prefix + "_~c %1 _*", "_* %1 _*", "_~c %1 _*"};
  QString text = "topic: ~shared()\nlanguage: enu\nconcept:(c) [\"bim *\"]\n";
  for (int i = 0; i < rules; ++i) text += "u:(" + patterns[shape].arg("w" + QString::number(i)) + ") r $1 $2\n";
  return text;
}

/// Arguments: match mode, shape (sharedCaptureRules), rules, words: the ten words p0 ... p9 (but
/// in shapes 2 and 3), "bim", then random words of {bim, w0 ... w99}.
void M20_RulesSharingACapturedSlot(benchmark::State& state) {
  const int shape = int(state.range(1));
  std::unique_ptr<DialogModel> rules(compiledScript(sharedCaptureRules(shape, int(state.range(2)))));
  QStringList pool{"bim"};
  for (int i = 0; i < 100; ++i) pool << "w" + QString::number(i);
  const QStringList prefix = QString(shape < 2 ? "p0 p1 p2 p3 p4 p5 p6 p7 p8 p9 bim" : "bim").split(' ');
  const QStringList said = prefix + randomWords(pool, int(state.range(3)) - prefix.size());
  matchOnce(state, *rules, said.join(' '), int(state.range(0)));
}
BENCHMARK(M20_RulesSharingACapturedSlot)
    ->ArgsProduct({{0}, {0}, {1, 100, 1000}, {1000, 4000, 5000, 20000}})
    ->ArgsProduct({{0}, {1, 2, 3}, {1, 1000}, {1000, 5000}})
    ->ArgsProduct({{1, 4}, {0, 1, 2, 3}, {1000}, {1000, 5000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

/// A script of `concept:(c1) ["a _* b"]`, then `levels` concepts above it, each of the form
/// `level` in which %2 stands for the concept below, and `u:(* ~cN) r $1` with the top one.
QString stretchingLevels(int levels, const QString& level) {
  QString text = "topic: ~stretch()\nlanguage: enu\nconcept:(c1) [\"a _* b\"]\n";
  for (int i = 2; i <= levels + 1; ++i) text += QString("concept:(c%1) " + level + "\n").arg(i).arg(QString("~c%1").arg(i - 1));
  return text + QString("u:(* ~c%1) r $1\n").arg(levels + 1);
}

/// Arguments: match mode, uses k, words. `concept:(c1) ["a _* b"]` used k times by one concept,
/// `concept:(c2) [~c1 "~c1 ... ~c1"]`, and `u:(* ~c2) r $1`, against random "a" and "b": a path
/// inside c1 stands in k stacks of concepts.
void M18_SlotConceptUsedManyTimes(benchmark::State& state) {
  std::unique_ptr<DialogModel> compiled(compiledScript(stretchingLevels(1, "[%2 \"" + QString("%2 ").repeated(int(state.range(1))).trimmed() + "\"]")));
  matchOnce(state, *compiled, randomWords({"a", "b"}, int(state.range(2))).join(' '), int(state.range(0)));
}
BENCHMARK(M18_SlotConceptUsedManyTimes)
    ->ArgsProduct({{0}, {16, 17, 24}, {1000, 2000, 4000}})
    ->ArgsProduct({{1, 4}, {16, 17, 24}, {1000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

/// Arguments: match mode, words. `concept:(c1) ["a _* b"]` below five doubling levels,
/// `concept:(ci) [~c(i-1) "~c(i-1) ~c(i-1)"]`, and `u:(* ~c6) r $1`, against random "a" and "b",
/// then "b": a path inside c1 stands in 32 stacks of concepts.
void M19_SlotConceptBelowDoublingLevels(benchmark::State& state) {
  std::unique_ptr<DialogModel> compiled(compiledScript(stretchingLevels(5, "[%2 \"%2 %2\"]")));
  matchOnce(state, *compiled, randomWords({"a", "b"}, int(state.range(1)) - 1).join(' ') + " b", int(state.range(0)));
}
BENCHMARK(M19_SlotConceptBelowDoublingLevels)
    ->ArgsProduct({{0}, {60, 125, 250, 500, 1000, 2000, 4000}})
    ->ArgsProduct({{1, 4}, {500}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

/// Both sides of the threshold at which a path of the root's automaton stops entering concepts that
/// may take any number of words itself (16 stacks of concepts below, or four per input element),
/// in the exact walk. Arguments: shape, stacks, words. Shape 0: levels with an open slot between
/// their two uses of the level below, `[~c(i-1) "~c(i-1) * ~c(i-1)" xi]` over c0 [a b "a b"], as
/// many levels as make the stacks (128: 7, 256: 8), `u:(~cD z)`, against "a" repeated, then "z"
/// (walked per entry at 31 words with 128 stacks, entered directly at 32). Shape 1: the case of
/// M18 with that many uses (walked per entry at 4 words with 17, entered directly with 16).
void M22_EitherSideOfEnteringDirectly(benchmark::State& state) {
  const int stacks = int(state.range(1));
  const int words = int(state.range(2));
  if (state.range(0) == 1) {
    std::unique_ptr<DialogModel> compiled(compiledScript(stretchingLevels(1, "[%2 \"" + QString("%2 ").repeated(stacks).trimmed() + "\"]")));
    matchOnce(state, *compiled, randomWords({"a", "b"}, words).join(' '), 0);
    return;
  }
  const int depth = int(std::log2(stacks));
  std::unique_ptr<DialogModel> lexicon(compiledScript(conceptLevels(depth, "[%2 \"%2 * %2\" x%1]", "~cD z")));
  matchOnce(state, *lexicon, longUtterance({"a"}, words - 1, 0) + " z", 0);
}
BENCHMARK(M22_EitherSideOfEnteringDirectly)
    ->ArgsProduct({{0}, {128}, {24, 31, 32, 64, 128}})
    ->ArgsProduct({{0}, {256}, {63, 64}})
    ->ArgsProduct({{1}, {16, 17}, {4}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

/// The exact and phonetic walks' two ways of entering a concept that may take any number of
/// words, alone and in turns. Shape 0: `concept:(t) ["a _* ~cD"]` over the doubling lexicon D deep
/// ([~c(i-1) "~c(i-1) ~c(i-1)" xi]: c0 stands under 2^D stacks of concepts), `u:(* ~t z) ok`,
/// against random words of {a, b, x1, x2, q}, then "z": entered directly from 2^(D-2) words on,
/// dearer per level of nesting. Shape 1: the case of M18 with D uses, entered directly, dearer per
/// entry with each use.
QString eitherWayShape(int shape, int size) {
  if (shape == 1) return stretchingLevels(1, "[%2 \"" + QString("%2 ").repeated(size).trimmed() + "\"]");
  return conceptLevels(size, "[%2 \"%2 %2\" x%1]", "* ~t z").replace("u:(", QString("concept:(t) [\"a _* ~c%1\"]\nu:(").arg(size));
}

/// matchOnce with the way: 0, the other way joining in turns past the steps alone; 1 and 2 each
/// way forced alone (the exact and phonetic walks: every such concept entered directly, then per
/// entry; the word-skipping walk: per entry, then by path).
void matchOnceEachWay(benchmark::State& state, DialogModel& compiled, const QString& input, int mode, int way) {
  const int limits[] = {-1, 1 << 20, 0};
  const FastMatcher::SkippingWalk walks[] = {FastMatcher::SkippingWalk::InTurns, FastMatcher::SkippingWalk::PerEntry,
                                             FastMatcher::SkippingWalk::ByPath};
  FastMatcher::setDirectStackLimit(limits[way]);
  FastMatcher::setSkippingWalk(walks[way]);
  matchOnce(state, compiled, input, mode);
  FastMatcher::setDirectStackLimit(-1);
  FastMatcher::setSkippingWalk(FastMatcher::SkippingWalk::InTurns);
}

/// Arguments: match mode, shape (eitherWayShape), depth or uses, words; way: 0, the other way
/// joining in turns past a first share of work, 1 every such concept entered directly alone, 2
/// every one walked per entry alone.
void M23_EnteringDirectlyOrPerEntry(benchmark::State& state) {
  const int shape = int(state.range(1));
  const int words = int(state.range(3));
  std::unique_ptr<DialogModel> compiled(compiledScript(eitherWayShape(shape, int(state.range(2)))));
  const QString said = shape == 1 ? randomWords({"a", "b"}, words).join(' ')
                                  : randomWords({"a", "b", "x1", "x2", "q"}, words - 1).join(' ') + " z";
  matchOnceEachWay(state, *compiled, said, int(state.range(0)), int(state.range(4)));
}
BENCHMARK(M23_EnteringDirectlyOrPerEntry)
    ->ArgsProduct({{0}, {0}, {11}, {511, 512}, {0, 1, 2}})
    ->ArgsProduct({{0}, {0}, {8, 9, 10}, {1000}, {0, 1, 2}})
    ->ArgsProduct({{0}, {0}, {11}, {1000}, {0, 2}})
    ->ArgsProduct({{0}, {1}, {16, 17, 24}, {1000}, {0, 1, 2}})
    ->ArgsProduct({{4}, {0}, {8}, {1000}, {0, 1, 2}})
    ->ArgsProduct({{4}, {1}, {17}, {1000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

/// A script for the word-skipping walk on either side of the input length up to which it walks a
/// concept once per entry first (shape): 0, the doubling lexicon twenty deep, `u:(~cD z)`; 1,
/// concepts ten deep [~c(i-1) xi "xi ~c(i-1)"], `u:(~cD ~cD ~cD ~cD)`; 2, the doubling lexicon six
/// deep, `u:(* ~cD * ~cD * ~cD)`; 3, `concept:(c1) ["a _* b"]` used twice in a row by c2,
/// `u:(* ~c2) r $1`; 4, gapped levels twenty deep [~c(i-1) "~c(i-1) * ~c(i-1)" xi], `u:(~cD z)`.
QString perEntryShape(int shape) {
  switch (shape) {
  case 0: return conceptLevels(20, "[%2 \"%2 %2\" x%1]", "~cD z");
  case 1: return conceptLevels(10, "[%2 x%1 \"x%1 %2\"]", "~cD ~cD ~cD ~cD");
  case 2: return conceptLevels(6, "[%2 \"%2 %2\" x%1]", "* ~cD * ~cD * ~cD");
  case 3:
    return "topic: ~spans()\nlanguage: enu\nconcept:(c1) [\"a _* b\"]\nconcept:(c2) [~c1 \"~c1 ~c1\"]\n"
           "u:(* ~c2) r $1\n";
  default: return conceptLevels(20, "[%2 \"%2 * %2\" x%1]", "~cD z");
  }
}

/// The words said to perEntryShape: "a" repeated then "z"; random words of the concepts; random
/// words six in ten the lexicon's; random "a" and "b"; "a" repeated then "z".
QString perEntryInput(int shape, int words) {
  switch (shape) {
  case 1: return randomConceptWords(words);
  case 2: return randomWords({"a", "b", "x1", "x2", "x3", "x5", "z", "y", "hello", "w0"}, words).join(' ');
  case 3: return randomWords({"a", "b"}, words).join(' ');
  default: return longUtterance({"a"}, words - 1, 0) + " z";
  }
}

/// Arguments: shape (perEntryShape), words: 64, the longest input over which the word-skipping
/// walk walks a concept once per entry first, and 65 (and 100 for shape 4), over which each path
/// enters it itself first;
/// walk: 0, the other way joining in turns past a first share of work, 1 per entry alone, 2 by
/// path alone (but on shape 4, which takes minutes so).
void M21_SkippingConceptsPerEntryOrByPath(benchmark::State& state) {
  const int shape = int(state.range(0));
  std::unique_ptr<DialogModel> compiled(compiledScript(perEntryShape(shape)));
  const FastMatcher::SkippingWalk walks[] = {FastMatcher::SkippingWalk::InTurns, FastMatcher::SkippingWalk::PerEntry,
                                             FastMatcher::SkippingWalk::ByPath};
  FastMatcher::setSkippingWalk(walks[state.range(2)]);
  matchOnce(state, *compiled, perEntryInput(shape, int(state.range(1))), 1);
  FastMatcher::setSkippingWalk(FastMatcher::SkippingWalk::InTurns);
}
BENCHMARK(M21_SkippingConceptsPerEntryOrByPath)
    ->Apply([](benchmark::internal::Benchmark* bench) {
      for (int shape = 0; shape <= 4; ++shape) {
        for (int words : {64, 65}) {
          for (int walk = 0; walk <= (shape == 4 ? 1 : 2); ++walk) bench->Args({shape, words, walk});
        }
      }
      for (int walk = 0; walk <= 1; ++walk) bench->Args({4, 100, walk});
    })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

/// Arguments: shape, rules: 64, the most rules a path of the word-skipping walk is bounded by,
/// and 65. Shape 0: `u:(~c10 z)` and R - 1 rules `u:(~c10 wi)` over the doubling lexicon ten
/// deep, against w0 ... w(R-2), "a" repeated, then "z"; shape 1: R rules `u:(_* wi) r $1` against "bim" repeated,
/// then w0. 1,000 words.
void M21_SkippingBoundedRules(benchmark::State& state) {
  const int rules = int(state.range(1));
  QStringList first;
  for (int i = 0; i + 1 < rules; ++i) first << "w" + QString::number(i);
  if (state.range(0) == 1) {
    std::unique_ptr<DialogModel> compiled(compiledScript(numberedRules("_* %1", rules)));
    matchOnce(state, *compiled, longUtterance({"bim"}, 999, 0) + " w0", 1);
    return;
  }
  QString pattern = "~cD z";
  for (int i = 0; i + 1 < rules; ++i) pattern += ") r\nu:(~cD w" + QString::number(i);
  std::unique_ptr<DialogModel> compiled(compiledScript(conceptLevels(10, "[%2 \"%2 %2\" x%1]", pattern)));
  matchOnce(state, *compiled, first.join(' ') + " " + longUtterance({"a"}, 999 - rules, 0) + " z", 1);
}
BENCHMARK(M21_SkippingBoundedRules)
    ->ArgsProduct({{0, 1}, {64, 65}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

/// Arguments: match mode, shape (as M12: 0 `wi *`, 1 `wi _*`, 2 `wi _* w(i+1)`), words: 16, over
/// which no open slot is taken on at once past the positions where nothing else acts, and 18 and
/// 24, over which it is where more than 16 words are left. Ten rules, against w0 ... w9 then "bim"
/// repeated; time per match.
void M21_SlotsStretchedPastSixteenWords(benchmark::State& state) {
  const char* const shapes[] = {"%1 *", "%1 _*", "%1 _* %2"};
  std::unique_ptr<DialogModel> compiled(compiledScript(numberedRules(shapes[state.range(1)], 10)));
  QStringList said;
  for (int i = 0; i < 10; ++i) said << "w" + QString::number(i);
  said << longUtterance({"bim"}, int(state.range(2)) - 10, 0);
  matchInTurn(state, *compiled, {said.join(' ')}, int(state.range(0)));
}
BENCHMARK(M21_SlotsStretchedPastSixteenWords)
    ->ArgsProduct({{0, 1}, {0, 1, 2}, {16, 18, 24}})
    ->Unit(benchmark::kMicrosecond);

/// An ordinary script of a thousand rules, drawn by the seed: 30 concepts of 2 to 6 alternatives
/// (words, pairs of words, a word and an open slot, or a concept before), and rules of 2 to 6
/// elements (words, `~c`, `_~c`, `*`, `_*`, `{w}`, `[w w]`) over 200 words.
QString ordinaryScript(int seed) {
  std::mt19937 draw{unsigned(seed)};
  auto pick = [&draw](int count) { return int(draw() % unsigned(count)); };
  auto anyWord = [&] { return word(pick(vocabulary)); };
  QString text = "topic: ~ordinary()\nlanguage: enu\n";
  for (int c = 0; c < 30; ++c) {
    QStringList alternatives;
    for (int a = 2 + pick(5); a > 0; --a) {
      const int kind = pick(8);
      if (kind == 0 && c > 0) alternatives << QString("~k%1").arg(pick(c));
      else if (kind == 1) alternatives << "\"" + anyWord() + " _*\"";
      else if (kind == 2) alternatives << "\"" + anyWord() + " " + anyWord() + "\"";
      else alternatives << anyWord();
    }
    text += QString("concept:(k%1) [").arg(c) + alternatives.join(' ') + "]\n";
  }
  for (int r = 0; r < 1000; ++r) {
    QStringList elements;
    bool slot = false;    // the element before is an open slot: two in a row are one
    bool takes = false;   // some element must take a word: a rule takes at least one
    for (int e = 2 + pick(5); e > 0; --e) {
      const int kind = pick(10);
      const bool open = kind == 6 || kind == 7;
      if (open && slot) elements << anyWord();
      else if (kind == 4) elements << QString("~k%1").arg(pick(30));
      else if (kind == 5) elements << QString("_~k%1").arg(pick(30));
      else if (kind == 6) elements << "*";
      else if (kind == 7) elements << "_*";
      else if (kind == 8) elements << "{" + anyWord() + "}";
      else if (kind == 9) elements << "[" + anyWord() + " " + anyWord() + "]";
      else elements << anyWord();
      slot = open && !slot;
      takes = takes || !(open || kind == 8);
    }
    if (!takes) elements << anyWord();
    text += "u:(" + elements.join(' ') + ") ok\n";
  }
  return text;
}

/// `words` words of the script's 200, drawn by the seed.
QString ordinaryUtterance(int seed, int words) {
  std::mt19937 draw{unsigned(seed) + 1000};
  QStringList said;
  for (int i = 0; i < words; ++i) said << word(int(draw() % unsigned(vocabulary)));
  return said.join(' ');
}

/// Arguments: match mode, seed, words, way (matchOnceEachWay).
void M24_OrdinaryScripts(benchmark::State& state) {
  const int seed = int(state.range(1));
  std::unique_ptr<DialogModel> compiled(compiledScript(ordinaryScript(seed)));
  matchOnceEachWay(state, *compiled, ordinaryUtterance(seed, int(state.range(2))), int(state.range(0)), int(state.range(3)));
}
BENCHMARK(M24_OrdinaryScripts)
    ->ArgsProduct({{0, 1, 4}, {1, 2, 3, 4}, {3, 10, 30, 100}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

/// Arguments: shape, filler rules, way: 0, in turns past the steps alone, 1 per entry alone, 2 by
/// path alone. Both in the word-skipping walk: shape 0, M21's gapped levels twenty deep at 100
/// words (where the walk per entry, which joins, finishes first; by path alone takes minutes);
/// shape 1, M5's nesting twenty deep, `u:(~cD ~cD ~cD ~cD)`, at 1,000 words (where the chosen
/// walk by path finishes first; per entry alone takes minutes and gigabytes). Each filler rule
/// `u:(fi gi)` adds two links to the automata the walk may visit (105 and 67 without them): 204
/// and 223 make more than the 512 past which the walk waits longer alone.
void M25_TurnsUnderLargerScripts(benchmark::State& state) {
  const bool nested = state.range(0) == 1;
  QString text = nested ? conceptLevels(20, "[%2 x%1 \"x%1 %2\"]", "~cD ~cD ~cD ~cD") : perEntryShape(4);
  for (int i = 0; i < state.range(1); ++i) text += QString("u:(f%1 g%1) ok\n").arg(i);
  std::unique_ptr<DialogModel> compiled(compiledScript(text));
  const FastMatcher::SkippingWalk walks[] = {FastMatcher::SkippingWalk::InTurns, FastMatcher::SkippingWalk::PerEntry,
                                             FastMatcher::SkippingWalk::ByPath};
  FastMatcher::setSkippingWalk(walks[state.range(2)]);
  matchOnce(state, *compiled, nested ? randomConceptWords(1000) : perEntryInput(4, 100), 1);
  FastMatcher::setSkippingWalk(FastMatcher::SkippingWalk::InTurns);
}
BENCHMARK(M25_TurnsUnderLargerScripts)
    ->ArgsProduct({{0, 1}, {0, 200, 250, 500, 2000}, {0}})
    ->ArgsProduct({{0}, {0, 2000}, {1}})
    ->ArgsProduct({{1}, {0, 2000}, {2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

/// Arguments: words, way (as M23). The phonetic walk over real words: `concept:(c0) [bat cod
/// "bat cod"]`, `concept:(ci) [~c(i-1) "~c(i-1) ~c(i-1)" wi]` eleven deep, `concept:(t) [~c11
/// "qua _* rex"]` and `u:(~c11 ~t zed) ok`, against "bat", random words of {bat, cod}, then
/// "zed": t stands under 2,048 stacks of concepts, which the walk per entry walks the cheaper.
/// The walk counts the characters of the utterance's key, two per word here, so that 2,048 stacks
/// are few past 128 words (four per character), and it enters t directly.
void M26_PhoneticConceptsBelowManyStacks(benchmark::State& state) {
  const QStringList words{"apple", "river", "garden", "window", "summer", "mountain", "silver", "yellow", "morning", "orange", "pocket"};
  QString text = "topic: ~sounds()\nlanguage: enu\nconcept:(c0) [bat cod \"bat cod\"]\n";
  for (int i = 1; i <= 11; ++i) text += QString("concept:(c%1) [~c%2 \"~c%2 ~c%2\" %3]\n").arg(i).arg(i - 1).arg(words[i - 1]);
  text += "concept:(t) [~c11 \"qua _* rex\"]\nu:(~c11 ~t zed) ok\n";
  std::unique_ptr<DialogModel> compiled(compiledScript(text));
  matchOnceEachWay(state, *compiled, "bat " + randomWords({"bat", "cod"}, int(state.range(0)) - 2).join(QChar(32)) + " zed", 4,
                   int(state.range(1)));
}
BENCHMARK(M26_PhoneticConceptsBelowManyStacks)
    ->ArgsProduct({{100, 400}, {0, 2}})
    ->ArgsProduct({{100}, {1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

/// A script of the kind authors write around a large lexicon, drawn by the seed: `concept:(xd0)
/// [x0 down]`, `concept:(xdi) [~xd(i-1) "~xd(i-1) ~xd(i-1)" xi]` seven deep (and `"~xd(i-1) *
/// ~xd(i-1)"` on the first two levels), three short lexicons, and 30 rules of two to five pieces
/// among `*`, `_*`, `~xd5` to `~xd7` (captured or not), the short lexicons and ten words; said to
/// it, 116 words, mostly the lexicon's.
QString lexiconScript(int seed) {
  std::mt19937 draw{unsigned(seed)};
  auto pick = [&draw](int count) { return int(draw() % unsigned(count)); };
  QString text = "topic: ~lexicon()\nlanguage: enu\nconcept:(xd0) [x0 down]\n";
  for (int i = 1; i <= 7; ++i) {
    const QString below = QString("~xd%1").arg(i - 1);
    const QString gapped = i <= 2 ? QString(" \"%1 * %1\"").arg(below) : QString();
    text += QString("concept:(xd%1) [%2 \"%2 %2\"%3 x%1]\n").arg(i).arg(below, gapped);
  }
  for (int k = 0; k < 3; ++k) text += QString("concept:(s%1) [s%1a s%1b \"s%1a s%1b\"]\n").arg(k);
  for (int r = 0; r < 30; ++r) {
    QStringList pieces;
    for (int e = 2 + pick(4); e > 0; --e) {
      const int kind = pick(6);
      if (kind == 0) pieces << "*";
      else if (kind == 1) pieces << "_*";
      else if (kind == 2) pieces << QString(pick(2) ? "_~xd%1" : "~xd%1").arg(5 + pick(3));
      else if (kind == 3) pieces << QString("~s%1").arg(pick(3));
      else pieces << QString("w%1").arg(pick(10));
    }
    text += "u:(" + pieces.join(' ') + ") ok\n";
  }
  return text;
}

/// 116 words for the lexicon script of the seed: four in five of the lexicon's.
QString lexiconUtterance(int seed) {
  std::mt19937 draw{unsigned(seed) + 1000};
  QStringList said;
  for (int i = 0; i < 116; ++i) {
    const int kind = int(draw() % 5u), n = int(draw() % 8u);
    said << (kind < 4 ? (n == 0 ? QString("down") : QString("x%1").arg(n))
                      : (n < 3 ? QString("s%1a").arg(n) : QString("w%1").arg(n)));
  }
  return said.join(' ');
}

/// Arguments: match mode, seed, way (as M24).
void M27_LexiconScripts(benchmark::State& state) {
  std::unique_ptr<DialogModel> compiled(compiledScript(lexiconScript(int(state.range(1)))));
  matchOnceEachWay(state, *compiled, lexiconUtterance(int(state.range(1))), int(state.range(0)), int(state.range(2)));
}
BENCHMARK(M27_LexiconScripts)
    ->ArgsProduct({{0, 1}, {1, 2, 3, 4, 5, 6}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
