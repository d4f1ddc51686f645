// The real cashier application on a virtual X display, driven only by X
// key and pointer events, against the local back office: what a cashier
// does on a new till, and what the screen then shows.
#include "display/contrast.h"
#include "display/till_journey.h"
#include "printing/escpos/escpos_preview.h"
#include "printing/receipt/receipt_layout.h"

using namespace display_test;

namespace {

// Text stands out from its background at least as WCAG asks of large text.
void expectReadable(const QString &picture, const QString &what, const QRect &area)
{
    // The result is tested before it is dereferenced, because a picture that cannot be measured
    // gives an empty optional. ASSERT leaves this helper alone: the calling test runs on, already
    // marked as failed, and can still measure its next area.
    const auto contrast = contrastIn(picture, area);
    ASSERT_TRUE(contrast.has_value())
        << what.toStdString() << ": no picture " << picture.toStdString();
    // The bound is inclusive: a ratio of exactly 3.0 passes and 2.9 fails. EXPECT keeps the test
    // going, so one run can report several unreadable areas.
    EXPECT_GE(contrast->ratio, 3.0)
        << what.toStdString() << ": " << contrast->describe().toStdString();
}

// The SKU on the current row of the item picker's list, if a row is current.
std::optional<QString> currentCatalogueSku(const Snapshot &shown)
{
    // Returns nullopt both when the list is not on screen and when it has no current row. A caller
    // that must tell the two apart has to look for "itemList" itself.
    const auto list = shown.widget(QStringLiteral("itemList"));
    if (!list)
        return std::nullopt;
    // A list without a "rows" entry counts as an empty one, so the loop is skipped instead of the
    // lookup throwing.
    for (const Json &row : list->raw.value("rows", Json::array())) {
        // The SKU is what stands before the first " | ": a row text of the form "KPS-001 | name |
        // price" gives "KPS-001". Without that separator the whole text comes back, so a change to
        // the row format shows up later as a scan or price that does not match.
        if (row.value("current", false))
            return toQString(row.value("text", std::string())).section(QStringLiteral(" | "), 0, 0);
    }
    return std::nullopt;
}

// Fixture for the tests below. GoogleTest builds a new one for each test, so no test may count on
// a cart, a session or a printed receipt left by another.
class RealDisplay : public TillJourney {
protected:
    // Opens the till itself at the given screen size, so a test calls it in place of
    // openSignedIn() and not after it. It is a member because it uses the fixture's steps and
    // snapshots.
    void expectEveryPosControlOnScreen(QSize size);
};

// Starts from open() instead of openSignedIn(), since the sign-in and the first outlet choice are
// themselves under test here. The order matters: the picker is first shown to resist Esc and an
// outside click, and then answered from the keyboard.
TEST_F(RealDisplay, FirstSignInPicksTheOutletAndShowsTheCompanyRates)
{
    // A failed ASSERT inside a helper returns from that helper alone. The wrapper turns it into a
    // return from this test too, so that no keys are sent to a till that did not start.
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(waitUntil(QStringLiteral("the login screen"),
        [](const Snapshot &shown) { return shown.page() == QLatin1String("loginPage"); }));
    step(QStringLiteral("login"));
    // Read before anything has been typed into the field by this test, so the three asterisks are
    // expected whatever the field holds, and say nothing about the length of a PIN.
    EXPECT_EQ(latest().text(QStringLiteral("pinField")), "***") << "a PIN is never written out";
    for (const char *label : { "Business ID", "ID Pengguna", "PIN" })
        EXPECT_TRUE(latest().withText(QString::fromLatin1(label))) << "no label " << label;

    ASSERT_NO_FATAL_FAILURE(signInWithKeyboard());
    // Waits for the button of row 0 and not just for the dialog, because the checks below need the
    // outlets to be listed already.
    ASSERT_TRUE(
        waitUntil(QStringLiteral("the outlet picker with the outlets"), [](const Snapshot &shown) {
            return shown.widget(QStringLiteral("chooseOutletButton0")).has_value();
        }));
    step(QStringLiteral("outlet-picker"));
    for (const QString &outlet : demo().outletNames)
        EXPECT_TRUE(latest().withText(outlet))
            << "outlet " << outlet.toStdString() << " not listed";

    // At this point no outlet has been chosen, so the picker must not be dismissable. Both
    // attempts use EXPECT: if the first one closes it, the second is still tried and reported.
    key(QStringLiteral("Escape"));
    EXPECT_TRUE(hasDialog(settle(), "outletPicker")) << "Esc closed the first outlet choice";
    // The point lies 20 pixels in from the window's top left corner: inside the application, so
    // that it receives the click, but away from the dialog.
    clickAt(latest().window().topLeft() + QPoint(20, 20));
    EXPECT_TRUE(hasDialog(settle(), "outletPicker"))
        << "a click outside closed the first outlet choice";
    step(QStringLiteral("picker-still-open"));

    // Down, Up, Down ends on the second row whether the list opens on its
    // first row or on none, and only if Down moves.
    key(QStringLiteral("Down Up Down"));
    // Traced from no current row, the keys go to row 0, stay on row 0 and end on row 1. Traced
    // from row 0, they go to row 1, back to row 0 and again to row 1.
    const Snapshot walked = settle();
    step(QStringLiteral("picker-keyboard"));
    // The row is looked up under both the button's and the row's name, since either may be what
    // marks the place reached. If neither tells, index 1 is taken, the second row, where the three
    // keys should have ended.
    const int row
        = rowReached(walked, { QStringLiteral("chooseOutletButton"), QStringLiteral("outletRow") })
              .value_or(1);
    // The name is read while the picker is still open, because it is what the title bar is
    // compared with once the picker has gone. An empty name would make that comparison worthless,
    // hence the ASSERT.
    const QString outlet = labelInside(walked, QStringLiteral("outletRow%1").arg(row));
    ASSERT_FALSE(outlet.isEmpty()) << "no outlet name on row " << row;
    ASSERT_NO_FATAL_FAILURE(
        chooseWithEnter("outletPicker", QStringLiteral("chooseOutletButton%1").arg(row)));
    EXPECT_TRUE(waitUntil(
        QStringLiteral("\"%1\" on the title bar").arg(outlet), [&](const Snapshot &shown) {
            return shown.text(QStringLiteral("outletButton")) == outlet;
        }));
    // The expected labels are built from the demo company's own rates, not written out here: a tax
    // of 10 gives "Pajak (10%)". The last percent sign is plain text that arg() leaves alone.
    const QString tax = QStringLiteral("Pajak (%1%)").arg(demo().tax);
    const QString service = QStringLiteral("Service charge (%1%)").arg(demo().serviceCharge);
    // Both labels must be right in the same snapshot, so a summary with just one of the rates
    // filled in keeps the wait going.
    EXPECT_TRUE(waitUntil(QStringLiteral("\"%1\" and \"%2\" in the summary").arg(tax, service),
        [&](const Snapshot &shown) {
            return shown.text(QStringLiteral("taxLabel")) == tax
                && shown.text(QStringLiteral("serviceChargeLabel")) == service;
        }));
    expectCursorInScanner(QStringLiteral("after the outlet choice"));
    step(QStringLiteral("pos"));
}

// Scans four codes, one of them twice, and keeps its own model of the cart beside the till's. The
// totals are compared after each scan, so a failure points to the code that caused it.
TEST_F(RealDisplay, ScannerSaleWithTheKeyboardAlone)
{
    ASSERT_NO_FATAL_FAILURE(openSignedIn());
    expectCursorInScanner(QStringLiteral("after the outlet choice"));
    QList<CartLine> cart;
    for (const QString sku : { "KPS-001", "MIE-001", "KPS-001", "AIR-001" }) {
        SCOPED_TRACE(sku.toStdString());
        // Mirrors the rule that a repeated code raises the quantity of its line instead of adding
        // a line. After the four scans the model holds KPS-001 twice, MIE-001 once and AIR-001
        // once.
        auto line = std::find_if(
            cart.begin(), cart.end(), [&](const CartLine &l) { return l.sku == sku; });
        if (line == cart.end())
            cart << CartLine { sku, 1 };
        else
            ++line->qty;
        type(sku);
        key(QStringLiteral("Return"));
        // Waiting for the new totals also shows that the scan has been dealt with, which the check
        // of the emptied field below relies on.
        expectTotals(
            QStringLiteral("the totals after scanning %1").arg(sku), expectedTotals(demo(), cart));
        step(QStringLiteral("scanned-") + sku);
        EXPECT_EQ(latest().text(kScanner), "") << "the scanner field is emptied for the next code";
    }
    const Snapshot shown = latest();
    // Right totals alone would not show whether the second KPS-001 got a row of its own. Three
    // rows are expected for the four scans.
    EXPECT_EQ(shown.namesStartingWith(QStringLiteral("Keyt1r_")).size(), cart.size())
        << "cart rows on screen";
    EXPECT_EQ(shown.focus(), kScanner);
}

// The sale is made, the application is stopped without clearing it, and the totals are then
// compared with the same expected cart. Nothing is scanned or signed in between the restart and
// that comparison, so the sale has to come back by itself.
TEST_F(RealDisplay, ATillStoppedMidSaleComesBackWithTheSameSale)
{
    ASSERT_NO_FATAL_FAILURE(openSignedIn());
    expectCursorInScanner(QStringLiteral("after the outlet choice"));
    for (const QString sku : { "KPS-001", "MIE-001", "KPS-001" }) {
        type(sku);
        key(QStringLiteral("Return"));
    }
    // Written as the merged result of the three scans above: two of KPS-001 on one line and one of
    // MIE-001.
    QList<CartLine> cart { { QStringLiteral("KPS-001"), 2 }, { QStringLiteral("MIE-001"), 1 } };
    // Must come before the stop: until the totals are right, the last scan may still be under way,
    // and the test would not know which sale to expect back.
    expectTotals(QStringLiteral("the sale before the stop"), expectedTotals(demo(), cart));
    settle();
    step(QStringLiteral("before-the-stop"));

    ASSERT_NO_FATAL_FAILURE(crashAndRestart());
    // Uses the very cart and demo data of the check before the stop, so any difference comes from
    // the till.
    expectTotals(QStringLiteral("the same sale after the restart"), expectedTotals(demo(), cart));
    step(QStringLiteral("after-the-restart"));
    EXPECT_EQ(latest().namesStartingWith(QStringLiteral("Keyt1r_")).size(), cart.size())
        << "cart rows on screen";
    // The window takes the keyboard by itself: the next scan needs no click.
    EXPECT_TRUE(waitUntil(
        QStringLiteral("the cursor in the scanner field after the restart"),
        [](const Snapshot &shown) { return shown.focus() == kScanner; }, kQuickMs));
    // Shows that the restored sale is a live one and not just a picture of it: the new line is
    // added to the three items already there, giving four items on three lines.
    type(QStringLiteral("AIR-001"));
    key(QStringLiteral("Return"));
    cart << CartLine { QStringLiteral("AIR-001"), 1 };
    expectTotals(
        QStringLiteral("the sale going on after the restart"), expectedTotals(demo(), cart));
    step(QStringLiteral("scanned-after-the-restart"));
}

// Goes through the question twice over the same cart, first with the answer that keeps everything,
// then with the one that empties it. The second half needs the first to have left both the cart
// and the order type untouched.
TEST_F(RealDisplay, ChangingTheOrderTypeAsksBeforeEmptyingTheCart)
{
    ASSERT_NO_FATAL_FAILURE(openSignedIn());
    expectCursorInScanner(QStringLiteral("after the outlet choice"));
    type(QStringLiteral("KPS-001"));
    key(QStringLiteral("Return"));
    const QList<CartLine> cart { { QStringLiteral("KPS-001"), 1 } };
    expectTotals(QStringLiteral("the totals of one KPS-001"), expectedTotals(demo(), cart));
    // The type is remembered as shown, not assumed, so the test holds whatever type a new till
    // starts with.
    const QString typeBefore = latest().text(QStringLiteral("orderTypeDropDown"));

    // By keyboard: Tab to the order types, open, the next one; Enter on the
    // question keeps the cart (the keyboard starts on "Batal").
    key(QStringLiteral("Tab Tab space"));
    ASSERT_TRUE(waitUntil(
        QStringLiteral("the order types listed"),
        [](const Snapshot &shown) {
            return shown.widget(QStringLiteral("dropDownList")).has_value();
        },
        kQuickMs));
    // Down leaves the current type before Return takes the choice. Choosing the same type again
    // would be no change, and there would be nothing to ask about.
    key(QStringLiteral("Down Return"));
    ASSERT_TRUE(waitUntil(
        QStringLiteral("the question before the cart is emptied"),
        [](const Snapshot &shown) { return hasDialog(shown, "alertDialog"); }, kQuickMs));
    EXPECT_TRUE(
        latest().withText(QStringLiteral("Ganti tipe pesanan akan mengosongkan keranjang.")));
    step(QStringLiteral("asked"));
    // No arrow or Tab comes first: Return has to land on the harmless answer by default, so that a
    // scanner's or cashier's stray Enter does not empty the cart.
    key(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil(
        QStringLiteral("the question answered Batal"),
        [](const Snapshot &shown) { return !hasDialog(shown, "alertDialog"); }, kQuickMs));
    const Snapshot kept = settle();
    // Read from one settled snapshot together with the type below, so that the cart and the type
    // are judged at the same moment.
    EXPECT_TRUE(showsTotals(kept, expectedTotals(demo(), cart))) << "Batal keeps the cart";
    EXPECT_EQ(kept.text(QStringLiteral("orderTypeDropDown")), typeBefore)
        << "Batal keeps the former type";
    step(QStringLiteral("kept"));

    // By mouse: "Ya" empties the cart for the new type.
    ASSERT_TRUE(clickOn(QStringLiteral("orderTypeDropDown")));
    ASSERT_TRUE(waitUntil(
        QStringLiteral("the order types listed again"),
        [](const Snapshot &shown) {
            return shown.widget(QStringLiteral("dropDownList")).has_value();
        },
        kQuickMs));
    key(QStringLiteral("Down Return"));
    ASSERT_TRUE(waitUntil(
        QStringLiteral("the question again"),
        [](const Snapshot &shown) { return hasDialog(shown, "alertDialog"); }, kQuickMs));
    // The button with index 1 is "Ya", the answer that goes through with the change.
    ASSERT_TRUE(clickOn(QStringLiteral("alertButton1")));
    // An empty list stands for the empty cart, so the expected figures come from the same
    // calculation as those of a full one.
    expectTotals(QStringLiteral("an empty cart after Ya"), expectedTotals(demo(), {}));
    const Snapshot emptied = latest();
    // Compared with the former type instead of a fixed name: what counts is that "Ya" carried out
    // the change as well as emptying the cart.
    EXPECT_NE(emptied.text(QStringLiteral("orderTypeDropDown")), typeBefore);
    EXPECT_TRUE(emptied.namesStartingWith(QStringLiteral("Keyt1r_")).isEmpty())
        << "no cart rows left";
    step(QStringLiteral("emptied"));
    expectCursorInScanner(QStringLiteral("after the question"));

    // A click on a button that opens nothing leaves the keyboard in the
    // scanner field, so the next code is not lost.
    type(QStringLiteral("KPS-001"));
    key(QStringLiteral("Return"));
    // Runs with an item just scanned, so the click has something to clear, and the totals that
    // follow can tell a working button from a dead one.
    ASSERT_TRUE(clickOn(QStringLiteral("clearCartButton")));
    expectTotals(QStringLiteral("an empty cart after Clear keranjang"), expectedTotals(demo(), {}));
    EXPECT_EQ(settle().focus(), kScanner) << "a click on \"Clear keranjang\" took the keyboard";
}

// Picks an item from the list by keyboard and then scans the same SKU, so that the two ways into
// the cart are shown to meet on one line.
TEST_F(RealDisplay, CatalogueSaleWithTheKeyboard)
{
    ASSERT_NO_FATAL_FAILURE(openSignedIn());
    expectCursorInScanner(QStringLiteral("after the outlet choice"));
    key(QStringLiteral("F2"));
    // The size of the demo price list is the expected number of rows, as it has one entry for each
    // SKU.
    const auto items = demo().priceBySku.size();
    ASSERT_TRUE(waitUntil(
        QStringLiteral("the item picker with the whole catalogue"), [&](const Snapshot &shown) {
            // Dialog, list and row count are required together. A list still being filled is on
            // screen with too few rows, and Down would then walk an unfinished list. A missing
            // count is read as 0 and keeps the wait going.
            const auto list = shown.widget(QStringLiteral("itemList"));
            return hasDialog(shown, "modalListItems") && list
                && list->raw.value("row_count", 0) == items;
        }));
    step(QStringLiteral("catalogue"));

    key(QStringLiteral("Down Down"));
    const Snapshot walked = settle();
    step(QStringLiteral("catalogue-row"));
    // The test does not assume which row two Downs reach or how the catalogue is sorted. It reads
    // the marked SKU from the screen and expects exactly that one in the cart.
    const auto sku = currentCatalogueSku(walked);
    ASSERT_TRUE(sku.has_value()) << "Down in the item picker marks no row; the cursor is in \""
                                 << walked.focus().toStdString() << "\"";
    key(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil(
        QStringLiteral("the item picker closed after Enter on %1").arg(*sku),
        [](const Snapshot &shown) { return !hasDialog(shown, "modalListItems"); }, kQuickMs));
    QList<CartLine> cart { { *sku, 1 } };
    expectTotals(QStringLiteral("the totals with one %1").arg(*sku), expectedTotals(demo(), cart));
    step(QStringLiteral("picked"));

    // The scanner goes on at once with the same item.
    expectCursorInScanner(QStringLiteral("after the item picker"));
    type(*sku);
    key(QStringLiteral("Return"));
    // The model's line goes from 1 to 2 instead of getting a second entry, as the scan names the
    // item that was just picked.
    cart[0].qty = 2;
    expectTotals(QStringLiteral("the totals with two %1").arg(*sku), expectedTotals(demo(), cart));
    step(QStringLiteral("scanned-again"));
}

TEST_F(RealDisplay, DiscountChosenByKeyboardAppliesAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(openSignedIn());
    // The catalogue reaches a new till with the item picker; then two scans.
    ASSERT_TRUE(clickOn(QStringLiteral("openCatalogueButton")));
    ASSERT_TRUE(
        waitUntil(QStringLiteral("the item picker with the catalogue"), [&](const Snapshot &shown) {
            const auto list = shown.widget(QStringLiteral("itemList"));
            return list && list->raw.value("row_count", 0) == demo().priceBySku.size();
        }));
    // Esc closes the picker without choosing, so the cart is still empty when the two scans begin.
    key(QStringLiteral("Escape"));
    ASSERT_TRUE(waitUntil(
        QStringLiteral("the item picker closed"),
        [](const Snapshot &shown) { return shown.dialogs().isEmpty(); }, kQuickMs));
    expectCursorInScanner(QStringLiteral("after the item picker"));
    // States the cart as it will be after the loop below, one line of two, and is then used
    // unchanged for the totals before and after the discount.
    const QList<CartLine> cart { { QStringLiteral("RTB-001"), 2 } };
    for (int i = 0; i < 2; ++i) {
        type(QStringLiteral("RTB-001"));
        key(QStringLiteral("Return"));
    }
    expectTotals(QStringLiteral("the totals of two RTB-001"), expectedTotals(demo(), cart));
    step(QStringLiteral("cart"));

    key(QStringLiteral("F4"));
    // Rows count from 0, so with three discounts this is "chooseDiscountButton2". Once the last
    // row is there the list is taken to be complete.
    const QString lastRow
        = QStringLiteral("chooseDiscountButton%1").arg(demo().discounts.size() - 1);
    ASSERT_TRUE(waitUntil(
        QStringLiteral("the discount dialog with every discount"), [&](const Snapshot &shown) {
            return hasDialog(shown, "modalDiscount") && shown.widget(lastRow).has_value();
        }));
    step(QStringLiteral("discounts"));
    // The same walk as in the outlet picker: it ends on row 1 whether the dialog opens with its
    // first row current or with none.
    key(QStringLiteral("Down Up Down"));
    const Snapshot walked = settle();
    step(QStringLiteral("discount-keyboard"));
    const int row = rowReached(
        walked, { QStringLiteral("chooseDiscountButton"), QStringLiteral("discountRow") })
                        .value_or(1);
    const QString name = walked.text(QStringLiteral("discountName%1").arg(row));
    // The discount is found by the name on screen, so the dialog may list them in another order
    // than the demo data. demo() has to hand out the same object at each call, because begin() and
    // end() come from separate calls and the iterator is used again further down.
    const auto chosen = std::find_if(demo().discounts.begin(), demo().discounts.end(),
        [&](const DemoDiscount &d) { return d.name == name; });
    ASSERT_NE(chosen, demo().discounts.end())
        << "row " << row << " shows \"" << name.toStdString() << "\"";
    ASSERT_NO_FATAL_FAILURE(
        chooseWithEnter("modalDiscount", QStringLiteral("chooseDiscountButton%1").arg(row)));
    // The pointer to the chosen discount leads into the demo data and is valid only because the
    // ASSERT_NE above has ruled out end(). The cart is the one from before, so the discount alone
    // accounts for the new totals.
    expectTotals(QStringLiteral("the totals with \"%1\" at once").arg(name),
        expectedTotals(demo(), cart, &*chosen));
    step(QStringLiteral("discounted"));
}

// Follows one sale from the scan through payment, the back office, the printed receipt and its
// preview, back to an empty screen ready for the next customer. The total and the order number tie
// these stages together.
TEST_F(RealDisplay, CheckoutWithTheKeyboardAlone)
{
    ASSERT_NO_FATAL_FAILURE(openSignedIn());
    expectCursorInScanner(QStringLiteral("after the outlet choice"));
    type(QStringLiteral("KPS-001"));
    key(QStringLiteral("Return"));
    const QList<CartLine> cart { { QStringLiteral("KPS-001"), 1 } };
    const Totals totals = expectedTotals(demo(), cart);
    expectTotals(QStringLiteral("the totals of one KPS-001"), totals);
    // The sale is paid with 100.000 below, which must be more than the total for there to be any
    // change. Should the demo prices rise past that, the test stops here with a clear reason.
    ASSERT_LT(totals.total, 100000);

    // The wait that follows wants the dialog, the cursor and the prefilled amount in one snapshot.
    // Keys sent before the cursor is in the cash field could go elsewhere.
    key(QStringLiteral("F8"));
    ASSERT_TRUE(waitUntil(
        QStringLiteral("the payment dialog with the total in the cash field, which has the cursor"),
        [&](const Snapshot &shown) {
            return hasDialog(shown, "paymentDialog")
                && shown.focus() == QLatin1String("cashAmountField")
                && shown.text(QStringLiteral("cashAmountField")) == QString::number(totals.total);
        }));
    step(QStringLiteral("payment"));

    // "100.000" by Tab and Enter.
    ASSERT_TRUE(tabTo(QStringLiteral("quickAmount2"))) << "Tab does not reach \"100.000\"";
    key(QStringLiteral("Return"));
    // The label brings its own "Rp " with a space, so the first two characters of what rupiah()
    // returns are cut off. With a total of 25000 the amount shown would be the change of 75000.
    const QString change
        = QStringLiteral("Kembalian: Rp %1").arg(rupiah(100000 - totals.total).mid(2));
    EXPECT_TRUE(waitUntil(
        QStringLiteral("the change of 100.000 shown"),
        [&](const Snapshot &shown) {
            return shown.text(QStringLiteral("cashAmountField")) == QLatin1String("100000")
                && shown.text(QStringLiteral("changeLabel")) == change;
        },
        kQuickMs));
    step(QStringLiteral("cash-chosen"));

    ASSERT_TRUE(tabTo(QStringLiteral("payNowButton"))) << "Tab does not reach \"Bayar Sekarang\"";
    key(QStringLiteral("Return"));
    ASSERT_TRUE(waitForCheckoutSuccess());
    const Snapshot paid = settle();
    step(QStringLiteral("success"));
    // The order number is taken from the screen and then used to find the order in the back office
    // and on the paper, so the three are shown to be about the same sale.
    const QString number = paid.text(QStringLiteral("value_order_number"));
    EXPECT_EQ(paid.text(QStringLiteral("value_total")), QString::number(totals.total));
    EXPECT_EQ(paid.text(QStringLiteral("value_cash_collected")), "100000");
    EXPECT_EQ(paid.text(QStringLiteral("value_change")), QString::number(100000 - totals.total));
    EXPECT_EQ(paid.text(QStringLiteral("value_payment_channel")), "Cash");
    QString error;
    // An empty optional means that the question could not be answered, and error says why; an
    // empty list means that no such order exists. Hence the two ASSERTs, and the size of exactly 1
    // also catches an order stored twice.
    const auto stored = ordersNumbered(backOfficeInfo(), number, &error);
    ASSERT_TRUE(stored.has_value()) << error.toStdString();
    ASSERT_EQ(stored->size(), 1) << "orders stored as " << number.toStdString();
    EXPECT_EQ(jsonText(&stored->first()["total"]), QString::number(totals.total));

    // "Cetak Nota" to the till's file printer: the receipt of this order.
    ASSERT_TRUE(tabTo(QStringLiteral("printReceiptButton"))) << "Tab does not reach \"Cetak Nota\"";
    key(QStringLiteral("Return"));
    // The condition looks at the receipt folder and ignores the snapshot; waitUntil just does the
    // polling. Exactly one receipt is wanted, so a second copy would fail as well.
    ASSERT_TRUE(waitUntil(QStringLiteral("the receipt printed to the receipt folder"),
        [&](const Snapshot &) { return printedReceipts().size() == 1; }));
    step(QStringLiteral("receipt-printed"));
    // The printed bytes are turned into readable lines first, because printer commands between the
    // words could otherwise break up the text searched for.
    const QString paper = previewText(previewLines(printedReceipts().front()));
    EXPECT_TRUE(paper.contains(number)) << paper.toStdString();
    EXPECT_TRUE(paper.contains(QStringLiteral("Grand Total"))) << paper.toStdString();
    EXPECT_TRUE(paper.contains(QString::number(totals.total))) << paper.toStdString();

    // "Lihat Nota": the same paper on screen; Esc goes back to the dialog.
    ASSERT_TRUE(tabTo(QStringLiteral("previewReceiptButton")))
        << "Tab does not reach \"Lihat Nota\"";
    key(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil(
        QStringLiteral("the receipt on screen"),
        [](const Snapshot &shown) { return hasDialog(shown, "receiptPreviewDialog"); }, kQuickMs));
    step(QStringLiteral("receipt-preview"));
    key(QStringLiteral("Escape"));
    ASSERT_TRUE(waitUntil(
        QStringLiteral("the success dialog again"),
        [](const Snapshot &shown) {
            // Both halves are needed: Esc must close the preview and nothing beneath it. If it
            // closed the success dialog as well, the cashier would lose the way to print again.
            return !hasDialog(shown, "receiptPreviewDialog") && hasDialog(shown, "checkoutSuccess");
        },
        kQuickMs));

    ASSERT_TRUE(tabTo(QStringLiteral("backToPosButton")))
        << "Tab does not reach \"Kembali ke POS\"";
    key(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil(
        QStringLiteral("back on the POS screen"),
        [](const Snapshot &shown) { return shown.dialogs().isEmpty(); }, kQuickMs));
    expectCursorInScanner(QStringLiteral("after \"Kembali ke POS\""));
    step(QStringLiteral("back-to-pos"));
}

// The same sale as a cashier with a mouse pays it: every press a click, a
// line scanned by mistake deleted with one too.
TEST_F(RealDisplay, CheckoutWithTheMouse)
{
    // The codes are still typed, as a scanner would do, while the rest of the sale is done by
    // clicks.
    ASSERT_NO_FATAL_FAILURE(openSignedIn());
    for (const char *sku : { "KPS-001", "AIR-001", "MIE-001" }) {
        type(QString::fromLatin1(sku));
        key(QStringLiteral("Return"));
    }
    // The wait comes before the buttons are located, since rows that are still being added could
    // move them or leave one out.
    ASSERT_TRUE(waitUntil(QStringLiteral("three cart lines"), [](const Snapshot &shown) {
        return shown.all(QStringLiteral("deleteLineButton")).size() == 3;
    }));
    // The line of AIR-001 goes with the mouse; the scanner keeps the keyboard.
    const QList<SeenWidget> deletes = latest().all(QStringLiteral("deleteLineButton"));
    // Index 1 is the middle one of the three lines, in the order of the scans. The totals further
    // down confirm the choice: they are right only if AIR-001 went and MIE-001 stayed.
    clickAt(deletes.at(1).centre());
    ASSERT_TRUE(waitUntil(QStringLiteral("two cart lines"), [](const Snapshot &shown) {
        return shown.all(QStringLiteral("deleteLineButton")).size() == 2;
    }));
    EXPECT_EQ(settle().focus(), QStringLiteral("scannerField"));
    step(QStringLiteral("line-deleted"));
    // Scanned without a click first, which works only if the deletion left the keyboard in the
    // scanner field. The second KPS-001 joins its line, giving two of it and one MIE-001.
    type(QStringLiteral("KPS-001"));
    key(QStringLiteral("Return"));
    const QList<CartLine> cart { { QStringLiteral("KPS-001"), 2 },
        { QStringLiteral("MIE-001"), 1 } };
    const Totals totals = expectedTotals(demo(), cart);
    expectTotals(QStringLiteral("the totals of two KPS-001 and one MIE-001"), totals);
    // As in the keyboard checkout, the total must stay below the 100.000 handed over, or there is
    // no change to check.
    ASSERT_LT(totals.total, 100000);

    ASSERT_TRUE(clickOn(QStringLiteral("payButton")));
    ASSERT_TRUE(waitUntil(QStringLiteral("the payment dialog"),
        [](const Snapshot &shown) { return hasDialog(shown, "paymentDialog"); }));
    ASSERT_TRUE(clickOn(QStringLiteral("quickAmount2")));
    EXPECT_TRUE(waitUntil(
        QStringLiteral("100.000 chosen"),
        [](const Snapshot &shown) {
            return shown.text(QStringLiteral("cashAmountField")) == QLatin1String("100000");
        },
        kQuickMs));
    step(QStringLiteral("cash-clicked"));

    ASSERT_TRUE(clickOn(QStringLiteral("payNowButton")));
    ASSERT_TRUE(waitForCheckoutSuccess());
    const Snapshot paid = settle();
    step(QStringLiteral("success"));
    const QString number = paid.text(QStringLiteral("value_order_number"));
    EXPECT_EQ(paid.text(QStringLiteral("value_total")), QString::number(totals.total));
    EXPECT_EQ(paid.text(QStringLiteral("value_change")), QString::number(100000 - totals.total));
    QString error;
    // A click that counted twice on "payNowButton" would show here as two orders under one number,
    // or as none if the payment never reached the back office.
    const auto stored = ordersNumbered(backOfficeInfo(), number, &error);
    ASSERT_TRUE(stored.has_value()) << error.toStdString();
    ASSERT_EQ(stored->size(), 1) << "orders stored as " << number.toStdString();

    ASSERT_TRUE(clickOn(QStringLiteral("printReceiptButton")));
    ASSERT_TRUE(waitUntil(QStringLiteral("the receipt printed to the receipt folder"),
        [&](const Snapshot &) { return printedReceipts().size() == 1; }));
    step(QStringLiteral("receipt-printed"));
    const QString paper = previewText(previewLines(printedReceipts().front()));
    EXPECT_TRUE(paper.contains(number)) << paper.toStdString();
    EXPECT_TRUE(paper.contains(QString::number(totals.total))) << paper.toStdString();
}

// Goes through finding, setting and testing a printer in that order, since the button to set one
// appears with the result of the scan. It ends back on the POS screen, where the keyboard must be
// ready for scanning.
TEST_F(RealDisplay, PrinterSettingsWithTheKeyboardAlone)
{
    ASSERT_NO_FATAL_FAILURE(openSignedIn());
    ASSERT_TRUE(tabTo(QStringLiteral("printerSettingButton"), 30))
        << "Tab does not reach the printer icon";
    key(QStringLiteral("Return"));
    // The printer's name is awaited together with the page, so the screen counts as open only when
    // it shows the printer already in use.
    ASSERT_TRUE(waitUntil(
        QStringLiteral("the printer settings screen with the till's printer"),
        [](const Snapshot &shown) {
            return shown.page() == QLatin1String("printerSettingPage")
                && shown.text(QStringLiteral("printerSetName")) == QLatin1String("Printer file");
        },
        kQuickMs));
    step(QStringLiteral("printer-settings"));

    ASSERT_TRUE(tabTo(QStringLiteral("scanPrinterButton")))
        << "Tab does not reach \"Scan Printer\"";
    key(QStringLiteral("Return"));
    // Waits for the first result's button instead of a message, because that button is what Tab
    // has to reach next.
    ASSERT_TRUE(waitUntil(QStringLiteral("the file printer found"), [](const Snapshot &shown) {
        return shown.widget(QStringLiteral("setPrinterButton0")).has_value();
    }));
    step(QStringLiteral("scanned"));
    ASSERT_TRUE(tabTo(QStringLiteral("setPrinterButton0"))) << "Tab does not reach \"Set printer\"";
    key(QStringLiteral("Return"));
    EXPECT_TRUE(waitUntil(
        QStringLiteral("the printer chosen and answering"),
        [](const Snapshot &shown) {
            return shown.withText(QStringLiteral("Printer berhasil di set")).has_value();
        },
        kQuickMs));
    step(QStringLiteral("printer-set"));

    ASSERT_TRUE(tabTo(QStringLiteral("testPrintButton"))) << "Tab does not reach \"Test Print\"";
    key(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil(QStringLiteral("the test page in the receipt folder"),
        [&](const Snapshot &) { return printedReceipts().size() == 1; }));
    step(QStringLiteral("test-printed"));
    // Compared byte for byte, unlike the sales receipts: the test page has no order number or
    // total that varies, so the whole of it can be foretold.
    EXPECT_EQ(printedReceipts().front(), testPageBytes());

    ASSERT_TRUE(tabTo(QStringLiteral("backButton"), 30)) << "Tab does not reach the back arrow";
    key(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil(
        QStringLiteral("back on the POS screen"),
        [](const Snapshot &shown) { return shown.page() == QLatin1String("posPage"); }, kQuickMs));
    expectCursorInScanner(QStringLiteral("back from the printer settings"));
    step(QStringLiteral("back-to-pos"));
}

// Pairs a button with the dialog it opens, by widget name. Two tests below walk through tables of
// these.
struct Opener {
    const char *button;
    const char *dialog;
};

// Six buttons, two rounds each, so twelve openings if nothing fails. The second round finds a
// dialog that opens once and then not again, or a button left waiting after its first use.
TEST_F(RealDisplay, EveryDialogOpensTwiceFromItsButton)
{
    ASSERT_NO_FATAL_FAILURE(openSignedIn());
    // Two of the buttons lead to the same dialog, "modalListItems", which is why the checks go by
    // button and dialog together and not by dialog alone.
    const Opener openers[]
        = { { "outletButton", "outletPicker" }, { "reloadButton", "modalListItems" },
              { "openCatalogueButton", "modalListItems" }, { "discountButton", "modalDiscount" },
              { "payButton", "paymentDialog" }, { "menuButton", "posDrawer" } };
    for (const Opener &opener : openers) {
        const QString button = QString::fromLatin1(opener.button);
        const QString dialog = QString::fromLatin1(opener.dialog);
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(QStringLiteral("%1, opening %2").arg(button).arg(round).toStdString());
            ASSERT_TRUE(clickOn(button));
            // The result is kept because the rest of the round depends on it. If nothing opened
            // there is nothing to close, so the break gives up this button and the outer loop goes
            // on with the next.
            const auto opened = waitUntil(
                QStringLiteral("%1 opened by %2").arg(dialog, button),
                [&](const Snapshot &shown) { return hasDialog(shown, opener.dialog); }, kQuickMs);
            EXPECT_TRUE(opened);
            if (!opened)
                break;
            step(QStringLiteral("%1-%2-open").arg(button).arg(round));
            key(QStringLiteral("Escape"));
            // Wants no dialog at all, not just this one gone, so that the next click meets a free
            // screen.
            const auto closed = waitUntil(
                QStringLiteral("%1 closed by Esc").arg(dialog),
                [](const Snapshot &shown) { return shown.dialogs().isEmpty(); }, kQuickMs);
            EXPECT_TRUE(closed);
            // Esc not working is already recorded as a failure; this second way out merely clears
            // the screen so that the remaining buttons can be tried. If it fails too, the ASSERT
            // ends the test, as an open dialog would spoil what follows.
            if (!closed) {
                // Away from every dialog, which all sit centred or on the left.
                clickAt(latest().window().topRight() + QPoint(-10, 10));
                ASSERT_TRUE(waitUntil(
                    QStringLiteral("%1 closed by a click outside").arg(dialog),
                    [](const Snapshot &shown) { return shown.dialogs().isEmpty(); }, kQuickMs));
            }
            EXPECT_TRUE(waitUntil(
                QStringLiteral("%1 ready again (no spinner)").arg(button),
                [&](const Snapshot &shown) {
                    // A button missing from the snapshot counts as not ready, and the test of seen
                    // before seen->busy keeps an empty optional from being read.
                    const auto seen = shown.widget(button);
                    return seen && !seen->busy;
                },
                kQuickMs));
        }
    }
}

