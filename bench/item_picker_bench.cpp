// Opening the item picker over a large shop's catalogue (scripts/bench seeds
// 50,000 items in the local back office): how long until its rows show, and
// the longest the UI thread stalls meanwhile (a window that stops drawing).
//
// Needs ZENTIL_BACKOFFICE_INFO, the path of the backoffice.json that
// scripts/backoffice/fixture writes; without it the benchmark is skipped.
#include "app_state.h"
#include "auth/custom_auth/auth_util.h"
#include "backend/api_requests/api_calls.h"
#include "backend/api_requests/backoffice_settings.h"
#include "backoffice_info.h"
#include "ff/widgets/ff_dialog.h"
#include "modal_dialog/modal_list_items/item_list_model.h"
#include "modal_dialog/modal_list_items/modal_list_items_widget.h"
#include "widget_bench_support.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QTimer>

namespace {

using bench_support::LagProbe;
using bench_support::readInfo;
using bench_support::signIn;
using bench_support::text;

// The server sends the whole catalogue only once every row is ready, which
// under load takes longer than the usual 30 s without data.
constexpr int kCatalogueTimeLimitMs = 180000;
const QSize kPickerSize(960, 500);

// A fresh token from the login flow, else the one the fixture left.
QString cashierToken(const Json &info)
{
    const QString token = signIn(info);
    return token.isEmpty() ? text(info, "cashier_token") : token;
}

// Points the client at the back office and signs the cashier in; why it
// cannot when it cannot.
QString connectToBackOffice()
{
    const QString path = qEnvironmentVariable("ZENTIL_BACKOFFICE_INFO");
    if (path.isEmpty())
        return QStringLiteral("ZENTIL_BACKOFFICE_INFO is not set: run scripts/bench, or point it "
                              "at the backoffice.json of a running scripts/backoffice/fixture");
    const auto info = readInfo(path);
    if (!info)
        return QStringLiteral("cannot read the back office details in ") + path;
    backOfficeSettings().baseUrl = text(*info, "base_url");
    backOfficeSettings().loginFlowId = text(*info, "login_flow_id");
    backOfficeSettings().stockFlowId = text(*info, "stock_flow_id");
    // The catalogue and the pictures go through the client, under its limit.
    ApiManager::instance().setTimeLimitMs(kCatalogueTimeLimitMs);
    const QString token = cashierToken(*info);
    if (token.isEmpty())
        return QStringLiteral("the demo cashier could not sign in");
    authManager().signIn(token);
    return {};
}

// After a long request the server refuses everything for a moment (503,
// its event-loop guard): wait that out before timing.
bool waitUntilServerAccepts()
{
    QElapsedTimer waited;
    waited.start();
    const QString probe
        = DirectusDevGroup::baseUrl() + QStringLiteral("/items/Companies?fields=id&limit=1");
    const ApiManager::Headers headers { { QStringLiteral("Authorization"),
        QStringLiteral("Bearer ") + currentAuthenticationToken().value_or(QString()) } };
    while (waited.elapsed() < 60000) {
        auto call = ApiManager::instance().makeApiCall(
            probe, QStringLiteral("Bench probe"), ApiCallType::GET, headers, {});
        if (QCoro::waitFor(std::move(call)).statusCode == 200)
            return true;
        QThread::msleep(250);
    }
    return false;
}

struct Opening {
    double untilRowsMs = 0;
    double untilReplyMs = 0; // the catalogue call answered, body decoded
    double longestStallMs = 0;
    qsizetype rows = 0;
    QString problem;
};

// The rows show the whole reloaded catalogue (it was emptied before opening).
bool rowsShown(const QPointer<ModalListItemsWidget> &picker)
{
    const qsizetype items = FFAppState::instance().itemLists().size();
    return picker && items > 0 && picker->rows()->rowCount() == items;
}

bool reloadFailed(const QPointer<ModalListItemsWidget> &picker)
{
    return picker && picker->model().itemsResponse && !picker->model().itemsResponse->succeeded();
}

void closePicker(QWidget &window)
{
    if (FFModalBarrier *barrier = openDialog(&window))
        barrier->close();
    bench_support::spinUntil([&window] { return !openDialog(&window); }, 5000);
}

Opening openPicker(QWidget &window)
{
    Opening opening;
    FFAppState::instance().setItemLists({});
    QCoro::waitFor(FFAppState::instance().secureStorage->flush());
    if (!waitUntilServerAccepts()) {
        opening.problem = QStringLiteral("the server kept refusing requests");
        return opening;
    }
    LagProbe probe;
    QElapsedTimer timer;
    probe.start();
    timer.start();
    auto *picker = new ModalListItemsWidget;
    const QPointer<ModalListItemsWidget> guard(picker);
    QWidget *context = &window;
    const QSize size = kPickerSize;
    showFFDialog(context, picker, size); // runs on by itself until the dialog closes
    const auto ended = [&guard, &opening, &timer] {
        if (opening.untilReplyMs == 0 && guard && guard->model().itemsResponse)
            opening.untilReplyMs = double(timer.nsecsElapsed()) / 1e6;
        return rowsShown(guard) || reloadFailed(guard);
    };
    const bool shown = probe.runUntil(ended, kCatalogueTimeLimitMs);
    opening.untilRowsMs = double(timer.nsecsElapsed()) / 1e6;
    opening.longestStallMs = probe.longestGapMs();
    opening.rows = guard ? guard->rows()->rowCount() : 0;
    if (!shown || !rowsShown(guard))
        opening.problem = QStringLiteral("the rows did not show (%1 rows)").arg(opening.rows);
    closePicker(window);
    return opening;
}

// range(0) timed openings after one untimed one.
void BM_OpenItemPicker(benchmark::State &run)
{
    static const QString problem = connectToBackOffice();
    if (!problem.isEmpty()) {
        run.SkipWithError(problem.toStdString().c_str());
        return;
    }
    QWidget window;
    window.resize(1280, 800);
    window.show();
    for (auto _ : run) {
        std::vector<double> untilRows, untilReply, stalls;
        Opening last;
        for (int i = 0; i <= int(run.range(0)); ++i) {
            last = openPicker(window);
            if (!last.problem.isEmpty()) {
                run.SkipWithError(last.problem.toStdString().c_str());
                return;
            }
            if (i == 0)
                continue;
            untilRows.push_back(last.untilRowsMs);
            untilReply.push_back(last.untilReplyMs);
            stalls.push_back(last.longestStallMs);
        }
        run.SetIterationTime(bench_support::median(untilRows) / 1e3);
        run.counters["until_rows_ms"] = bench_support::median(untilRows);
        run.counters["until_reply_ms"] = bench_support::median(untilReply);
        run.counters["max_stall_ms"] = bench_support::median(stalls);
        run.counters["worst_stall_ms"] = *std::max_element(stalls.begin(), stalls.end());
        run.counters["rows"] = double(last.rows);
    }
}
BENCHMARK(BM_OpenItemPicker)->Arg(3)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace
