// Speed of the phonetic keys: one iteration encodes 100,000 dictionary-like words (built from
// English and French syllables, three to twelve letters, some accented), by the English and by
// the French rules. The words are made once, from a fixed seed, before timing starts.
#include "PeakMemory.h"
#include "language/PhoneticEncoder.h"

#include <benchmark/benchmark.h>

#include <QStringList>
#include <random>

namespace {

constexpr int kWordCount = 100000;  // words encoded per iteration

QVector<QString> dictionaryWords() {
  const QStringList onsets = {"b", "c", "ch", "d", "f", "g", "gn", "h", "j", "k", "l", "m", "n", "p", "ph",
                              "qu", "r", "s", "sch", "sh", "st", "t", "th", "tr", "v", "w", "wr", "x", "z", ""};
  const QStringList nuclei = {"a", "e", "i", "o", "u", "y", "ai", "ou", "ea", "oi", "é", "è", "ê", "à", "ô"};
  const QStringList codas = {"", "", "n", "r", "s", "t", "ck", "gh", "mb", "ng", "x", "ll", "ss", "tion", "ç"};
  std::mt19937 random(7);
  auto pick = [&random](const QStringList& parts) {
    return parts.at(std::uniform_int_distribution<int>(0, parts.size() - 1)(random));
  };
  QVector<QString> words;
  words.reserve(kWordCount);
  while (words.size() < kWordCount) {
    QString word;
    const int syllables = std::uniform_int_distribution<int>(1, 4)(random);
    for (int i = 0; i < syllables; ++i) {
      word += pick(onsets) + pick(nuclei) + pick(codas);
    }
    if (word.size() >= 3 && word.size() <= 12) {
      words.append(word);
    }
  }
  return words;
}

using Encode = void (RZ::Dialog::PhoneticEncoder::*)(const QString&, QVector<QString>&) const;

void encodeAll(benchmark::State& state, Encode encode) {
  const QVector<QString> words = dictionaryWords();
  const RZ::Dialog::PhoneticEncoder encoder;
  QVector<QString> keys;
  keys.reserve(2 * kWordCount);
  for (auto _ : state) {
    keys.clear();
    for (const QString& word : words) {
      (encoder.*encode)(word, keys);
    }
    benchmark::DoNotOptimize(keys.data());
  }
  state.SetItemsProcessed(state.iterations() * kWordCount);
  state.counters["peak_rss_mb"] = peakResidentMegabytes();
}

void EncodeEnglish100k(benchmark::State& state) { encodeAll(state, &RZ::Dialog::PhoneticEncoder::encodeEnglish); }
void EncodeFrench100k(benchmark::State& state) { encodeAll(state, &RZ::Dialog::PhoneticEncoder::encodeFrench); }

}  // namespace

BENCHMARK(EncodeEnglish100k)->Unit(benchmark::kMillisecond);
BENCHMARK(EncodeFrench100k)->Unit(benchmark::kMillisecond);
