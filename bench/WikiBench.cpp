// Speed of the wiki page walk over hostile pages: one template field whose name is N words long
// ("{{a|" then "x " N times, "}}"), a template whose name is N words each holding "Infobox", and a
// template whose first word nests D marks in one another that D later words take out one by one.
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

/// "{{", a word of `depth` marks nested in one another ("Inf" × depth, "Infobox", "obox" × depth),
/// "x " `xs` times, "Infobox " `depth` times and "}}": the first word's removal joins the next
/// nested mark, and each "Infobox" word's removal takes one out and joins the next, far from the
/// end of the name.
QString nestedMarks(int depth, int xs) {
  const QString first = QStringLiteral("Inf").repeated(depth) + QStringLiteral("Infobox") +
                        QStringLiteral("obox").repeated(depth) + ' ';
  return page(QStringLiteral("{{") + first + QStringLiteral("x ").repeated(xs), QStringLiteral("Infobox"), depth);
}

void BM_NestedBoxMarks(benchmark::State& state) {
  walk(state, nestedMarks(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
}

BENCHMARK(BM_LongFieldName)->Arg(20000)->Arg(80000)->Arg(149000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongBoxName)->Arg(4000)->Arg(16000)->Arg(33000)->Unit(benchmark::kMillisecond);
// Depth D with no "x" words, then the deepest nesting of a 299.6 KB page, under the body bound.
BENCHMARK(BM_NestedBoxMarks)
    ->Args({2500, 0})
    ->Args({5000, 0})
    ->Args({10000, 0})
    ->Args({20000, 0})
    ->Args({10000, 74800})
    ->Unit(benchmark::kMillisecond);

}  // namespace