// Every action of the POS screen done from the keyboard hands the keyboard
// back to the scanner field, so the next barcode lands there.
TEST_F(RealDisplay, TheScannerHasTheKeyboardAfterEveryPosAction)
{
    ASSERT_NO_FATAL_FAILURE(openSignedIn());
    for (const char *sku : { "KPS-001", "MIE-001" }) {
        type(QString::fromLatin1(sku));
        key(QStringLiteral("Return"));
    }
    // Counts cart lines by their delete buttons, one to a line. The waits below share it, so they
    // agree on what a line is.
    const auto lines = [](const Snapshot &shown) {
        return shown.all(QStringLiteral("deleteLineButton")).size();
    };
    ASSERT_TRUE(waitUntil(QStringLiteral("two cart lines"),
        [&](const Snapshot &shown) { return lines(shown) == 2; }));

    // Either of the two delete buttons will do: the check is on the count going from 2 to 1, and
    // the line that remains is needed for the question about the order type.
    ASSERT_TRUE(tabTo(QStringLiteral("deleteLineButton"), 30));
    key(QStringLiteral("Return"));
    EXPECT_TRUE(waitUntil(
        QStringLiteral("one cart line"), [&](const Snapshot &shown) { return lines(shown) == 1; }));
    expectCursorInScanner(QStringLiteral("after a line deleted from the keyboard"));

    for (const QString dropDown : { "customerDropDown", "orderTypeDropDown" }) {
        SCOPED_TRACE(dropDown.toStdString());
        ASSERT_TRUE(tabTo(dropDown, 30));
        key(QStringLiteral("space"));
        ASSERT_TRUE(waitUntil(QStringLiteral("%1 listed").arg(dropDown), [](const Snapshot &shown) {
            return shown.widget(QStringLiteral("dropDownList")).has_value();
        }));
        // The wait that follows merely decides whether Return is pressed: no question within 1500
        // ms is a normal outcome, for instance for the customer. If a question does come, Return
        // gives the default answer, and the cart keeps its line for the rest of the test.
        key(QStringLiteral("Down Return"));
        // The order type asks first, the cart having a line: "Batal" keeps it.
        if (waitUntil(
                QStringLiteral("the question"),
                [](const Snapshot &shown) { return hasDialog(shown, "alertDialog"); }, 1500))
            key(QStringLiteral("Return"));
        expectCursorInScanner(QStringLiteral("after a choice in %1").arg(dropDown));
    }

    // The sign-out question is among them because Esc must count as a refusal there: the next
    // steps need the till still signed in.
    const Opener openers[]
        = { { "openCatalogueButton", "modalListItems" }, { "discountButton", "modalDiscount" },
              { "payButton", "paymentDialog" }, { "signOutButton", "alertDialog" } };
    for (const Opener &opener : openers) {
        const QString button = QString::fromLatin1(opener.button);
        SCOPED_TRACE(button.toStdString());
        ASSERT_TRUE(tabTo(button, 30));
        key(QStringLiteral("Return"));
        ASSERT_TRUE(waitUntil(QStringLiteral("%1 opened").arg(button),
            [&](const Snapshot &shown) { return hasDialog(shown, opener.dialog); }));
        key(QStringLiteral("Escape"));
        ASSERT_TRUE(waitUntil(QStringLiteral("%1 closed").arg(button),
            [](const Snapshot &shown) { return shown.dialogs().isEmpty(); }));
        // Checked inside the loop, so the trace names the button after which the keyboard went
        // astray.
        expectCursorInScanner(QStringLiteral("after %1 and Esc").arg(button));
    }

    // One line is still in the cart here, left by the deletion above and by "Batal", so an empty
    // cart afterwards is the work of this button.
    ASSERT_TRUE(tabTo(QStringLiteral("clearCartButton"), 30));
    key(QStringLiteral("Return"));
    EXPECT_TRUE(waitUntil(
        QStringLiteral("an empty cart"), [&](const Snapshot &shown) { return lines(shown) == 0; }));
    expectCursorInScanner(QStringLiteral("after \"Clear keranjang\" from the keyboard"));
    step(QStringLiteral("cleared"));
    // The final proof is a scan without any click: it can reach the cart only if the keyboard
    // really is in the scanner field, whatever the snapshots report.
    type(QStringLiteral("AIR-001"));
    key(QStringLiteral("Return"));
    EXPECT_TRUE(waitUntil(QStringLiteral("the next scan in the cart"),
        [&](const Snapshot &shown) { return lines(shown) == 1; }));
}

