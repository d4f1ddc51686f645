// Opening the Inventory screen on an outlet with 20,000 stock rows: how long
// until its rows show, and the longest the UI thread stalls meanwhile (a
// window that stops drawing). A loopback server answers the stock request,
// so the figures are the till's own, not the back office's.
#include "app_state.h"
#include "backend/api_requests/api_manager.h"
#include "backend/api_requests/backoffice_settings.h"
#include "pages/inventory/inventory_widget.h"
#include "pages/inventory/stock_list_model.h"
#include "support/loopback_http_server.h"
#include "widget_bench_support.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QVBoxLayout>

namespace {

using bench_support::LagProbe;

constexpr int kRows = 20000;
constexpr int kTimeLimitMs = 60000;

// Rows as the back office answers "fields=*.*": each relation a whole object.
QByteArray stockReply(int rows)
{
    Json data = Json::array();
    for (int i = 0; i < rows; ++i) {
        const std::string n = std::to_string(i);
        data.push_back({ { "id", "0f6a3c52-0000-4000-8000-" + n },
            { "outlet", { { "id", 1 }, { "name", "Outlet Pusat" } } },
            { "product",
                { { "id", "p" + n }, { "name", "Produk " + n }, { "image", nullptr },
                    { "price", 15000 } } },
            { "variant", { { "id", "v" + n }, { "name", "Varian " + n }, { "price", 15000 } } },
            { "stock", 1000 + i }, { "items", { { "id", i }, { "sku", "SKU-" + n } } },
            { "deleted", false } });
    }
    const std::string text = Json { { "data", data } }.dump();
    return QByteArray(text.data(), qsizetype(text.size()));
}

// The rows of the last visit stay in the store, as they do in the till: the
// new ones replace them, and the old ones are freed, while the probe runs.
bench_support::ScreenOpening openInventory(QWidget &window)
{
    const void *lastRows = FFAppState::instance().stockLists().constData();
    LagProbe probe;
    QElapsedTimer timer;
    probe.start();
    timer.start();
    auto *page = new InventoryWidget(&window);
    window.layout()->addWidget(page);
    const QPointer<InventoryWidget> guard(page);
    const auto shown = [&guard, lastRows] {
        return guard && guard->rows()->rowCount() == kRows
            && FFAppState::instance().stockLists().constData() != lastRows;
    };
    probe.runUntil(shown, kTimeLimitMs);
    bench_support::ScreenOpening opening { double(timer.nsecsElapsed()) / 1e6, probe.longestGapMs(),
        guard ? guard->rows()->rowCount() : 0 };
    delete page;
    return opening;
}

// range(0) timed openings after one untimed one.
void BM_OpenInventory(benchmark::State &run)
{
    test_support::LoopbackHttpServer server;
    server.reply.body = stockReply(kRows);
    // The till has no outlet list yet: the first opening asks for it.
    const std::string outlets
        = Json { { "data", Json::array({ { { "id", 1 }, { "name", "Outlet Pusat" } } }) } }.dump();
    server.pathReplies["/items/Outlets"].body
        = QByteArray(outlets.data(), qsizetype(outlets.size()));
    backOfficeSettings().baseUrl = server.baseUrl();
    ApiManager::instance().setTimeLimitMs(kTimeLimitMs);
    FFAppState::instance().setOutletActive(QStringLiteral("1"));
    QWidget window;
    new QVBoxLayout(&window);
    window.resize(1280, 800);
    window.show();
    bench_support::measureOpenings(
        run, kRows, server.reply.body.size(), [&] { return openInventory(window); });
}
BENCHMARK(BM_OpenInventory)->Arg(5)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace
