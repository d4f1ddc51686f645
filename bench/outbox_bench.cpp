// How fast the outbox sends sales the till kept while the back office was
// away, against the same number of checkouts made while the cashier waits:
// the outbox takes the same steps for each sale, so it should come close
// (goal: at least 0.9 times the checkout rate).
//
// Needs ZENTIL_BACKOFFICE_INFO (scripts/bench sets it); skipped without.
#include "actions/actions.h"
#include "app_state.h"
#include "backoffice_info.h"
#include "bench_support.h"
#include "till/cart_changes.h"
#include "till/checkout.h"
#include "till/outbox.h"
#include "till/unsent_sale.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace {

using bench_support::backOffice;

// Timed rounds; each side goes first every other round.
constexpr int kRounds = 7;

struct Spread {
    double min = 0;
    double median = 0;
    double max = 0;
};

Spread spreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return { values.front(), bench_support::median(values), values.back() };
}

// A signed-in till of the demo business: the sale in progress and the
// outbox in one encrypted store, as on a real till.
class BenchTill {
public:
    explicit BenchTill(const ItemsStruct &item)
        : item_(item)
    {
        store_ = bench_support::openStore(dir_.path());
        QCoro::waitFor(state_.initializePersistedState(store_));
        QCoro::waitFor(outbox_.load(store_));
        state_.setCompany(CompanyStruct({ .id = backOffice().companyId, .code = "DEMO" }));
        state_.setAuthUser(UserStruct({ .id = backOffice().userId, .firstName = "Kasir" }));
        state_.setOutletActive(backOffice().outletId);
    }

    // A new sale of the item twice, paid in cash to the rupiah.
    void ringUp()
    {
        clearSale(state_);
        addItemToCart(state_, item_.sku(), item_);
        addItemToCart(state_, item_.sku(), item_);
        recalculateTotals(state_);
        state_.setPaymentChannel(QStringLiteral("Cash"));
        state_.setCartPaymentAmount(state_.cartTotal());
        state_.setOrderItems(generateOrderItems(
            state_.outletActive(), state_.company().id(), state_.CartItemsState()));
    }
    bool payNow()
    {
        CheckoutSale sale { orderDocumentInputs(state_), state_.orderItems() };
        return QCoro::waitFor(checkout(state_, std::move(sale), backOffice().token)).paid;
    }
    bool keepForLater() { return QCoro::waitFor(keepUnsent(state_, outbox_)).has_value(); }
    int sendOutbox() { return QCoro::waitFor(outbox_.sendWaiting(backOffice().token)).sent; }

private:
    ItemsStruct item_;
    QTemporaryDir dir_;
    std::shared_ptr<EncryptedStore> store_;
    FFAppState state_;
    Outbox outbox_;
};

// Sales per second of `sales` checkouts back to back; 0 when one failed.
double checkoutRate(BenchTill &till, int sales)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < sales; ++i) {
        till.ringUp();
        if (!till.payNow())
            return 0;
    }
    return sales * 1e9 / double(timer.nsecsElapsed());
}

// Sales per second of the outbox sending `sales` kept sales (kept untimed).
double drainRate(BenchTill &till, int sales)
{
    for (int i = 0; i < sales; ++i) {
        till.ringUp();
        if (!till.keepForLater())
            return 0;
    }
    QElapsedTimer timer;
    timer.start();
    if (till.sendOutbox() != sales)
        return 0;
    return sales * 1e9 / double(timer.nsecsElapsed());
}

void BM_OutboxDrainVersusCheckout(benchmark::State &state)
{
    const auto item = bench_support::itemToSell(state);
    if (!item)
        return;
    if (!bench_support::serverAccepts()) {
        state.SkipWithError("the server kept refusing requests");
        return;
    }
    const int sales = int(state.range(0));
    BenchTill till(*item);
    for (auto _ : state) {
        checkoutRate(till, 3); // warm: connections, the server's caches
        std::vector<double> checkouts, drains, ratios;
        for (int round = 0; round < kRounds; ++round) {
            const bool drainFirst = round % 2 == 1;
            const double drained = drainFirst ? drainRate(till, sales) : 0;
            const double checkedOut = checkoutRate(till, sales);
            const double drainedAfter = drainFirst ? drained : drainRate(till, sales);
            if (checkedOut == 0 || drainedAfter == 0) {
                state.SkipWithError("a sale failed");
                return;
            }
            checkouts.push_back(checkedOut);
            drains.push_back(drainedAfter);
            ratios.push_back(drainedAfter / checkedOut);
        }
        const Spread checkout = spreadOf(checkouts), drain = spreadOf(drains);
        const Spread ratio = spreadOf(ratios);
        state.SetIterationTime(sales / drain.median);
        state.counters["checkout_per_s_min"] = checkout.min;
        state.counters["checkout_per_s_median"] = checkout.median;
        state.counters["checkout_per_s_max"] = checkout.max;
        state.counters["drain_per_s_min"] = drain.min;
        state.counters["drain_per_s_median"] = drain.median;
        state.counters["drain_per_s_max"] = drain.max;
        state.counters["drain_vs_checkout"] = drain.median / checkout.median;
        state.counters["round_ratio_min"] = ratio.min;
        state.counters["round_ratio_median"] = ratio.median;
        state.counters["round_ratio_max"] = ratio.max;
    }
}
BENCHMARK(BM_OutboxDrainVersusCheckout)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

} // namespace