// Signing out must also forget the outlet: the second sign-in has to lead to the picker and not
// straight to the POS screen.
TEST_F(RealDisplay, SignOutAndInAgainAsksForTheOutletAgain)
{
    ASSERT_NO_FATAL_FAILURE(openSignedIn());
    ASSERT_TRUE(clickOn(QStringLiteral("signOutButton")));
    // Waits for the text and the button together, since the alert's name alone would not tell this
    // question from the others shown in the same kind of dialog.
    ASSERT_TRUE(waitUntil(QStringLiteral("the sign-out confirmation"), [](const Snapshot &shown) {
        return shown.withText(QStringLiteral("Konfirmasi logout"))
            && shown.widget(QStringLiteral("alertButton1"));
    }));
    step(QStringLiteral("confirm"));
    // Makes sure that index 1 is the confirming answer before it is clicked; with the two buttons
    // swapped the click would cancel the sign-out.
    EXPECT_EQ(latest().text(QStringLiteral("alertButton1")), "Ya");
    ASSERT_TRUE(clickOn(QStringLiteral("alertButton1")));
    ASSERT_TRUE(waitUntil(QStringLiteral("the login screen after \"Ya\""),
        [](const Snapshot &shown) { return shown.page() == QLatin1String("loginPage"); }));
    // The alert was a window of its own: without a window manager nobody
    // hands the focus back to the main window when it goes.
    ASSERT_NO_FATAL_FAILURE(focusMainWindow());
    step(QStringLiteral("signed-out"));

    ASSERT_NO_FATAL_FAILURE(signInWithKeyboard());
    ASSERT_TRUE(waitUntil(QStringLiteral("the outlet picker again"), [](const Snapshot &shown) {
        return shown.widget(QStringLiteral("chooseOutletButton0")).has_value();
    }));
    step(QStringLiteral("picker-again"));
    // Read before the choice, as the row is gone once the picker closes.
    const QString outlet = labelInside(latest(), QStringLiteral("outletRow0"));
    ASSERT_NO_FATAL_FAILURE(chooseOutletByMouse(0));
    EXPECT_TRUE(
        waitUntil(QStringLiteral("the outlet on the title bar"), [&](const Snapshot &shown) {
            return shown.text(QStringLiteral("outletButton")) == outlet;
        }));
}

