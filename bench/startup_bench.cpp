// Time from starting the cashier's process to its first drawn frame, and its
// resident memory then, with an empty store and with a stored catalogue.
#include "app_state.h"
#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <vector>

namespace {

// A user's data folder as a previous run left it: signed out, an outlet and
// company chosen, and `items` catalogue items.
void seedDataFolder(const QString &dir, int items)
{
    FFAppState state;
    QCoro::waitFor(state.initializePersistedState(bench_support::openStore(dir)));
    state.setOutletActive(QStringLiteral("o1"));
    state.setCompany(CompanyStruct({ .id = "c1", .tax = 11, .serviceCharge = 5 }));
    if (items > 0)
        state.setItemLists(bench_support::makeCatalogue(items));
    QCoro::waitFor(state.secureStorage->flush());
}

// The process ends itself right after the first frame (see first_frame_report).
void BM_StartToFirstFrame(benchmark::State &run)
{
    QTemporaryDir dir;
    seedDataFolder(dir.path(), int(run.range(0)));
    const QString report = dir.filePath(QStringLiteral("first-frame.txt"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZENTIL_DATA_DIR"), dir.path());
    env.insert(QStringLiteral("ZENTIL_FIRST_FRAME_REPORT"), report);
    env.insert(QStringLiteral("ZENTIL_SETTINGS"), dir.filePath(QStringLiteral("none.ini")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    std::vector<double> millis;
    std::vector<double> residentMiB;
    for (auto _ : run) {
        QProcess app;
        app.setProcessEnvironment(env);
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer timer;
        timer.start();
        app.start(QStringLiteral(ZENTIL_APP_PATH), QStringList());
        if (!app.waitForFinished(60000) || app.exitCode() != 0) {
            run.SkipWithError("the cashier did not reach its first frame");
            return;
        }
        run.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        millis.push_back(double(timer.nsecsElapsed()) / 1e6);
        QFile rss(report);
        if (rss.open(QIODevice::ReadOnly))
            residentMiB.push_back(rss.readAll().trimmed().toDouble() / 1024.0);
    }
    run.counters["median_ms"] = bench_support::median(millis);
    run.counters["min_ms"] = *std::min_element(millis.begin(), millis.end());
    if (!residentMiB.empty())
        run.counters["rss_MiB"] = bench_support::median(residentMiB);
}
BENCHMARK(BM_StartToFirstFrame)
    ->Arg(0)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(15);

} // namespace
