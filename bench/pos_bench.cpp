// One code typed into the POS screen's scanner field, as a barcode scanner
// types it, until its line is drawn: a new line and a repeat of a line the
// cart holds must cost the same in a cart of 200 lines as in an empty one,
// and the same in a large shop's 100,000-item catalogue as in a small one's.
#include "app_state.h"
#include "backend/api_requests/backoffice_settings.h"
#include "bench_support.h"
#include "components/list_order_item_pos/list_order_item_pos_widget.h"
#include "ff/core/ff_util.h"
#include "pages/pos/pos_widget.h"
#include "sale/custom_functions.h"
#include "widget_bench_support.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <map>

namespace {

constexpr int kScansPerRepetition = 15;

// Made once per size: a catalogue is data, not state of a run.
const QList<ItemsStruct> &catalogueOf(int size)
{
    static std::map<int, QList<ItemsStruct>> made;
    auto found = made.find(size);
    if (found == made.end())
        found = made.emplace(size, bench_support::makeCatalogue(size)).first;
    return found->second;
}

// Lines of items the catalogue does not hold (one of 100 items cannot fill
// 200 lines): the scan looks up its own code only.
QList<CartItemsStruct> otherLines(int count)
{
    QList<CartItemsStruct> lines;
    for (ItemsStruct item : bench_support::makeCatalogue(count)) {
        item.setSku(QStringLiteral("LAIN-") + item.sku());
        lines << newCartLine(item, 0);
    }
    return recalculateCart(lines);
}

// A cart to start from, the code scanned into it, and the line that scan
// must draw with its quantity.
struct ScanCase {
    QList<CartItemsStruct> cart;
    QString code;
    int line = 0;
    qint64 qty = 0;
};

ScanCase newLineCase(int cartLines, const QList<ItemsStruct> &catalogue)
{
    return { otherLines(cartLines), catalogue[catalogue.size() / 2].sku(), cartLines, 1 };
}

// The repeated line sits in the middle of the cart.
ScanCase repeatCase(int cartLines, const QList<ItemsStruct> &catalogue)
{
    const ItemsStruct &item = catalogue[catalogue.size() / 2];
    QList<CartItemsStruct> cart = otherLines(cartLines - 1);
    const int line = int(cart.size() / 2);
    cart.insert(line, newCartLine(item, 0));
    return { recalculateCart(cart), item.sku(), line, 2 };
}

// The state a signed-in till with a chosen outlet has. Nothing listens on the
// discard port, so the screen's opening loads fail at once.
void prepareState(const QList<ItemsStruct> &catalogue)
{
    backOfficeSettings().baseUrl = QStringLiteral("http://127.0.0.1:9");
    FFAppState &state = FFAppState::instance();
    state.setOutletActive(QStringLiteral("o1"));
    state.setCompany(CompanyStruct({ .id = "c1", .tax = 11, .serviceCharge = 5 }));
    state.setCartOrderType(0);
    state.setCartItemsState({});
    state.setItemLists(catalogue);
    // The catalogue's SKU index is built by the first look-up: not while timing.
    state.findItemBySku(catalogue.first().sku());
    // The catalogue is written in the background: not while timing.
    QCoro::waitFor(state.secureStorage->flush());
}

// The POS screen alone in a shown window.
class PosScreen final {
public:
    PosScreen()
    {
        auto *layout = new QVBoxLayout(&window_);
        layout->setContentsMargins(0, 0, 0, 0);
        pos_ = new PosWidget(&window_);
        layout->addWidget(pos_);
        window_.resize(1280, 800);
        window_.show();
    }

    // Until the window is drawn and the opening loads have ended.
    bool settle()
    {
        if (!QTest::qWaitForWindowExposed(&window_))
            return false;
        return bench_support::spinUntil(
            [this] {
                const PosModel &model = pos_->model();
                return model.customersResponse && model.companyResponse && model.productsResponse;
            },
            10000);
    }

    QLineEdit *scanner() const { return pos_->findChild<QLineEdit *>("scannerField"); }