// Gathers what is wrong with each control in one list and reports it at the end, so a layout that
// is too tall shows its full extent in a single run.
void RealDisplay::expectEveryPosControlOnScreen(QSize size)
{
    ASSERT_NO_FATAL_FAILURE(openSignedIn(size));
    const QStringList controls { "menuButton", "posLogo", "outletButton", "reloadButton",
        "transactionsButton", "customersButton", "inventoryButton", "printerSettingButton",
        "signOutButton", "openCatalogueButton", kScanner, "customerDropDown", "orderTypeDropDown",
        "summaryTitle", "subtotalValue", "discountButton", "serviceChargeLabel", "taxLabel",
        "totalValue", "clearCartButton", "payButton" };
    const Snapshot shown = settle();
    step(QStringLiteral("pos"));
    const QRect screen = shown.screen();
    const QRect window = shown.window();
    // Guards the rest of the check: on a display of another size than asked for, controls that fit
    // would prove nothing.
    EXPECT_EQ(screen.size(), size);
    EXPECT_TRUE(screen.contains(window))
        << "a " << window.width() << "x" << window.height() << " window at " << window.x() << ","
        << window.y() << " on a " << screen.width() << "x" << screen.height() << " screen";
    // Stays empty when the layout is right; otherwise it holds the names with the reason in
    // brackets.
    QStringList hidden;
    for (const QString &name : controls) {
        // The three cases are tried in order. A control may be missing, may stick out of the
        // window or be clipped by a parent, or may lie in the window but off the screen. The first
        // test uses window coordinates, hence a rectangle at the origin: in a window 1366 wide, a
        // control 100 wide at x 1300 would end at 1400 and count as cut off.
        const auto control = shown.widget(name);
        if (!control)
            hidden << name + QStringLiteral(" (not shown)");
        else if (!QRect(QPoint(), window.size()).contains(control->rect)
            || control->shownRect != control->rect)
            hidden << name + QStringLiteral(" (cut off by the window)");
        else if (!screen.contains(control->global))
            hidden << name + QStringLiteral(" (off the screen)");
    }
    EXPECT_TRUE(hidden.isEmpty()) << hidden.join(QStringLiteral(", ")).toStdString();
}

