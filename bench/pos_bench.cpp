// Twenty codes typed into the POS screen's scanner field back to back, as a
// barcode scanner types them: the time per code must not grow with the
// catalogue (a large shop's 100,000 items against a small one's 100).
#include "app_state.h"
#include "backend/api_requests/backoffice_settings.h"
#include "bench_support.h"
#include "pages/pos/pos_widget.h"
#include "widget_bench_support.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

constexpr int kCodesPerRound = 20;
constexpr int kSmallCatalogue = 100;

// The figure of the small catalogue, for the large one's ratio; it runs first.
double smallCatalogueUsPerCode = 0;

// Distinct items spread over the catalogue (7919 is prime to both sizes).
QStringList codesOf(const Catalogue &catalogue)
{
    QStringList codes;
    for (int i = 0; i < kCodesPerRound; ++i)
        codes << catalogue[(qsizetype(i) * 7919) % catalogue.size()].sku();
    return codes;
}

qint64 unitsInCart()
{
    qint64 units = 0;
    for (const CartItemsStruct &line : FFAppState::instance().CartItemsState())
        units += line.qty();
    return units;
}

// The state a signed-in till with a chosen outlet has. Nothing listens on the
// discard port, so the screen's opening loads fail at once.
void prepareState(int catalogueSize)
{
    backOfficeSettings().baseUrl = QStringLiteral("http://127.0.0.1:9");
    FFAppState &state = FFAppState::instance();
    state.setOutletActive(QStringLiteral("o1"));
    state.setCompany(CompanyStruct({ .id = "c1", .tax = 11, .serviceCharge = 5 }));
    state.setCartItemsState({});
    state.setItemLists(bench_support::makeCatalogue(catalogueSize));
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

private:
    QWidget window_;
    PosWidget *pos_ = nullptr;
};

// An empty cart, its former lines deleted, before a round.
void emptyCart()
{
    FFAppState::instance().setCartItemsState({});
    bench_support::drainEvents();
}

// Each code and its Enter with no turn of the event loop between them, then
// one turn, so the lines are laid out and drawn: what the cashier waits for.
double typeCodes(QLineEdit *field, const QStringList &codes)
{
    QElapsedTimer timer;
    timer.start();
    for (const QString &code : codes) {
        QTest::keyClicks(field, code);
        QTest::keyClick(field, Qt::Key_Return);
    }
    QCoreApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e3;
}

void BM_ScanTwentyCodes(benchmark::State &run)
{
    const int size = int(run.range(0));
    prepareState(size);
    const QStringList codes = codesOf(FFAppState::instance().itemLists());
    PosScreen screen;
    if (!screen.settle() || !screen.scanner()) {
        run.SkipWithError("the POS screen did not open");
        return;
    }
    std::vector<double> usPerCode;
    double firstRoundUsPerCode = 0;
    for (auto _ : run) {
        emptyCart();
        const double us = typeCodes(screen.scanner(), codes);
        run.SetIterationTime(us / 1e6);
        if (unitsInCart() != kCodesPerRound) {
            run.SkipWithError("not every code reached the cart");
            return;
        }
        // The first round after a catalogue change also indexes its SKUs.
        if (firstRoundUsPerCode == 0)
            firstRoundUsPerCode = us / kCodesPerRound;
        else
            usPerCode.push_back(us / kCodesPerRound);
    }
    const double median = bench_support::median(usPerCode);
    run.counters["per_code_us"] = median;
    run.counters["first_round_per_code_us"] = firstRoundUsPerCode;
    if (size == kSmallCatalogue)
        smallCatalogueUsPerCode = median;
    else if (smallCatalogueUsPerCode > 0)
        run.counters["vs_100_items"] = median / smallCatalogueUsPerCode;
}
BENCHMARK(BM_ScanTwentyCodes)
    ->Arg(kSmallCatalogue)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(61);

} // namespace
