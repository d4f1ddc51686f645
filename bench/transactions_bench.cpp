// Opening the Transactions screen on a day range holding 5,000 orders: how
// long until its rows show, and the longest the UI thread stalls meanwhile (a
// window that stops drawing). A loopback server answers the outlets and
// orders requests, so the figures are the till's own, not the back office's.
#include "app_state.h"
#include "backend/api_requests/api_manager.h"
#include "backend/api_requests/backoffice_settings.h"
#include "pages/transactions/transactions_widget.h"
#include "support/loopback_http_server.h"
#include "widget_bench_support.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QVBoxLayout>

namespace {

using bench_support::LagProbe;

constexpr int kOrders = 5000;
constexpr int kTimeLimitMs = 60000;

QByteArray bytesOf(const Json &json)
{
    const std::string text = json.dump();
    return QByteArray(text.data(), qsizetype(text.size()));
}

QByteArray outletsReply()
{
    return bytesOf({ { "data",
        Json::array({ { { "id", 1 }, { "name", "Outlet Pusat" }, { "company", 1 } },
            { { "id", 2 }, { "name", "Outlet Cabang" }, { "company", 1 } } }) } });
}

// Orders as the back office answers the list's query, which names no fields:
// every member of the stored order document, the system members, relations as
// their keys and the item lines as the list of their keys.
QByteArray ordersReply(int orders)
{
    static const char *const statuses[] = { "completed", "pending", "cancel", "completed" };
    Json data = Json::array();
    for (int i = 0; i < orders; ++i) {
        const std::string n = std::to_string(i);
        const qint64 total = 15000 + 500 * (i % 97);
        data.push_back({ { "id", "6d1f0c2a-0000-4000-8000-" + n },
            { "user_created", "2b9c7e34-1111-4000-8000-000000000001" },
            { "date_created", "2024-03-05T07:" + std::to_string(10 + i % 50) + ":00.000Z" },
            { "user_updated", nullptr }, { "date_updated", nullptr },
            { "order_number", "ZEN/TRX-050324/A" + n },
            { "user", "2b9c7e34-1111-4000-8000-000000000001" }, { "company", 1 },
            { "outlet", 1 + i % 2 }, { "customer", i % 3 == 0 ? Json(nullptr) : Json(i % 40 + 1) },
            { "customer_name", i % 3 == 0 ? "Walk-in" : "Pelanggan " + std::to_string(i % 40) },
            { "customer_phone", "0812000" + n },
            { "customer_type", i % 3 == 0 ? "walk-in" : "customer" }, { "discount", nullptr },
            { "discount_amount", 0 }, { "service_charge", 0 }, { "subtotal", total },
            { "original_subtotal", total }, { "total", total }, { "tax", 0 },
            { "cash_collected", total + 5000 }, { "change", 5000 }, { "payment_channel", "Cash" },
            { "note", "" }, { "payment_note", "" }, { "order_type", "Dine in" },
            { "order_time", "05 Mar 2024 14:07" }, { "status", statuses[i % 4] },
            { "order_items",
                Json::array({ "9a0e1b3c-2222-4000-8000-" + n + "1",
                    "9a0e1b3c-2222-4000-8000-" + n + "2" }) } });
    }
    return bytesOf({ { "data", data } });
}

// The rows of the last visit stay in the store, as they do in the till: the
// new ones replace them, and the old ones are freed, while the probe runs.
bench_support::ScreenOpening openTransactions(QWidget &window)
{
    const void *lastRows = FFAppState::instance().transactionList().constData();
    LagProbe probe;
    QElapsedTimer timer;
    probe.start();
    timer.start();
    auto *page = new TransactionsWidget(&window);
    window.layout()->addWidget(page);
    const QPointer<TransactionsWidget> guard(page);
    const auto shown = [&guard, lastRows] {
        return guard && guard->shownRowCount() == kOrders
            && FFAppState::instance().transactionList().constData() != lastRows;
    };
    probe.runUntil(shown, kTimeLimitMs);
    bench_support::ScreenOpening opening { double(timer.nsecsElapsed()) / 1e6, probe.longestGapMs(),
        guard ? guard->shownRowCount() : 0 };
    delete page;
    return opening;
}

// range(0) timed openings after one untimed one.
void BM_OpenTransactions(benchmark::State &run)
{
    test_support::LoopbackHttpServer server;
    server.reply.body = ordersReply(kOrders);
    server.pathReplies["/items/Outlets"].body = outletsReply();
    backOfficeSettings().baseUrl = server.baseUrl();
    ApiManager::instance().setTimeLimitMs(kTimeLimitMs);
    FFAppState::instance().setFilterOutlet({});
    FFAppState::instance().setFilterOrderNumber({});
    QWidget window;
    new QVBoxLayout(&window);
    window.resize(1280, 800);
    window.show();
    bench_support::measureOpenings(
        run, kOrders, server.reply.body.size(), [&] { return openTransactions(window); });
}
BENCHMARK(BM_OpenTransactions)
    ->Arg(5)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

} // namespace
