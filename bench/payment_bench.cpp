// From "Bayar Sekarang" to the success dialog, on the POS screen off screen
// against the local back office: online, and offline, where the back office
// cannot be reached and the time holds the failed try, "Simpan, kirim nanti"
// once offered, and the success dialog. The two take turns.
//
// Needs ZENTIL_BACKOFFICE_INFO (scripts/bench sets it); skipped without.
#include "actions/actions.h"
#include "app_state.h"
#include "auth/custom_auth/auth_util.h"
#include "backoffice_info.h"
#include "pages/pos/pos_widget.h"
#include "till/cart_changes.h"
#include "till/outbox.h"
#include "widget_bench_support.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

using bench_support::backOffice;
using bench_support::spinUntil;

// Timed rounds of each; the first of each is a warm-up.
constexpr int kRounds = 15;
// Nothing listens on the discard port: every connection is refused at once.
const QString kNowhere = QStringLiteral("http://127.0.0.1:9");

QWidget *shown(const QString &name)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        QWidget *found = top->objectName() == name ? top : top->findChild<QWidget *>(name);
        if (found && found->isVisible())
            return found;
    }
    return nullptr;
}

bool waitShown(const QString &name)
{
    return spinUntil([&] { return shown(name) != nullptr; }, 20000);
}

bool press(const QString &name)
{
    QWidget *button = shown(name);
    if (!button)
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

// The POS screen of a signed-in till in a shown window.
class PosScreen final {
public:
    explicit PosScreen(const ItemsStruct &item)
        : item_(item)
    {
        authManager().signIn(backOffice().token);
        FFAppState &state = FFAppState::instance();
        state.setOutletActive(backOffice().outletId);
        state.setAuthUser(UserStruct({ .id = backOffice().userId, .firstName = "Kasir" }));
        state.setCartOrderType(0);
        state.setItemLists({ item });
        auto *layout = new QVBoxLayout(&window_);
        layout->setContentsMargins(0, 0, 0, 0);
        pos_ = new PosWidget(&window_);
        layout->addWidget(pos_);
        window_.resize(1280, 800);
        window_.show();
    }

    // Until the window is drawn, the opening loads have ended (the company's
    // code goes into the order) and the server takes requests again: after
    // a large catalogue it answers 503 for a moment.
    bool settle()
    {
        const auto loaded = [this] {
            const PosModel &model = pos_->model();
            return model.customersResponse && model.companyResponse && model.productsResponse;
        };
        return QTest::qWaitForWindowExposed(&window_) && spinUntil(loaded, 120000)
            && !FFAppState::instance().company().code().isEmpty() && bench_support::serverAccepts();
    }

    // A new sale of the item, scanned twice, with the payment dialog open.
    bool ringUpAndOpenPayment()
    {
        clearSale(FFAppState::instance());
        QCoro::waitFor(recalculateAllGlobal());
        auto *scanner = pos_->findChild<QLineEdit *>("scannerField");
        for (int i = 0; i < 2; ++i) {
            QTest::keyClicks(scanner, item_.sku());
            QTest::keyClick(scanner, Qt::Key_Return);
        }
        if (!spinUntil([] { return FFAppState::instance().CartItemsState().size() == 1; }))
            return false;
        QTest::keyClick(scanner, Qt::Key_F8);
        const QString total = QString::number(FFAppState::instance().cartTotal());
        return spinUntil([&] {
            auto *cash = qobject_cast<QLineEdit *>(shown("cashAmountField"));
            return cash && cash->text() == total;
        });
    }

private:
    ItemsStruct item_;
    QWidget window_;
    PosWidget *pos_ = nullptr;
};

// Milliseconds from the press until the success dialog, -1 when it failed.
double payOnline()
{
    QElapsedTimer timer;
    timer.start();
    if (!press("payNowButton") || !waitShown("checkoutSuccess"))
        return -1;
    return double(timer.nsecsElapsed()) / 1e6;
}

double payOffline()
{
    backOfficeSettings().baseUrl = kNowhere;
    QElapsedTimer timer;
    timer.start();
    const bool kept = press("payNowButton") && waitShown("keepForLaterButton")
        && press("keepForLaterButton") && waitShown("checkoutSuccess");
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    backOfficeSettings().baseUrl = backOffice().baseUrl;
    return kept ? ms : -1;
}

bool backToPos()
{
    return press("backToPosButton")
        && spinUntil([] { return shown("checkoutSuccess") == nullptr; });
}

void report(benchmark::State &state, const char *name, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    state.counters[std::string(name) + "_min_ms"] = ms.front();
    state.counters[std::string(name) + "_median_ms"] = bench_support::median(ms);
    state.counters[std::string(name) + "_max_ms"] = ms.back();
}

void BM_PayNowUntilSuccessDialog(benchmark::State &state)
{
    const auto item = bench_support::itemToSell(state);
    if (!item)
        return;
    PosScreen screen(*item);
    if (!screen.settle()) {
        state.SkipWithError("the POS screen did not load the company");
        return;
    }
    for (auto _ : state) {
        std::vector<double> online, offline;
        for (int round = 0; round <= kRounds; ++round) {
            // Online first in even rounds, offline first in odd ones.
            for (const bool offlineNow : { round % 2 == 1, round % 2 == 0 }) {
                if (!screen.ringUpAndOpenPayment()) {
                    state.SkipWithError("the payment dialog did not open");
                    return;
                }
                const double ms = offlineNow ? payOffline() : payOnline();
                if (ms < 0 || !backToPos()) {
                    state.SkipWithError("no success dialog");
                    return;
                }
                if (round > 0)
                    (offlineNow ? offline : online).push_back(ms);
            }
        }
        state.SetIterationTime(bench_support::median(online) / 1e3);
        report(state, "online", online);
        report(state, "offline", offline);
    }
    // The kept sales go to the back office, as the till's outbox would send them.
    QCoro::waitFor(Outbox::instance().sendWaiting(backOffice().token));
}
BENCHMARK(BM_PayNowUntilSuccessDialog)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

} // namespace