TEST_F(RealDisplay, EveryPosControlIsOnA1366x768Screen)
{
    // The smaller of the two sizes, where a layout that needs too much height or width fails
    // first.
    expectEveryPosControlOnScreen(QSize(1366, 768));
}

TEST_F(RealDisplay, EveryPosControlIsOnA1920x1080Screen)
{
    // The larger size covers the opposite case, in which controls are spread or placed for a wider
    // window.
    expectEveryPosControlOnScreen(QSize(1920, 1080));
}

// Measures the contrast in real pictures of the screen, first of the open list and then of the
// closed boxes, because the two are drawn separately and one can be readable without the other.
TEST_F(RealDisplay, DarkModeKeepsTheDropDownsReadable)
{
    // The second argument asks for dark mode; the size is the smaller of those tested above.
    ASSERT_NO_FATAL_FAILURE(openSignedIn(QSize(1366, 768), true));
    ASSERT_TRUE(waitUntil(QStringLiteral("the POS screen settled"), [](const Snapshot &shown) {
        return shown.dialogs().isEmpty() && shown.widget(QStringLiteral("orderTypeDropDown"));
    }));
    step(QStringLiteral("pos-dark"));

    ASSERT_TRUE(clickOn(QStringLiteral("orderTypeDropDown")));
    ASSERT_TRUE(waitUntil(QStringLiteral("the order types listed"), [](const Snapshot &shown) {
        return shown.widget(QStringLiteral("dropDownList")).has_value();
    }));
    // The snapshot gives the place of the list and the picture its pixels, so the two must show
    // the same state. Settling first keeps the list from moving or closing in between.
    const Snapshot listed = settle();
    const QString listPicture = step(QStringLiteral("order-types-open"));
    const auto list = listed.widget(QStringLiteral("dropDownList"));
    ASSERT_TRUE(list.has_value());
    // The area is given in screen coordinates and drawn in by 4 pixels on each side, to leave the
    // border out: a list of 200 by 120 is measured as 192 by 112.
    expectReadable(listPicture, QStringLiteral("the open list of order types"),
        list->global.adjusted(4, 4, -4, -4));
    // A label of some length to measure: the entry "-" is too short to read a colour from.
    key(QStringLiteral("Down"));
    // The cart is empty in this test, so no question about emptying it is expected and the choice
    // takes effect at once.
    key(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil(QStringLiteral("an order type chosen"), [](const Snapshot &shown) {
        return !shown.widget(QStringLiteral("dropDownList")).has_value()
            && shown.text(QStringLiteral("orderTypeDropDown")) != QLatin1String("-");
    }));

    // A new snapshot is needed, as the one taken with the list open does not describe the boxes as
    // they are after the choice.
    const Snapshot shown = settle();
    const QString picture = step(QStringLiteral("order-type-chosen"));
    for (const QString name : { "customerDropDown", "orderTypeDropDown" }) {
        // The right side loses 48 pixels for the arrow and the other sides 8: a box of 200 by 40
        // is measured as 144 by 24. A box no wider than 56 pixels would leave nothing to measure.
        const auto box = shown.widget(name);
        ASSERT_TRUE(box.has_value()) << name.toStdString();
        // The chosen label or the hint; the border and the arrow left out.
        expectReadable(picture, name, box->global.adjusted(8, 8, -48, -8));
    }
}

} // namespace