    // The row of `line` shows `qty`, the cart has `lines` rows and the
    // summary the cart's total.
    bool shows(int line, qint64 qty, qsizetype lines) const
    {
        const auto *row = pos_->findChild<QWidget *>(QStringLiteral("Keyt1r_%1").arg(line));
        const auto *shownQty = row ? row->findChild<QLabel *>("lineQty") : nullptr;
        const auto *total = pos_->findChild<QLabel *>("totalValue");
        return shownQty && shownQty->text() == QString::number(qty)
            && pos_->findChildren<ListOrderItemPosWidget *>().size() == lines
            && total->text() == formatNumber(FFAppState::instance().cartTotal(), "Rp");
    }

private:
    QWidget window_;
    PosWidget *pos_ = nullptr;
};

// The cart of a round, drawn, and the store's writes done, before timing.
void startFrom(const QList<CartItemsStruct> &cart)
{
    FFAppState &state = FFAppState::instance();
    state.update(StoreArea::Sale, [&] { state.setCartItemsState(cart); });
    recalculateTotals(state);
    bench_support::drainEvents();
    QCoro::waitFor(state.secureStorage->flush());
    // What the wait for the writes posted.
    bench_support::drainEvents();
}

// The code and its Enter, then the event loop turned until nothing is left
// to do: the line laid out and painted, what the cashier waits for.
double secondsToScan(QLineEdit *field, const QString &code)
{
    QElapsedTimer timer;
    timer.start();
    QTest::keyClicks(field, code);
    QTest::keyClick(field, Qt::Key_Return);
    bench_support::drainEvents();
    return double(timer.nsecsElapsed()) / 1e9;
}

// Each repetition opens its own screen on its own cart: the repetitions of
// every instance run interleaved at random.
void timeScans(benchmark::State &run, const ScanCase &scan)
{
    PosScreen screen;
    if (!screen.settle() || !screen.scanner()) {
        run.SkipWithError("the POS screen did not open");
        return;
    }
    const qsizetype lines = scan.cart.size() + (scan.qty == 1 ? 1 : 0);
    // A first scan draws its texts' glyphs for the first time: not counted.
    startFrom(scan.cart);
    secondsToScan(screen.scanner(), scan.code);
    std::vector<double> perScan;
    for (auto _ : run) {
        startFrom(scan.cart);
        const double seconds = secondsToScan(screen.scanner(), scan.code);
        run.SetIterationTime(seconds);
        if (!screen.shows(scan.line, scan.qty, lines)) {
            run.SkipWithError("the scanned line is not shown as the cart holds it");
            return;
        }
        perScan.push_back(seconds * 1e3);
    }
    run.counters["per_scan_ms"] = bench_support::median(perScan);
}

void BM_ScanNewLine(benchmark::State &run)
{
    const QList<ItemsStruct> &catalogue = catalogueOf(int(run.range(1)));
    prepareState(catalogue);
    timeScans(run, newLineCase(int(run.range(0)), catalogue));
}
BENCHMARK(BM_ScanNewLine)->Apply([](benchmark::internal::Benchmark *bench) {
    bench_support::withSpread(bench->ArgNames({ "cart", "catalogue" })
                                  ->ArgsProduct({ { 0, 50, 200 }, { 100, 100000 } })
                                  ->Unit(benchmark::kMillisecond)
                                  ->UseManualTime()
                                  ->Iterations(kScansPerRepetition));
});

void BM_ScanRepeat(benchmark::State &run)
{
    const QList<ItemsStruct> &catalogue = catalogueOf(int(run.range(1)));
    prepareState(catalogue);
    timeScans(run, repeatCase(int(run.range(0)), catalogue));
}
BENCHMARK(BM_ScanRepeat)->Apply([](benchmark::internal::Benchmark *bench) {
    bench_support::withSpread(bench->ArgNames({ "cart", "catalogue" })
                                  ->ArgsProduct({ { 1, 50, 200 }, { 100, 100000 } })
                                  ->Unit(benchmark::kMillisecond)
                                  ->UseManualTime()
                                  ->Iterations(kScansPerRepetition));
});

} // namespace
