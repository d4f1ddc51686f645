// How long a receipt takes to reach the printer through CUPS: from connect
// to the job completed, which means the bytes are in the (fake) printer's
// file. A private cupsd with a raw queue, as in the tests.
#include "bench_support.h"
#include "printing/connection/cups_connection.h"
#include "printing/printer_hub.h"
#include "support/private_cupsd.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;
using test_support::PrivateCupsd;

PrivateCupsd &cupsd()
{
    static PrivateCupsd server;
    return server;
}

// A receipt of `lines` printed lines of 32 columns, between a reset and a cut.
QByteArray receipt(int lines)
{
    QByteArray bytes("\x1b@\x1bt\x00", 5);
    for (int i = 0; i < lines; ++i)
        bytes += QByteArray("Kopi Susu Gula Aren").leftJustified(22, ' ')
            + QByteArray::number(15000 + i).rightJustified(10, ' ') + '\n';
    return bytes + QByteArray("\n\n\n\n\n\x1dV\x00", 9);
}

CupsSettings settings()
{
    return { cupsd().server().toStdString(), 2000ms, 5000ms };
}

void report(benchmark::State &run, std::vector<double> &millis, qsizetype bytes)
{
    run.counters["median_ms"] = bench_support::median(millis);
    run.counters["bytes"] = double(bytes);
    run.SetBytesProcessed(int64_t(run.iterations()) * bytes);
}

// Connect, send, follow the job until completed, disconnect: on the calling thread.
void BM_PrintToCupsQueue(benchmark::State &run)
{
    if (!cupsd().startError().isEmpty()) {
        run.SkipWithError(cupsd().startError().toStdString().c_str());
        return;
    }
    const QByteArray bytes = receipt(int(run.range(0)));
    std::vector<double> millis;
    CupsConnection cups(settings());
    for (auto _ : run) {
        QElapsedTimer timer;
        timer.start();
        const bool ok = cups.connect(PrivateCupsd::kQueue).ok()
            && cups.send(std::string_view(bytes.constData(), bytes.size())).ok();
        cups.disconnect();
        millis.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!ok) {
            run.SkipWithError("the print failed");
            return;
        }
    }
    report(run, millis, bytes.size());
}
// ~2 KB (60 lines) and a long receipt of 200 lines (~6.6 KB).
BENCHMARK(BM_PrintToCupsQueue)->Arg(60)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same through the printer hub, as the till prints: the worker thread and
// the awaiting coroutine included.
void BM_PrintThroughTheHub(benchmark::State &run)
{
    if (!cupsd().startError().isEmpty()) {
        run.SkipWithError(cupsd().startError().toStdString().c_str());
        return;
    }
    std::vector<std::unique_ptr<PrinterConnection>> connections;
    connections.push_back(std::make_unique<CupsConnection>(settings()));
    PrinterHub hub(std::move(connections));
    const QByteArray bytes = receipt(int(run.range(0)));
    std::vector<double> millis;
    for (auto _ : run) {
        QElapsedTimer timer;
        timer.start();
        const PrintOutcome outcome
            = QCoro::waitFor(hub.printBytes(QString::fromLatin1(PrivateCupsd::kQueue), bytes));
        millis.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!outcome.ok()) {
            run.SkipWithError(outcome.detail.c_str());
            return;
        }
    }
    report(run, millis, bytes.size());
}
BENCHMARK(BM_PrintThroughTheHub)->Arg(60)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
