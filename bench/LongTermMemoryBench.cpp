// Throughput of the long-term memory on real SQLite files: saving a user's variables (one upsert
// each, as a session close does), reading them back (as a session opening does), and the same
// writes from several threads at once behind the memory's one lock.
#include "PeakMemory.h"
#include "data/LongTermMemory.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using RZ::Dialog::LongTermMemory;

// A long-term memory in a fresh temporary folder, kept for the whole program.
LongTermMemory& memory() {
  static QTemporaryDir folder;
  static bool configured = (setenv("KU_USER_DATA_PATH", folder.path().toUtf8().constData(), 1), true);
  static LongTermMemory instance;
  (void)configured;
  return instance;
}

void BM_SaveUserVariables(benchmark::State& state) {
  const int variables = static_cast<int>(state.range(0));
  int user = 0;
  for (auto _ : state) {
    ++user;
    for (int i = 0; i < variables; ++i)
      memory().setData(QStringLiteral("user/v%1").arg(i), QStringLiteral("value %1").arg(i), user);
  }
  state.SetItemsProcessed(state.iterations() * variables);
  state.counters["peak_rss_mb"] = peakResidentMegabytes();
}
BENCHMARK(BM_SaveUserVariables)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_RestoreUserVariables(benchmark::State& state) {
  const int variables = static_cast<int>(state.range(0));
  const int user = -7;
  for (int i = 0; i < variables; ++i)
    memory().setData(QStringLiteral("user/v%1").arg(i), QStringLiteral("value %1").arg(i), user);
  for (auto _ : state) {
    for (const QString& name : memory().getUserVariables(user))
      benchmark::DoNotOptimize(memory().getData(name, user));
  }
  state.SetItemsProcessed(state.iterations() * variables);
  state.counters["peak_rss_mb"] = peakResidentMegabytes();
}
BENCHMARK(BM_RestoreUserVariables)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_ConcurrentSaves(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  const int writes = 20;
  int round = 0;
  for (auto _ : state) {
    ++round;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
      workers.emplace_back([t, round] {
        for (int i = 0; i < writes; ++i)
          memory().setData(QStringLiteral("user/v%1").arg(i), QString::number(round), 1000 + t);
      });
    for (std::thread& worker : workers)
      worker.join();
  }
  state.SetItemsProcessed(state.iterations() * threads * writes);
  state.counters["peak_rss_mb"] = peakResidentMegabytes();
}
BENCHMARK(BM_ConcurrentSaves)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
