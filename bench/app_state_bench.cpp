// Start-up restore of the persisted state, and the cost of persisting a catalogue.
#include "app_state.h"
#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace {

struct SeededStore {
    QTemporaryDir dir;
    explicit SeededStore(int items)
    {
        FFAppState state;
        QCoro::waitFor(state.initializePersistedState(bench_support::openStore(dir.path())));
        state.setOutletActive(QStringLiteral("o1"));
        state.setCompany(CompanyStruct({ .id = "c1", .tax = 11, .serviceCharge = 5 }));
        state.setCustomerLists({ CustomersStruct({ .id = "k1", .name = "Budi" }) });
        if (items > 0)
            state.setItemLists(bench_support::makeCatalogue(items));
        QCoro::waitFor(state.secureStorage->flush());
    }
};

// Times one restore by hand, so that waiting for the background decode and
// tearing the state down stay outside the figure.
template <typename Restore>
void timeRestores(benchmark::State &run, const SeededStore &seeded, Restore restore)
{
    std::vector<double> millis;
    for (auto _ : run) {
        auto state = std::make_unique<FFAppState>();
        QElapsedTimer timer;
        timer.start();
        restore(*state, bench_support::openStore(seeded.dir.path()));
        run.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        millis.push_back(double(timer.nsecsElapsed()) / 1e6);
        benchmark::DoNotOptimize(state->itemLists().size());
        state.reset();
    }
    // The file system of a small VM stalls now and then; the median shows the usual case.
    std::sort(millis.begin(), millis.end());
    run.counters["median_ms"] = millis[millis.size() / 2];
    run.counters["min_ms"] = millis.front();
}

// What the first frame waits for: opening the store and restoring every field
// but the catalogue, which decodes in the background meanwhile.
void BM_RestoreUntilFirstFrame(benchmark::State &run)
{
    SeededStore seeded(int(run.range(0)));
    timeRestores(run, seeded, [](FFAppState &state, std::shared_ptr<EncryptedStore> store) {
        QCoro::waitFor(state.initializePersistedState(std::move(store)));
    });
}
BENCHMARK(BM_RestoreUntilFirstFrame)
    ->Arg(0)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

// The whole restore, catalogue included.
void BM_RestoreWholeCatalogue(benchmark::State &run)
{
    SeededStore seeded(int(run.range(0)));
    timeRestores(run, seeded, [](FFAppState &state, std::shared_ptr<EncryptedStore> store) {
        QCoro::waitFor(state.initializePersistedState(std::move(store)));
        benchmark::DoNotOptimize(state.itemLists().size());
    });
}
BENCHMARK(BM_RestoreWholeCatalogue)
    ->Arg(0)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// How long the caller of the persisted setter waits; encoding and writing happen behind the queue.
void BM_SetItemListsReturns(benchmark::State &run)
{
    QTemporaryDir dir;
    FFAppState state;
    QCoro::waitFor(state.initializePersistedState(bench_support::openStore(dir.path())));
    const QList<ItemsStruct> catalogue = bench_support::makeCatalogue(int(run.range(0)));
    for (auto _ : run) {
        state.setItemLists(catalogue);
        run.PauseTiming();
        QCoro::waitFor(state.secureStorage->flush());
        run.ResumeTiming();
    }
}
BENCHMARK(BM_SetItemListsReturns)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(5);

} // namespace
