// A shift that goes on while the back office is away: on the real till on
// a virtual X display, sales kept on the till with the keyboard alone, a
// receipt printed, a restart, and every sale sent once it is back.
#include "display/back_office_switch.h"
#include "display/till_journey.h"
#include "printing/escpos/escpos_preview.h"

using namespace display_test;

namespace {

// The sender pauses at most a minute between tries; a pass then takes seconds.
constexpr int kDrainMs = 90000;

// The steps of a shift without the back office. The keep button appears only once a payment has
// failed, so the helpers for the payment dialog build on that failed try, while the two checks by
// order number come after the sales have been sent.
class BackOfficeOutage : public TillJourney {
protected:
    // "Bayar Sekarang" for the exact cash, which finds the back office
    // away, then "Simpan, kirim nanti", all by keyboard; the order number
    // the success dialog showed. Use under ASSERT_NO_FATAL_FAILURE.
    void payAndKeepWithKeyboard(QString *orderNumber, bool lookAtNonCash);
    // The payment dialog shows both buttons of a tab whole, inside the window
    // ("2" names those of "Non Tunai").
    void expectPayButtonsWhole(const Snapshot &shown, const QString &suffix);
    // "Non Tunai" offers it too, in reach of Tab; then back to "Tunai".
    // Use under ASSERT_NO_FATAL_FAILURE.
    void lookAtNonCashTab();
    // Its row in Transaksi, found by its number. Use under ASSERT_NO_FATAL_FAILURE.
    void expectListedInTransactions(const QString &number);
    // Stored once, with the cart's total and one row per cart line.
    void expectStoredOnce(const QString &number, const QList<CartLine> &cart);
};

void BackOfficeOutage::payAndKeepWithKeyboard(QString *orderNumber, bool lookAtNonCash)
{
    key(QStringLiteral("F8"));
    ASSERT_TRUE(waitUntil(QStringLiteral("the payment dialog with the cursor in the cash field"),
        [](const Snapshot &shown) {
            return hasDialog(shown, "paymentDialog")
                && shown.focus() == QLatin1String("cashAmountField");
        }));
    // Looked at before the first try, since the failed payment below is what brings the button up.
    EXPECT_FALSE(latest().widget(QStringLiteral("keepForLaterButton")).has_value())
        << "\"Simpan, kirim nanti\" offered before a payment was tried";
    ASSERT_TRUE(tabTo(QStringLiteral("payNowButton"))) << "Tab does not reach \"Bayar Sekarang\"";
    key(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil(
        QStringLiteral("\"Order Gagal\" and \"Simpan, kirim nanti\""), [](const Snapshot &shown) {
            return shown.snackBars().contains(QStringLiteral("Order Gagal"))
                && shown.widget(QStringLiteral("keepForLaterButton")).has_value();
        }));
    // A dump from well after the Enter, so that the layout and the focus are judged at rest and
    // not while the failure is still being shown.
    const Snapshot failed = settle();
    step(QStringLiteral("order-failed"));
    expectPayButtonsWhole(failed, QString());
    // The keyboard stays where it was: Enter again would retry, one Tab keeps.
    EXPECT_EQ(failed.focus(), QStringLiteral("payNowButton"));
    // The look at the other tab moves the focus away, so it has to return to "Bayar Sekarang"
    // before the single Tab below is measured from there.
    if (lookAtNonCash) {
        ASSERT_NO_FATAL_FAILURE(lookAtNonCashTab());
        ASSERT_TRUE(tabTo(QStringLiteral("payNowButton")))
            << "Tab does not reach \"Bayar Sekarang\"";
    }
    // The limit of 1 is the point of this check: a cashier whose payment just failed must get to
    // the keep button with one Tab, not merely at some time.
    ASSERT_TRUE(tabTo(QStringLiteral("keepForLaterButton"), 1))
        << "one Tab from \"Bayar Sekarang\" does not reach \"Simpan, kirim nanti\"";
    step(QStringLiteral("keep-focused"));
    key(QStringLiteral("Return"));
    ASSERT_TRUE(waitForCheckoutSuccess());
    const Snapshot kept = settle();
    // The same success dialog follows a sale that was sent; this mark is what tells that the sale
    // is still waiting on the till.
    EXPECT_TRUE(kept.widget(QStringLiteral("unsentMark")).has_value()) << "no \"Belum terkirim\"";
    *orderNumber = kept.text(QStringLiteral("value_order_number"));
    step(QStringLiteral("kept"));
}

void BackOfficeOutage::expectPayButtonsWhole(const Snapshot &shown, const QString &suffix)
{
    // The window's rectangle is moved to the origin, because the buttons' `rect` is compared with
    // it in window coordinates; the overlap check below uses the global ones.
    const QRect window = QRect(QPoint(), shown.window().size());
    const QString payName = QStringLiteral("payNowButton") + suffix;
    const QString keepName = QStringLiteral("keepForLaterButton") + suffix;
    for (const QString &name : { payName, keepName }) {
        const auto button = shown.widget(name);
        ASSERT_TRUE(button.has_value()) << name.toStdString() << " not shown";
        // `shownRect` is the part that can be seen, so any difference from `rect` means that
        // something clips the button.
        EXPECT_EQ(button->shownRect, button->rect) << name.toStdString() << " is cut off";
        EXPECT_TRUE(window.contains(button->rect)) << name.toStdString() << " is off the window";
    }
    // Both widgets can be dereferenced here, since the assertion in the loop has already left the
    // method if either was absent.
    EXPECT_FALSE(shown.widget(payName)->global.intersects(shown.widget(keepName)->global))
        << "the two buttons overlap";
}

void BackOfficeOutage::lookAtNonCashTab()
{
    ASSERT_TRUE(tabTo(QStringLiteral("tab1"))) << "Tab does not reach \"Non Tunai\"";
    key(QStringLiteral("Return"));
    // The button with the suffix 2 belongs to this tab, so its appearance also tells that the tab
    // has changed. Nothing crosses the wire, hence the short wait.
    ASSERT_TRUE(waitUntil(
        QStringLiteral("\"Non Tunai\" offering \"Simpan, kirim nanti\""),
        [](const Snapshot &shown) {
            return shown.widget(QStringLiteral("keepForLaterButton2")).has_value();
        },
        kQuickMs));
    const Snapshot nonCash = settle();
    step(QStringLiteral("order-failed-non-cash"));
    expectPayButtonsWhole(nonCash, QStringLiteral("2"));
    // Not fatal, so that the way back to "Tunai" is still taken and the caller finds the tab it
    // expects.
    EXPECT_TRUE(tabTo(QStringLiteral("keepForLaterButton2")))
        << "Tab does not reach \"Simpan, kirim nanti\" on \"Non Tunai\"";
    ASSERT_TRUE(tabTo(QStringLiteral("tab0"))) << "Tab does not reach \"Tunai\"";
    key(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil(
        QStringLiteral("\"Tunai\" again"),
        [](const Snapshot &shown) {
            return shown.widget(QStringLiteral("keepForLaterButton")).has_value();
        },
        kQuickMs));
}

void BackOfficeOutage::expectListedInTransactions(const QString &number)
{
    ASSERT_TRUE(tabTo(QStringLiteral("orderNumberSearch"), 30))
        << "Tab does not reach the order-number search";
    // The field may still hold the number searched before, as the test calls this for one number
    // after another on the same page; without clearing, the new one would be typed onto the old.
    key(QStringLiteral("ctrl+a BackSpace"));
    type(number);
    key(QStringLiteral("Return"));
    // Both conditions are needed: the row alone could be seen in the unfiltered list, and a single
    // row alone could be another order.
    EXPECT_TRUE(waitUntil(QStringLiteral("only %1 in Transaksi").arg(number),
        [&](const Snapshot &shown) {
            return listRowCount(shown, QStringLiteral("transactionList")) == 1
                && orderRow(shown, number).has_value();
        }))
        << listRows(latest(), QStringLiteral("transactionList"))
               .join(QStringLiteral(", "))
               .toStdString();
    step(QStringLiteral("listed"));
}

void BackOfficeOutage::expectStoredOnce(const QString &number, const QList<CartLine> &cart)
{
    QString error;
    const auto orders = itemsWhere(backOfficeInfo(), QStringLiteral("Orders"), "order_number",
        number, QStringLiteral("id,total"), &error);
    ASSERT_TRUE(orders.has_value()) << error.toStdString();
    // Zero orders would be a lost sale, and two a sale sent again after it had already been
    // stored.
    ASSERT_EQ(orders->size(), 1) << "orders stored as " << number.toStdString();
    const Json &order = orders->front();
    EXPECT_EQ(jsonText(&order["total"]), QString::number(expectedTotals(demo(), cart).total));
    const auto lines = itemsWhere(backOfficeInfo(), QStringLiteral("Order_Items"), "order",
        jsonText(&order["id"]), QStringLiteral("qty"), &error);
    ASSERT_TRUE(lines.has_value()) << error.toStdString();
    // Rows are counted, not pieces: the cart with three RTB-001 must give one row.
    EXPECT_EQ(lines->size(), cart.size()) << "item lines of " << number.toStdString();
}

TEST_F(BackOfficeOutage, ThreeSalesKeptOnTheTillThroughARestartAndSentOnceBack)
{
    ASSERT_NO_FATAL_FAILURE(openSignedIn());
    expectCursorInScanner(QStringLiteral("after the outlet choice"));
    // This sale is completed before the outage, so it is in neither `numbers` nor the unsent
    // counts below, which start from 1.
    ASSERT_NO_FATAL_FAILURE(scan({ { QStringLiteral("AIR-001"), 1 } }));
    QString online;
    ASSERT_NO_FATAL_FAILURE(payExactCashWithKeyboard(&online));
    ASSERT_NO_FATAL_FAILURE(clearCartWithKeyboard());

    BackOfficeSwitch backOffice;
    ASSERT_TRUE(backOffice.takeAway()) << backOffice.error().toStdString();
    // The number of each cart is appended in this same order, and the check at the end pairs the
    // two lists by index.
    const QList<QList<CartLine>> carts { { { QStringLiteral("KPS-001"), 2 } },
        { { QStringLiteral("MIE-001"), 1 }, { QStringLiteral("AIR-001"), 1 } },
        { { QStringLiteral("RTB-001"), 3 } } };
    QStringList numbers;
    for (const QList<CartLine> &cart : carts) {
        SCOPED_TRACE(QStringLiteral("sale %1 while away").arg(numbers.size() + 1).toStdString());
        expectCursorInScanner(QStringLiteral("before the sale"));
        ASSERT_NO_FATAL_FAILURE(scan(cart));
        QString number;
        // The number is appended only after this call, so a size of 1 here means the second sale;
        // that one alone visits "Non Tunai".
        ASSERT_NO_FATAL_FAILURE(payAndKeepWithKeyboard(&number, numbers.size() == 1));
        // The till has to give these numbers while the back office is away, and a repeated one
        // would make two sales look like one in the checks by number.
        EXPECT_FALSE(numbers.contains(number)) << "a second sale as " << number.toStdString();
        numbers << number;
        // Now the size includes this sale, so 1 means the first one.
        if (numbers.size() == 1) {
            ASSERT_TRUE(tabTo(QStringLiteral("printReceiptButton")))
                << "Tab does not reach \"Cetak Nota\"";
            key(QStringLiteral("Return"));
            // The condition ignores the dump and looks at the printer's jobs. Exactly one also
            // shows that the sale before the outage printed nothing by itself.
            ASSERT_TRUE(waitUntil(QStringLiteral("the receipt of the kept sale printed"),
                [&](const Snapshot &) { return printedReceipts().size() == 1; }));
            const QString paper = previewText(previewLines(printedReceipts().front()));
            EXPECT_TRUE(paper.contains(number)) << paper.toStdString();
            // The total is looked for as plain digits, so a receipt that groups its thousands
            // would not match.
            EXPECT_TRUE(paper.contains(QString::number(expectedTotals(demo(), cart).total)))
                << paper.toStdString();
        }
        ASSERT_TRUE(tabTo(QStringLiteral("backToPosButton")))
            << "Tab does not reach \"Kembali ke POS\"";
        key(QStringLiteral("Return"));
        ASSERT_TRUE(waitUntil(
            QStringLiteral("back on the POS screen"),
            [](const Snapshot &shown) { return shown.dialogs().isEmpty(); }, kQuickMs));
        expectCursorInScanner(QStringLiteral("after the kept sale"));
        // The count must go 1, 2, 3 with the rounds: each kept sale adds one, and none may leave
        // while the back office is away.
        EXPECT_TRUE(
            waitUntil(QStringLiteral("the title bar counting %1 unsent").arg(numbers.size()),
                [&](const Snapshot &shown) { return unsentShown(shown) == numbers.size(); }))
            << latest().text(QStringLiteral("unsentCount")).toStdString();
        // The next round scans into this cart, and lines left in it would change the total and the
        // rows checked at the end.
        ASSERT_NO_FATAL_FAILURE(clearCartWithKeyboard());
    }
    step(QStringLiteral("three-unsent"));
    // Besides the count, the title bar has to tell that the last try to send failed.
    EXPECT_TRUE(
        latest().text(QStringLiteral("unsentCount")).contains(QLatin1String("gagal terakhir")))
        << latest().text(QStringLiteral("unsentCount")).toStdString();

    // The back office is still away, so the three sales can only come from what the till reads
    // back from its own folder. The POS page must return without a new sign-in as well.
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_TRUE(waitUntil(QStringLiteral("the POS screen counting 3 unsent after the restart"),
        [](const Snapshot &shown) {
            return shown.page() == QLatin1String("posPage") && unsentShown(shown) == 3;
        }))
        << latest().text(QStringLiteral("unsentCount")).toStdString();
    step(QStringLiteral("restarted-away"));

    ASSERT_TRUE(backOffice.bringBack()) << backOffice.error().toStdString();
    // The count disappears when nothing is left to send. No input is given after the back office
    // returns, so the till has to send on its own.
    ASSERT_TRUE(waitUntil(
        QStringLiteral("every kept sale sent"),
        [](const Snapshot &shown) { return !shown.widget(QStringLiteral("unsentCount")); },
        kDrainMs))
        << latest().text(QStringLiteral("unsentCount")).toStdString();
    step(QStringLiteral("all-sent"));
    // Looked up only after the count is gone, as an order still waiting on the till would be
    // missing here. The back office is asked directly, apart from what the till shows.
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        SCOPED_TRACE(numbers.at(i).toStdString());
        expectStoredOnce(numbers.at(i), carts.at(i));
    }

    // The page is opened once and stays open for all three searches.
    ASSERT_NO_FATAL_FAILURE(openFromPos(QStringLiteral("transactionsButton"), "transactionsPage"));
    for (const QString &number : numbers)
        ASSERT_NO_FATAL_FAILURE(expectListedInTransactions(number));
}

} // namespace
