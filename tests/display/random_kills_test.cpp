// The real till killed (SIGKILL) at random moments while it sells and sends,
// some sales with the back office away, and started again each time on the
// same till folder: the store opens every time, and every sale the till
// completed ends in the back office once, with its lines.
// ZENTIL_KILLS (default 8) and ZENTIL_KILL_SEED (default 1) choose the run;
// scripts/kill-test runs a long one.
#include "display/back_office_switch.h"
#include "display/kill_run.h"
#include "display/stored_sales.h"
#include "display/till_journey.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>

#include <iostream>
#include <random>

using namespace display_test;

namespace {

// The sender pauses at most a minute between tries.
constexpr int kDrainMs = 120000;
constexpr int kSalesAPhase = 3;
constexpr double kKillAtCheckout = 0.35;
constexpr double kKillAtKeep = 0.4;
constexpr double kKillAfterSuccess = 0.15;

int fromEnvironment(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

class RandomKills : public TillJourney {
protected:
    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }
    int between(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }

    // Kills the till after `delayMs` and starts it again; it must come back
    // on the POS screen, signed in. Use under ASSERT_NO_FATAL_FAILURE.
    void killAfter(int delayMs, int &moment);
    void expectPosAfterStart();
    // Sells `sale` until the till completed it, through the kills drawn.
    void sell(DrivenSale &sale);
    void pay(DrivenSale &sale);
    void keep(DrivenSale &sale);
    // The number is the one the success dialog showed, or the stored one.
    void completed(DrivenSale &sale, SaleEnd end, const QString &number = {});
    // After a kill: whether the sale went through before it, as the back
    // office or the count of unsent sales tells.
    void findOut(DrivenSale &sale);
    void backToEmptyCart();
    // The back office away, or back with kills while the till sends.
    void switchBackOffice();
    void waitForEverythingSent();

    std::mt19937 random_;
    KillTally tally_;
    BackOfficeSwitch backOffice_;
};

void RandomKills::killAfter(int delayMs, int &moment)
{
    QThread::msleep(delayMs);
    ++tally_.kills;
    ++moment;
    ASSERT_NO_FATAL_FAILURE(crashAndRestart());
    ASSERT_NO_FATAL_FAILURE(expectPosAfterStart());
}

void RandomKills::expectPosAfterStart()
{
    ASSERT_TRUE(waitUntil(QStringLiteral("the POS screen, signed in, after a start"),
        [](const Snapshot &shown) {
            return shown.page() == QLatin1String("posPage") && shown.dialogs().isEmpty()
                && shown.widget(QStringLiteral("payButton"));
        }))
        << "the store was not read back, or the sign-in was lost";
    ++tally_.startsOnPos;
}

void RandomKills::sell(DrivenSale &sale)
{
    while (sale.end == SaleEnd::Open && !HasFatalFailure()) {
        if (!sale.payTried) {
            ASSERT_NO_FATAL_FAILURE(backToEmptyCart());
            ASSERT_NO_FATAL_FAILURE(scan(sale.cart));
        } else {
            // Its checkout began: the till kept the sale, and this goes on with it.
            expectTotals(QStringLiteral("the sale kept through the kill"),
                expectedTotals(demo(), sale.cart));
        }
        ASSERT_NO_FATAL_FAILURE(pay(sale));
    }
}

void RandomKills::pay(DrivenSale &sale)
{
    key(QStringLiteral("F8"));
    ASSERT_TRUE(waitUntil(QStringLiteral("the payment dialog"),
        [](const Snapshot &shown) { return hasDialog(shown, "paymentDialog"); }));
    ASSERT_TRUE(clickOn(QStringLiteral("orderNoteField")));
    type(sale.note);
    ASSERT_TRUE(clickOn(QStringLiteral("payNowButton")));
    sale.payTried = true;
    if (chance(kKillAtCheckout)) {
        ASSERT_NO_FATAL_FAILURE(killAfter(between(0, 1000), tally_.atCheckout));
        ASSERT_NO_FATAL_FAILURE(findOut(sale));
        return;
    }
    ASSERT_TRUE(waitUntil(
        QStringLiteral("the sale done or \"Simpan, kirim nanti\""), [](const Snapshot &shown) {
            return (hasDialog(shown, "checkoutSuccess") && !hasDialog(shown, "paymentDialog"))
                || shown.widget(QStringLiteral("keepForLaterButton"));
        }));
    if (hasDialog(latest(), "checkoutSuccess"))
        ASSERT_NO_FATAL_FAILURE(completed(
            sale, SaleEnd::Confirmed, latest().text(QStringLiteral("value_order_number"))));
    else if (backOffice_.away())
        ASSERT_NO_FATAL_FAILURE(keep(sale));
    else
        key(QStringLiteral("Escape")); // a slow reply: the next round pays again
}

void RandomKills::keep(DrivenSale &sale)
{
    ASSERT_TRUE(clickOn(QStringLiteral("keepForLaterButton")));
    sale.keepTried = true;
    if (chance(kKillAtKeep)) {
        ASSERT_NO_FATAL_FAILURE(killAfter(between(0, 300), tally_.atKeep));
        ASSERT_NO_FATAL_FAILURE(findOut(sale));
        return;
    }
    ASSERT_TRUE(waitForCheckoutSuccess());
    EXPECT_TRUE(latest().widget(QStringLiteral("unsentMark"))) << "no \"Belum terkirim\"";
    ASSERT_NO_FATAL_FAILURE(
        completed(sale, SaleEnd::Confirmed, latest().text(QStringLiteral("value_order_number"))));
}

void RandomKills::completed(DrivenSale &sale, SaleEnd end, const QString &number)
{
    sale.end = end;
    sale.number = number;
    if (end == SaleEnd::Confirmed && chance(kKillAfterSuccess))
        ASSERT_NO_FATAL_FAILURE(killAfter(between(0, 500), tally_.afterSuccess));
    ASSERT_NO_FATAL_FAILURE(backToEmptyCart());
}

void RandomKills::findOut(DrivenSale &sale)
{
    if (!backOffice_.away()) {
        QString error;
        const auto stored = ordersNoted(backOfficeInfo(), sale.note, &error);
        ASSERT_TRUE(stored.has_value()) << error.toStdString();
        for (const StoredOrder &order : *stored) {
            const auto deducted = stockDeducted(backOfficeInfo(), order.id, &error);
            ASSERT_TRUE(deducted.has_value()) << error.toStdString();
            if (*deducted) {
                ASSERT_NO_FATAL_FAILURE(completed(sale, SaleEnd::DoneUnseen, order.number));
                return;
            }
        }
    } else if (sale.keepTried && unsentShown(settle()) == sale.unsentBefore + 1) {
        ASSERT_NO_FATAL_FAILURE(completed(sale, SaleEnd::DoneUnseen));
    }
}

void RandomKills::backToEmptyCart()
{
    if (hasDialog(latest(), "checkoutSuccess"))
        ASSERT_TRUE(clickOn(QStringLiteral("backToPosButton")));
    else if (!latest().dialogs().isEmpty())
        key(QStringLiteral("Escape"));
    if (!latest().dialogs().isEmpty()) {
        ASSERT_TRUE(waitUntil(
            QStringLiteral("the dialog closed"),
            [](const Snapshot &shown) { return shown.dialogs().isEmpty(); }, kQuickMs));
    }
    if (latest().all(QStringLiteral("deleteLineButton")).isEmpty())
        return;
    ASSERT_TRUE(clickOn(QStringLiteral("clearCartButton")));
    ASSERT_TRUE(waitUntil(
        QStringLiteral("an empty cart"),
        [](const Snapshot &shown) {
            return shown.all(QStringLiteral("deleteLineButton")).isEmpty();
        },
        kQuickMs));
}

void RandomKills::switchBackOffice()
{
    if (backOffice_.away()) {
        ASSERT_TRUE(backOffice_.bringBack()) << backOffice_.error().toStdString();
        // While it waits out a pause; then its start sends at once.
        for (const int delayMs : { 0, between(0, 1200) }) {
            QThread::msleep(delayMs);
            const bool sending = unsentShown(latest()) > 0;
            ASSERT_NO_FATAL_FAILURE(killAfter(0, sending ? tally_.atSending : tally_.whileIdle));
        }
        step(QStringLiteral("back"));
        return;
    }
    ASSERT_NO_FATAL_FAILURE(waitForEverythingSent());
    ASSERT_TRUE(backOffice_.takeAway()) << backOffice_.error().toStdString();
    step(QStringLiteral("away"));
}

void RandomKills::waitForEverythingSent()
{
    EXPECT_TRUE(waitUntil(
        QStringLiteral("every kept sale sent"),
        [](const Snapshot &shown) { return !shown.widget(QStringLiteral("unsentCount")); },
        kDrainMs))
        << latest().text(QStringLiteral("unsentCount")).toStdString();
}

TEST_F(RandomKills, SellingAndSendingThroughKillsAndOutages)
{
    const int seed = fromEnvironment("ZENTIL_KILL_SEED", 1);
    const int wanted = fromEnvironment("ZENTIL_KILLS", 8);
    random_.seed(seed);
    QElapsedTimer clock;
    clock.start();
    ASSERT_NO_FATAL_FAILURE(openSignedIn());
    ++tally_.startsOnPos;
    // Notes of this run alone: the back office keeps the runs before it.
    const QString run = QStringLiteral("K%1-%2-").arg(seed).arg(QDateTime::currentSecsSinceEpoch());
    QList<DrivenSale> sales;
    while (tally_.kills < wanted && !HasFatalFailure()) {
        if (!sales.isEmpty() && sales.size() % kSalesAPhase == 0)
            ASSERT_NO_FATAL_FAILURE(switchBackOffice());
        DrivenSale sale = drivenSale(sales.size(), run);
        sale.unsentBefore = unsentShown(settle());
        ASSERT_NO_FATAL_FAILURE(sell(sale));
        sales << sale;
    }
    if (backOffice_.away())
        ASSERT_TRUE(backOffice_.bringBack()) << backOffice_.error().toStdString();
    // A start sends at once, whatever pause the sender was in.
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_NO_FATAL_FAILURE(expectPosAfterStart());
    waitForEverythingSent();
    step(QStringLiteral("all-sent"));

    QString error;
    const auto stored = ordersNotedFrom(backOfficeInfo(), run, &error);
    ASSERT_TRUE(stored.has_value()) << error.toStdString();
    const KillCheck check = checkStored(sales, *stored, demo());
    std::cout << describe(tally_, check, clock.elapsed()).toStdString() << std::endl;
    EXPECT_EQ(tally_.startsOnPos, tally_.kills + 2) << "starts that came back on the POS screen";
    EXPECT_EQ(check.lost, 0) << check.details.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(check.duplicated, 0) << check.details.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(check.strays, 0) << check.details.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(check.wrong, 0) << check.details.join(QStringLiteral("; ")).toStdString();
}

} // namespace
