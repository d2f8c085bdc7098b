// Speed and memory of the model's exports over the generated corpus of the tool benchmark (a
// lexicon and 1,000 topic files of 10 trigger rules each, parsed and loaded once):
//   E1  the BNF+EM grammar of the 1,001 topic trees (generateBNF);
//   E2  the translation template of the same trees (generatePot).
// Counters: model_rss_mb, the peak after loading, before any export; peak_rss_mb, the peak
// after the export; output_mb, the size of the file written.
#include "PeakMemory.h"
#include "TopicCorpus.h"

#include "model/DialogModel.h"
#include "platform/Log.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace RZ::Dialog;

namespace {

/// The corpus, written once, parsed and loaded into one model.
struct LoadedCorpus {
  LoadedCorpus() {
    ku::log::setLevel(ku::log::Level::Error);
    bench::writeCorpus(dir.path() + "/in");
    bench::loadCorpus(model, dir.path() + "/in");
    trees = model.getTopics("enu");
    loadedPeak = peakResidentMegabytes();
  }

  QTemporaryDir dir;
  DialogModel model;
  QList<boost::shared_ptr<RuleTree>> trees;
  double loadedPeak;  // peak resident memory once the corpus is loaded
};

LoadedCorpus& corpus() {
  static LoadedCorpus loaded;
  return loaded;
}

void report(benchmark::State& state, const QString& path) {
  state.counters["trees"] = corpus().trees.size();
  state.counters["model_rss_mb"] = corpus().loadedPeak;
  state.counters["peak_rss_mb"] = peakResidentMegabytes();
  state.counters["output_mb"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
}

void E1_GenerateBNF(benchmark::State& state) {
  const QString path = corpus().dir.path() + "/corpus.bnf";
  for (auto _ : state) corpus().model.generateBNF("corpus", path, corpus().trees);
  report(state, path);
}
BENCHMARK(E1_GenerateBNF)->Unit(benchmark::kMillisecond)->Iterations(3);

void E2_GeneratePot(benchmark::State& state) {
  const QString path = corpus().dir.path() + "/corpus.pot";
  for (auto _ : state) DialogModel::generatePot(path, corpus().trees);
  report(state, path);
}
BENCHMARK(E2_GeneratePot)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
