#pragma once

// Helpers of the benchmarks that drive screens (built with bench_main_widgets.cpp).
#include "bench_support.h"
#include "support/event_loop.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace bench_support {

// The tests' own wait: turns the event loop until `done` holds or the time is up.
using test_support::spinUntil;
// The tests' own drain: every posted event and deferred delete handled.
using test_support::drainEvents;

// Turns the event loop with a timer meant to tick every millisecond and
// keeps the longest gap between ticks: how long the window could not draw.
class LagProbe final {
public:
    LagProbe()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { tick(); });
    }

    void start()
    {
        clock_.start();
        lastNs_ = 0;
        longestNs_ = 0;
        timer_.start();
    }

    // False when `done` did not hold within timeoutMs.
    bool runUntil(std::function<bool()> done, int timeoutMs)
    {
        done_ = std::move(done);
        QTimer::singleShot(timeoutMs, &loop_, [this] { loop_.exit(1); });
        const bool held = loop_.exec() == 0;
        timer_.stop();
        return held;
    }

    double longestGapMs() const { return double(longestNs_) / 1e6; }

private:
    void tick()
    {
        const qint64 now = clock_.nsecsElapsed();
        longestNs_ = std::max(longestNs_, now - lastNs_);
        lastNs_ = now;
        if (done_ && done_())
            loop_.exit(0);
    }

    QTimer timer_;
    QEventLoop loop_;
    QElapsedTimer clock_;
    std::function<bool()> done_;
    qint64 lastNs_ = 0;
    qint64 longestNs_ = 0;
};

// One opening of a screen: until its rows showed, the longest stall of the
// UI thread meanwhile, and how many rows it showed.
struct ScreenOpening {
    double untilRowsMs = 0;
    double longestStallMs = 0;
    int rows = 0;
};

// Opens the screen `range(0)` + 1 times (the first one warms up) and reports
// the medians, the worst stall, the rows and the size of the reply served.
inline void measureOpenings(benchmark::State &run, int expectedRows, qsizetype replyBytes,
    const std::function<ScreenOpening()> &open)
{
    for (auto _ : run) {
        std::vector<double> untilRows, stalls;
        ScreenOpening last;
        for (int i = 0; i <= int(run.range(0)); ++i) {
            last = open();
            if (last.rows != expectedRows) {
                run.SkipWithError("the rows did not show");
                return;
            }
            if (i == 0)
                continue;
            untilRows.push_back(last.untilRowsMs);
            stalls.push_back(last.longestStallMs);
        }
        run.SetIterationTime(median(untilRows) / 1e3);
        run.counters["until_rows_ms"] = median(untilRows);
        run.counters["max_stall_ms"] = median(stalls);
        run.counters["worst_stall_ms"] = *std::max_element(stalls.begin(), stalls.end());
        run.counters["rows"] = double(last.rows);
        run.counters["reply_bytes"] = double(replyBytes);
    }
}

} // namespace bench_support
