// Time from starting the cashier's process to its first drawn frame, and to
// its stored catalogue being read, with the resident memory then: an empty
// store against a large shop's 100,000 items. Each repetition is a process
// of its own; scripts/bench interleaves them.
#include "app_state.h"
#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <map>
#include <memory>

namespace {

constexpr int kLargeShop = 100000;

struct SeededFolder {
    QTemporaryDir dir;
    double catalogueJsonMiB = 0;
};

// A user's data folder as a previous run left it: signed out, an outlet and
// company chosen, and `items` catalogue items. Made once per size.
const SeededFolder &seededFolder(int items)
{
    static std::map<int, std::unique_ptr<SeededFolder>> folders;
    auto &folder = folders[items];
    if (folder)
        return *folder;
    folder = std::make_unique<SeededFolder>();
    FFAppState state;
    QCoro::waitFor(state.initializePersistedState(bench_support::openStore(folder->dir.path())));
    state.setOutletActive(QStringLiteral("o1"));
    state.setCompany(CompanyStruct({ .id = "c1", .tax = 11, .serviceCharge = 5 }));
    if (items > 0) {
        const QList<ItemsStruct> catalogue = bench_support::makeShopCatalogue(items);
        folder->catalogueJsonMiB = double(bench_support::jsonBytesOf(catalogue)) / (1 << 20);
        state.setItemLists(catalogue);
    }
    QCoro::waitFor(state.secureStorage->flush());
    return *folder;
}

// Starts the cashier on the folder until it reports and ends; the report's
// figures (KiB), or none when it failed.
std::optional<QList<double>> runOnce(benchmark::State &run, const QString &dir, bool catalogue)
{
    const QString report = dir + QStringLiteral("/report.txt");
    QFile::remove(report);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZENTIL_DATA_DIR"), dir);
    env.insert(QStringLiteral("ZENTIL_FIRST_FRAME_REPORT"), report);
    if (catalogue)
        env.insert(QStringLiteral("ZENTIL_REPORT_WHEN"), QStringLiteral("catalogue"));
    env.insert(QStringLiteral("ZENTIL_SETTINGS"), dir + QStringLiteral("/none.ini"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess app;
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    app.start(QStringLiteral(ZENTIL_APP_PATH), QStringList());
    if (!app.waitForFinished(60000) || app.exitCode() != 0)
        return std::nullopt;
    run.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    QFile figures(report);
    if (!figures.open(QIODevice::ReadOnly))
        return std::nullopt;
    QList<double> kib;
    for (const QByteArray &figure : figures.readAll().trimmed().split(' '))
        kib << figure.toDouble();
    return kib;
}

// An empty store and a large shop's, one process per repetition.
void startsOfEachSize(benchmark::internal::Benchmark *bench)
{
    bench->ArgName("items")
        ->Arg(0)
        ->Arg(kLargeShop)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
    bench_support::spread(bench);
}

void BM_StartToFirstFrame(benchmark::State &run)
{
    const SeededFolder &folder = seededFolder(int(run.range(0)));
    for (auto _ : run) {
        const auto kib = runOnce(run, folder.dir.path(), false);
        if (!kib)
            return run.SkipWithError("the cashier did not reach its first frame");
        run.counters["rss_MiB"] = kib->value(0) / 1024;
    }
}
BENCHMARK(BM_StartToFirstFrame)->Apply(startsOfEachSize);

// Until the stored catalogue has been read and indexed: the till can sell
// from all of it. The memory is compared with the catalogue's JSON.
void BM_StartToCatalogueReady(benchmark::State &run)
{
    const SeededFolder &folder = seededFolder(int(run.range(0)));
    for (auto _ : run) {
        const auto kib = runOnce(run, folder.dir.path(), true);
        if (!kib || kib->size() != 2)
            return run.SkipWithError("the cashier did not report its catalogue read");
        run.counters["rss_MiB"] = kib->value(0) / 1024;
        run.counters["peak_MiB"] = kib->value(1) / 1024;
        if (folder.catalogueJsonMiB > 0) {
            run.counters["json_MiB"] = folder.catalogueJsonMiB;
            run.counters["rss_vs_json"] = kib->value(0) / 1024 / folder.catalogueJsonMiB;
            run.counters["peak_vs_json"] = kib->value(1) / 1024 / folder.catalogueJsonMiB;
        }
    }
}
BENCHMARK(BM_StartToCatalogueReady)->Apply(startsOfEachSize);

} // namespace
