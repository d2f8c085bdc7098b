// Speed and memory of the automata on the rules real authors write:
//   B1  one rule using a concept of 50 words four times: every one of the 6,250,000 sentences;
//   B2  20 optional words in a row: every one of the 1,048,576 sentences;
//   B3  "{[a b]}" n times, "a", "[a b]" n times: determinisation alone (about 2^n states);
//   B4  a concept of 10,000 two-word phrases: building its automata and listing it.
// B1 and B2 also run on a tenth of the sentences: the peak memory must not grow with the number
// listed. Every program reports peak_rss_mb, the process's peak resident memory so far.
#include "PeakMemory.h"

#include "core/automata/DfaBuilder.h"
#include "core/automata/DfaInstantiator.h"
#include "core/automata/NFA.h"
#include "core/automata/NfaBuilder.h"
#include "core/elements/DlgConcept.h"
#include "core/elements/DlgWord.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using namespace RZ::Dialog;

namespace {

/// Owns the elements of one benchmark.
struct Elements {
  DlgWord* word(const QString& text) {
    words.emplace_back(new DlgWord(text));
    return words.back().get();
  }
  std::vector<std::unique_ptr<DlgWord>> words;
};

/// A concept defined by the phrases, with its automata; its NFA is handed back for freeing.
std::unique_ptr<DlgConcept> makeConcept(const QList<QList<DlgElement*>>& phrases, NFA*& nfa) {
  std::unique_ptr<DlgConcept> concept(new DlgConcept("concept"));
  nfa = NfaBuilder().build(1, phrases);
  DfaBuilder().buildConcept(nfa, concept.get());
  return concept;
}

void destroy(NFA* automaton) {
  automaton->destroy();
  delete automaton;
}

/// Lists up to `limit` sentences (every one when limit is 0 or below); answers how many.
long long listSentences(const DFA& automaton, bool random, long long limit) {
  DfaInstantiator instantiator(automaton, random);
  QByteArray sentence;
  sentence.reserve(1024);  // reserved: emptying it keeps the storage
  long long count = 0;
  while ((limit <= 0 || count < limit) && instantiator.appendNextSentence(sentence)) {
    benchmark::DoNotOptimize(sentence.data());
    sentence.resize(0);
    ++count;
  }
  return count;
}

void report(benchmark::State& state, long long sentences) {
  state.counters["sentences"] = double(sentences);
  state.counters["sentences_per_second"] =
      benchmark::Counter(double(sentences) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["peak_rss_mb"] = peakResidentMegabytes();
}

/// Determinises the rule, lists its sentences as range(0) and range(1) say, then frees both.
void listRule(benchmark::State& state, NFA* rule) {
  DFA automaton = DfaBuilder().build(rule->getStart());
  long long sentences = 0;
  for (auto _ : state) sentences = listSentences(automaton, state.range(1) != 0, state.range(0));
  report(state, sentences);
  automaton.destroy();
  destroy(rule);
}

/// B1: range(0) is the number of sentences to list (0: all), range(1) random order (1) or not.
void B1_ConceptFourTimes(benchmark::State& state) {
  Elements elements;
  QList<QList<DlgElement*>> phrases;
  for (int i = 0; i < 50; ++i) phrases.append(QList<DlgElement*>{elements.word(QString("word%1").arg(i))});
  NFA* conceptNfa = nullptr;
  std::unique_ptr<DlgConcept> concept = makeConcept(phrases, conceptNfa);
  NfaBuilder builder;
  builder.init(0);
  builder.openGroup(false);
  for (int i = 0; i < 4; ++i) builder.addElement(concept.get(), false);
  builder.closeSequence();
  listRule(state, builder.getResult());
  destroy(conceptNfa);
}
BENCHMARK(B1_ConceptFourTimes)
    ->Args({625000, 1})->Args({0, 1})->Args({0, 0})
    ->Unit(benchmark::kMillisecond)->Iterations(1);

/// B2: range(0) as in B1.
void B2_TwentyOptionalWords(benchmark::State& state) {
  Elements elements;
  NfaBuilder builder;
  builder.init(0);
  builder.openGroup(false);
  for (int i = 0; i < 20; ++i) {
    builder.openGroup(false);
    builder.addElement(elements.word(QString("word%1").arg(i)), false);
    builder.closeOptional();
  }
  builder.closeSequence();
  listRule(state, builder.getResult());
}
BENCHMARK(B2_TwentyOptionalWords)
    ->Args({104857, 1})->Args({0, 1})->Args({0, 0})
    ->Unit(benchmark::kMillisecond)->Iterations(1);

/// B3: range(0) is n.
void B3_Determinisation(benchmark::State& state) {
  Elements elements;
  DlgWord* a = elements.word("a");
  DlgWord* b = elements.word("b");
  const int n = int(state.range(0));
  NfaBuilder builder;
  builder.init(0);
  builder.openGroup(false);
  for (int i = 0; i < n; ++i) {
    builder.openGroup(false);
    builder.openGroup(false);
    builder.addElement(a, false);
    builder.addElement(b, false);
    builder.closeAlternative();
    builder.closeOptional();
  }
  builder.addElement(a, false);
  for (int i = 0; i < n; ++i) {
    builder.openGroup(false);
    builder.addElement(a, false);
    builder.addElement(b, false);
    builder.closeAlternative();
  }
  builder.closeSequence();
  NFA* rule = builder.getResult();
  long long states = 0;
  for (auto _ : state) {
    DFA automaton = DfaBuilder().build(rule->getStart());
    state.PauseTiming();
    states = automaton.getSortedNodes().size();
    automaton.destroy();
    state.ResumeTiming();
  }
  state.counters["states"] = double(states);
  state.counters["seconds_per_state"] = benchmark::Counter(
      double(states) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["peak_rss_mb"] = peakResidentMegabytes();
  destroy(rule);
}
BENCHMARK(B3_Determinisation)->DenseRange(10, 16)->Unit(benchmark::kMillisecond)->Iterations(3);

/// B4: building the concept's NFA and DFA and listing its phrases, all timed.
void B4_LargeConcept(benchmark::State& state) {
  Elements elements;
  QList<QList<DlgElement*>> phrases;
  for (int i = 0; i < 10000; ++i) {
    phrases.append(QList<DlgElement*>{elements.word(QString("first%1").arg(i)), elements.word(QString("second%1").arg(i))});
  }
  long long sentences = 0;
  for (auto _ : state) {
    NFA* conceptNfa = nullptr;
    std::unique_ptr<DlgConcept> concept = makeConcept(phrases, conceptNfa);
    sentences = listSentences(concept->getDfa(), true, 0);
    destroy(conceptNfa);
  }
  report(state, sentences);
}
BENCHMARK(B4_LargeConcept)->Unit(benchmark::kMillisecond);

}  // namespace
