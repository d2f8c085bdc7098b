// Speed of the wiki page walk over hostile pages: one template field whose name is N words long
// ("{{a|" then "x " N times, "}}"), and a template whose name is N words each holding "Infobox".
// The time per word should stay flat as N grows: a name gathered word by word must not be copied
// or scanned whole for every word. The page is walked by a reader without link tables, as the
// look-up does once the reply is read.
#include "PeakMemory.h"
#include "platform/Log.h"
#include "wiki/WKParser.h"

#include <QMap>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

/// `open`, then `word` and a blank `count` times, then "}}".
QString page(const QString& open, const QString& word, int count) {
  QString text = open;
  text.reserve(open.size() + count * (word.size() + 1) + 2);
  for (int i = 0; i < count; ++i) text += word + ' ';
  return text + QStringLiteral("}}");
}

void walk(benchmark::State& state, const QString& text) {
  ku::log::setSink([](const ku::log::Record&) {});  // the walk's log lines are not measured
  QTemporaryDir folder;
  qputenv("KU_USER_DATA_PATH", folder.path().toUtf8());
  QMap<QString, QString> results;
  RZ::Dialog::WKParser reader(nullptr, &results);
  QString focus;
  for (auto _ : state) benchmark::DoNotOptimize(reader.parse(text, &focus));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["page_kb"] = static_cast<double>(text.toUtf8().size()) / 1000.0;
  state.counters["peak_rss_mb"] = peakResidentMegabytes();
}

void BM_LongFieldName(benchmark::State& state) {
  walk(state, page(QStringLiteral("{{a|"), QStringLiteral("x"), static_cast<int>(state.range(0))));
}

void BM_LongBoxName(benchmark::State& state) {
  walk(state, page(QStringLiteral("{{"), QStringLiteral("aInfobox"), static_cast<int>(state.range(0))));
}

BENCHMARK(BM_LongFieldName)->Arg(20000)->Arg(80000)->Arg(149000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongBoxName)->Arg(4000)->Arg(16000)->Arg(33000)->Unit(benchmark::kMillisecond);

}  // namespace
