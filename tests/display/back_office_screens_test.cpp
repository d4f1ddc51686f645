// The screens a cashier opens from the POS screen's title bar, on the real
// till on a virtual X display, with the keyboard alone.
#include "display/till_journey.h"
#include "printing/escpos/escpos_preview.h"

#include <QDate>
#include <QRandomGenerator>

using namespace display_test;

namespace {

// Drives the till through key presses and clicks, and judges it by snapshots of what is shown, in
// places also by what the back office has stored. Each test signs in first, and each step waits
// for its result before the next input, because input goes to whatever has the focus at that
// moment. The snapshot readers are static so that lambdas without a capture can call them.
class BackOfficeScreens : public TillJourney {
protected:
    // Replaces what the focused field holds by `text` and presses Enter.
    void retype(const QString &text)
    {
        // Selecting and deleting first clears the field even if an earlier search is still in it;
        // otherwise the new text would be added to the old.
        key(QStringLiteral("ctrl+a BackSpace"));
        type(text);
        key(QStringLiteral("Return"));
    }

    // The first label of every customer row.
    static QStringList customerNames(const Snapshot &shown)
    {
        // Rows are numbered from 0 without gaps, so the first number that has no widget ends the
        // list. No rows give an empty list.
        QStringList names;
        for (int row = 0; shown.widget(QStringLiteral("customerRow%1").arg(row)); ++row)
            names << labelInside(shown, QStringLiteral("customerRow%1").arg(row));
        return names;
    }

    // The stock column of the only row the SKU search left, if one is left.
    static std::optional<qint64> onlyStockOf(const Snapshot &shown, const QString &sku)
    {
        // The row must start with the SKU and the column separator, in the same letter case. A row
        // of another SKU, or one still left from the previous search, therefore gives no value
        // instead of a wrong stock.
        const QStringList rows = listRows(shown, QStringLiteral("stockList"));
        if (listRowCount(shown, QStringLiteral("stockList")) != 1 || rows.size() != 1
            || !rows.front().startsWith(sku + QStringLiteral(" | ")))
            return std::nullopt;
        // The stock is the last column. The dots that group its thousands are removed before the
        // conversion: "1.250" becomes 1250.
        return rows.front()
            .section(QStringLiteral(" | "), -1)
            .remove(QLatin1Char('.'))
            .toLongLong();
    }
};

TEST_F(BackOfficeScreens, CustomersSearchedAndAddedWithTheKeyboardAlone)
{
    ASSERT_NO_FATAL_FAILURE(openSignedIn());
    ASSERT_NO_FATAL_FAILURE(openFromPos(QStringLiteral("customersButton"), "customersPage"));
    // The rows arrive after the page itself, so the search starts only once some customer is
    // listed.
    ASSERT_TRUE(waitUntil(QStringLiteral("the customers listed"),
        [](const Snapshot &shown) { return !customerNames(shown).isEmpty(); }));
    step(QStringLiteral("customers"));

    // Stops the test on failure, since the keys that follow would otherwise go to some other
    // widget.
    ASSERT_TRUE(tabTo(QStringLiteral("customerSearchField")))
        << "Tab does not reach the search field";
    retype(QStringLiteral("Budi Santoso"));
    EXPECT_TRUE(waitUntil(QStringLiteral("only customers named Budi Santoso"),
        [](const Snapshot &shown) {
            // The check for an empty list is needed because all_of is true for no elements: a list
            // cleared while the search runs would otherwise pass.
            const QStringList names = customerNames(shown);
            return !names.isEmpty()
                && std::all_of(names.begin(), names.end(),
                    [](const QString &n) { return n.contains(QLatin1String("Budi Santoso")); });
        }))
        << customerNames(latest()).join(QStringLiteral(", ")).toStdString();
    step(QStringLiteral("searched"));

    // Quotes and a backslash go to the back office as typed.
    const QString name = QStringLiteral("Warung \"Bu Sari\" \\ %1")
                             .arg(QRandomGenerator::global()->bounded(100000, 999999));
    const QString phone = QStringLiteral("0812-5550-0001");
    const QString email = QStringLiteral("bu.sari@example.com");
    ASSERT_TRUE(tabTo(QStringLiteral("addCustomerButton")))
        << "Tab does not reach \"Tambah pelanggan\"";
    key(QStringLiteral("Return"));
    // Waits for the focus as well as for the dialog. Typing sooner would send the first letters of
    // the name elsewhere.
    ASSERT_TRUE(waitUntil(
        QStringLiteral("the add-customer dialog with the cursor in the name"),
        [](const Snapshot &shown) {
            return hasDialog(shown, "modalCustomerAdd")
                && shown.focus() == QLatin1String("customerNameField");
        },
        kQuickMs));
    // The Tab presses rely on the order name, phone, email. A field added between them would
    // receive the wrong text, which the stored values checked below would show.
    type(name);
    key(QStringLiteral("Tab"));
    type(phone);
    key(QStringLiteral("Tab"));
    type(email);
    step(QStringLiteral("add-filled"));
    ASSERT_TRUE(tabTo(QStringLiteral("saveCustomerButton"))) << "Tab does not reach \"Simpan\"";
    key(QStringLiteral("Return"));
    // Both conditions must hold in the same snapshot, so a message shown while the dialog stays
    // open does not count as saved.
    ASSERT_TRUE(waitUntil(QStringLiteral("\"Pelanggan baru disimpan\" and the dialog closed"),
        [](const Snapshot &shown) {
            return !hasDialog(shown, "modalCustomerAdd")
                && shown.snackBars().contains(QStringLiteral("Pelanggan baru disimpan"));
        }));
    step(QStringLiteral("saved"));
    QString error;
    // Asks the back office itself, so the check does not depend on what the till shows. No value
    // means the request failed, with the reason in error; an empty list would mean the customer
    // was not stored.
    const auto stored = itemsWhere(backOfficeInfo(), QStringLiteral("Customers"), "name", name,
        QStringLiteral("name,phone,email"), &error);
    ASSERT_TRUE(stored.has_value()) << error.toStdString();
    // Exactly one can be expected because the name ends in a random number from 100000 to 999998,
    // which keeps it apart from customers saved by earlier runs.
    ASSERT_EQ(stored->size(), 1);
    EXPECT_EQ(jsonText(&stored->front()["phone"]), phone);
    EXPECT_EQ(jsonText(&stored->front()["email"]), email);

    ASSERT_TRUE(tabTo(QStringLiteral("customerSearchField")))
        << "Tab does not reach the search field";
    retype(name);
    // Compares with the whole name as the only row, so the quotes and the backslash must survive
    // both the saving and the search.
    EXPECT_TRUE(waitUntil(QStringLiteral("the new customer found"), [&](const Snapshot &shown) {
        return customerNames(shown) == QStringList { name };
    })) << customerNames(latest()).join(QStringLiteral(", ")).toStdString();
    step(QStringLiteral("found"));

    // Back on the POS screen the customer drop-down holds every customer
    // again, not the last search.
    ASSERT_NO_FATAL_FAILURE(backToPos());
    expectCursorInScanner(QStringLiteral("after the customers"));
    // Counts from the scanner field: one Tab moves to the customer drop-down and the space opens
    // it. That is why the cursor is checked just before.
    key(QStringLiteral("Tab space"));
    ASSERT_TRUE(waitUntil(
        QStringLiteral("the customers of the sale listed"),
        [](const Snapshot &shown) {
            return shown.widget(QStringLiteral("dropDownList")).has_value();
        },
        kQuickMs));
    step(QStringLiteral("pos-customers"));
    // Fetches the customers that are not deleted to know how many rows to expect. The drop-down
    // may hold more rows than that but not fewer, so a list still narrowed to the one new customer
    // falls short as soon as there are others.
    const auto all = itemsWhere(backOfficeInfo(), QStringLiteral("Customers"), "deleted",
        QStringLiteral("false"), QStringLiteral("id"), &error);
    ASSERT_TRUE(all.has_value()) << error.toStdString();
    EXPECT_GE(listRowCount(latest(), QStringLiteral("dropDownList")), all->size())
        << listRows(latest(), QStringLiteral("dropDownList"))
               .join(QStringLiteral(", "))
               .toStdString();
    key(QStringLiteral("Escape"));
}

TEST_F(BackOfficeScreens, InventoryShowsTheStockFallAfterASaleWithTheKeyboardAlone)
{
    const QString sku = QStringLiteral("KPS-001");
    ASSERT_NO_FATAL_FAILURE(openSignedIn());
    // Read on the POS screen before the page opens. It is used later to pick a different outlet,
    // and at the end to check that the page shows the till's own outlet again.
    const QString active = latest().text(QStringLiteral("outletButton"));
    ASSERT_NO_FATAL_FAILURE(openFromPos(QStringLiteral("inventoryButton"), "inventoryPage"));
    ASSERT_TRUE(
        waitUntil(QStringLiteral("the stock of the active outlet"), [](const Snapshot &shown) {
            return listRowCount(shown, QStringLiteral("stockList")) > 0;
        }));
    step(QStringLiteral("inventory"));

    ASSERT_TRUE(tabTo(QStringLiteral("skuSearchField"))) << "Tab does not reach the SKU field";
    retype(sku);
    // Waits until the search has left this one row, which also makes it valid to take the value
    // out of onlyStockOf below.
    ASSERT_TRUE(waitUntil(
        QStringLiteral("only %1").arg(sku),
        [&](const Snapshot &shown) { return onlyStockOf(shown, sku).has_value(); }, kQuickMs))
        << listRows(latest(), QStringLiteral("stockList")).join(QStringLiteral(", ")).toStdString();
    // The stock before the sale. The last check expects this number less one, so it must be read
    // before anything is sold.
    const qint64 before = *onlyStockOf(latest(), sku);
    step(QStringLiteral("sku"));

    // The search is exact and minds the case.
    retype(sku.toLower());
    // Expects the empty state and not just a missing row, so a list that is still loading does not
    // pass for one without a match.
    EXPECT_TRUE(waitUntil(
        QStringLiteral("nothing for %1").arg(sku.toLower()),
        [](const Snapshot &shown) {
            return shown.widget(QStringLiteral("emptyState")).has_value();
        },
        kQuickMs));
    step(QStringLiteral("sku-lower-case"));
    // Puts the working search back, because the check after the change of outlet needs the single
    // row of this SKU.
    retype(sku);

    // Another outlet of the business, then back to the till's own.
    const auto other = std::find_if(demo().outletNames.begin(), demo().outletNames.end(),
        [&](const QString &outlet) { return outlet != active; });
    // Must come before other is used: with one outlet the search ends at end(), which may not be
    // dereferenced.
    ASSERT_NE(other, demo().outletNames.end()) << "the demo has one outlet";
    ASSERT_TRUE(tabTo(QStringLiteral("outletDropDown")))
        << "Tab does not reach the outlet drop-down";
    key(QStringLiteral("space"));
    ASSERT_TRUE(waitUntil(
        QStringLiteral("the outlets listed"),
        [](const Snapshot &shown) {
            return shown.widget(QStringLiteral("dropDownList")).has_value();
        },
        kQuickMs));
    step(QStringLiteral("outlets"));
    ASSERT_TRUE(chooseInDropDown(*other)) << "the list never reached " << other->toStdString();
    // Asks for the outlet's name and for the SKU's row, but not for a particular stock, since
    // nothing says that the two outlets hold different amounts.
    EXPECT_TRUE(waitUntil(QStringLiteral("%1 of %2").arg(sku, *other), [&](const Snapshot &shown) {
        return shown.text(QStringLiteral("outletDropDown")) == *other
            && onlyStockOf(shown, sku).has_value();
    }));
    step(QStringLiteral("other-outlet"));

    ASSERT_NO_FATAL_FAILURE(backToPos());
    expectCursorInScanner(QStringLiteral("after the inventory"));
    // On the POS screen the cursor is in the scanner field, so a typed SKU followed by Enter works
    // like a scan and puts one piece in the cart.
    type(sku);
    key(QStringLiteral("Return"));
    expectTotals(
        QStringLiteral("one %1 in the cart").arg(sku), expectedTotals(demo(), { { sku, 1 } }));
    QString number;
    ASSERT_NO_FATAL_FAILURE(payExactCashWithKeyboard(&number));

    // Opens the page afresh. The other outlet was chosen on the last visit, so the check below
    // also shows that this choice was not kept.
    ASSERT_NO_FATAL_FAILURE(openFromPos(QStringLiteral("inventoryButton"), "inventoryPage"));
    ASSERT_TRUE(tabTo(QStringLiteral("skuSearchField"))) << "Tab does not reach the SKU field";
    retype(sku);
    // An empty optional never equals a number, so this waits through loading and through the old
    // stock until the lower one appears: 40 before the sale means 39 here. The outlet is compared
    // too, because a stock from elsewhere would prove nothing.
    EXPECT_TRUE(waitUntil(QStringLiteral("one %1 fewer at %2").arg(sku, active),
        [&](const Snapshot &shown) {
            return shown.text(QStringLiteral("outletDropDown")) == active
                && onlyStockOf(shown, sku) == before - 1;
        }))
        << "after " << number.toStdString() << ": "
        << listRows(latest(), QStringLiteral("stockList")).join(", ").toStdString();
    step(QStringLiteral("after-the-sale"));
}

TEST_F(BackOfficeScreens, TransactionsFindReprintAndCancelTheSaleWithTheKeyboardAlone)
{
    const QString sku = QStringLiteral("KPS-001");
    ASSERT_NO_FATAL_FAILURE(openSignedIn());
    expectCursorInScanner(QStringLiteral("after the outlet choice"));
    type(sku);
    key(QStringLiteral("Return"));
    expectTotals(
        QStringLiteral("one %1 in the cart").arg(sku), expectedTotals(demo(), { { sku, 1 } }));
    QString number;
    ASSERT_NO_FATAL_FAILURE(payExactCashWithKeyboard(&number));

    ASSERT_NO_FATAL_FAILURE(openFromPos(QStringLiteral("transactionsButton"), "transactionsPage"));
    // Waits for any row before searching; the list may already hold sales other than this one.
    ASSERT_TRUE(waitUntil(QStringLiteral("today's orders"), [&](const Snapshot &shown) {
        return listRowCount(shown, QStringLiteral("transactionList")) > 0;
    }));
    step(QStringLiteral("transactions"));

    // Other journeys sell today too: the number finds this one.
    ASSERT_TRUE(tabTo(QStringLiteral("orderNumberSearch"), 30))
        << "Tab does not reach the order-number search";
    type(number);
    key(QStringLiteral("Return"));
    // Kept in a variable because it is used twice: after the search, and again once the date range
    // has changed, to show that the number still filters the list.
    const auto onlyTheSale = [&](const Snapshot &shown) {
        return listRowCount(shown, QStringLiteral("transactionList")) == 1
            && orderRow(shown, number).has_value();
    };
    ASSERT_TRUE(waitUntil(QStringLiteral("only %1").arg(number), onlyTheSale))
        << listRows(latest(), QStringLiteral("transactionList"))
               .join(QStringLiteral(", "))
               .toStdString();
    // The last column holds the status. This cash sale reads "Belum lunas" in the list and
    // "pending" in the detail opened below.
    EXPECT_EQ(orderRow(latest(), number)->back(), "Belum lunas");
    step(QStringLiteral("found"));

    // From yesterday, by the calendar and the keyboard.
    ASSERT_TRUE(tabTo(QStringLiteral("startDateButton")))
        << "Tab does not reach the first calendar";
    key(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil(
        QStringLiteral("the date picker"),
        [](const Snapshot &shown) { return hasDialog(shown, "datePickerDialog"); }, kQuickMs));
    step(QStringLiteral("date-picker"));
    // The picker opens on today, so Left moves one day back and Enter accepts it.
    key(QStringLiteral("Left Return"));
    // The field shows day and month without leading zeros, such as 5-3-2024, so the expected text
    // needs the same format to match.
    const QString yesterday = QDate::currentDate().addDays(-1).toString(QStringLiteral("d-M-yyyy"));
    EXPECT_TRUE(waitUntil(QStringLiteral("the range from %1 with %2").arg(yesterday, number),
        [&](const Snapshot &shown) {
            return !hasDialog(shown, "datePickerDialog")
                && shown.text(QStringLiteral("startDateField")) == yesterday && onlyTheSale(shown);
        }))
        << latest().text(QStringLiteral("startDateField")).toStdString();
    step(QStringLiteral("from-yesterday"));

    // Its row opens the order.
    ASSERT_TRUE(tabTo(QStringLiteral("transactionList"))) << "Tab does not reach the list";
    key(QStringLiteral("Return"));
    ASSERT_TRUE(
        waitUntil(QStringLiteral("the order detail of %1").arg(number), [&](const Snapshot &shown) {
            return hasDialog(shown, "orderDetail")
                && shown.text(QStringLiteral("orderNumber")) == number
                && shown.text(QStringLiteral("status")) == QLatin1String("pending");
        }));
    // The total and the payment channel are both read from this one snapshot, so they describe the
    // same state of the dialog.
    const Snapshot detail = settle();
    step(QStringLiteral("order-detail"));
    EXPECT_EQ(
        detail.text(QStringLiteral("total")), rupiah(expectedTotals(demo(), { { sku, 1 } }).total));
    EXPECT_EQ(detail.text(QStringLiteral("paymentChannel")), "Cash");

    // "Print Nota": the receipt once more, to the till's file printer.
    ASSERT_TRUE(tabTo(QStringLiteral("printReceiptButton"))) << "Tab does not reach \"Print Nota\"";
    key(QStringLiteral("Return"));
    // Printing changes files and not the screen, so the condition ignores the snapshot and looks
    // at the printed receipts. Only after it holds may the first receipt be read below.
    ASSERT_TRUE(waitUntil(QStringLiteral("the receipt printed again"),
        [&](const Snapshot &) { return printedReceipts().size() == 1; }));
    // The receipt is printer data, so it is turned into preview text before the order number can
    // be looked for.
    const QString paper = previewText(previewLines(printedReceipts().front()));
    EXPECT_TRUE(paper.contains(number)) << paper.toStdString();
    step(QStringLiteral("reprinted"));

    // "Batalkan", then "Ya" in the question.
    ASSERT_TRUE(tabTo(QStringLiteral("cancelOrderButton"))) << "Tab does not reach \"Batalkan\"";
    key(QStringLiteral("Return"));
    // The title is checked as well as the dialog, because alertDialog alone does not tell which
    // question is being asked.
    ASSERT_TRUE(waitUntil(
        QStringLiteral("the question before the cancel"),
        [](const Snapshot &shown) {
            return hasDialog(shown, "alertDialog")
                && shown.withText(QStringLiteral("Konfirmasi pembatalan"));
        },
        kQuickMs));
    step(QStringLiteral("cancel-question"));
    // Button 1 is "Ya" and button 0 is "Cancel"; the test with the mouse presses both.
    ASSERT_TRUE(tabTo(QStringLiteral("alertButton1"), 4)) << "Tab does not reach \"Ya\"";
    key(QStringLiteral("Return"));
    // Waits for the question to close, the status to change and the button to read "Sudah
    // dibatalkan", so a detail that is only partly updated does not pass.
    ASSERT_TRUE(waitUntil(QStringLiteral("the order cancelled"), [](const Snapshot &shown) {
        return !hasDialog(shown, "alertDialog")
            && shown.text(QStringLiteral("status")) == QLatin1String("cancel")
            && shown.text(QStringLiteral("cancelOrderButton")) == QLatin1String("Sudah dibatalkan");
    }));
    step(QStringLiteral("cancelled"));
    QString error;
    // The screen alone could show a cancel that was never stored, so the status is also read from
    // the back office.
    const auto stored = itemsWhere(backOfficeInfo(), QStringLiteral("Orders"), "order_number",
        number, QStringLiteral("status"), &error);
    ASSERT_TRUE(stored.has_value()) << error.toStdString();
    ASSERT_EQ(stored->size(), 1);
    EXPECT_EQ(jsonText(&stored->front()["status"]), "cancel");

    // The question was a window of its own: nobody hands the keyboard back.
    if (latest().focus().isEmpty())
        ASSERT_NO_FATAL_FAILURE(focusMainWindow());
    // Closes the order detail. The key only gets there if the main window has the focus, hence the
    // check before it.
    key(QStringLiteral("Escape"));
    // The list behind the dialog must show the new status too. The row is tested before its last
    // column is read, since it can be missing while the list reloads.
    EXPECT_TRUE(waitUntil(QStringLiteral("the row of %1 cancelled").arg(number),
        [&](const Snapshot &shown) {
            const auto row = orderRow(shown, number);
            return shown.dialogs().isEmpty() && row && row->back() == QLatin1String("Dibatalkan");
        }))
        << listRows(latest(), QStringLiteral("transactionList"))
               .join(QStringLiteral(", "))
               .toStdString();
    step(QStringLiteral("row-cancelled"));
}

// Follows the same sale from payment to cancel with clicks, and adds the receipt preview and the
// answer that keeps the order. Only the SKU and the order number are typed.
TEST_F(BackOfficeScreens, OrderOpenedAndCancelledWithTheMouse)
{
    const QString sku = QStringLiteral("MIE-001");
    ASSERT_NO_FATAL_FAILURE(openSignedIn());
    expectCursorInScanner(QStringLiteral("after the outlet choice"));
    type(sku);
    key(QStringLiteral("Return"));
    expectTotals(
        QStringLiteral("one %1 in the cart").arg(sku), expectedTotals(demo(), { { sku, 1 } }));
    ASSERT_TRUE(clickOn(QStringLiteral("payButton")));
    ASSERT_TRUE(waitUntil(
        QStringLiteral("the payment dialog"),
        [](const Snapshot &shown) { return hasDialog(shown, "paymentDialog"); }, kQuickMs));
    ASSERT_TRUE(clickOn(QStringLiteral("payNowButton")));
    // The dialog alone is not enough: the order number must already contain "/TRX-", or an
    // unfinished text would be used for the search later.
    ASSERT_TRUE(waitUntil(QStringLiteral("the checkout success dialog"), [](const Snapshot &shown) {
        return hasDialog(shown, "checkoutSuccess")
            && shown.text(QStringLiteral("value_order_number")).contains(QLatin1String("/TRX-"));
    }));
    // Must be read now, because the next click closes the dialog that shows it.
    const QString number = latest().text(QStringLiteral("value_order_number"));
    ASSERT_TRUE(clickOn(QStringLiteral("backToPosButton")));
    ASSERT_TRUE(waitUntil(
        QStringLiteral("back on the POS screen"),
        [](const Snapshot &shown) { return shown.dialogs().isEmpty(); }, kQuickMs));

    ASSERT_TRUE(clickOn(QStringLiteral("transactionsButton")));
    ASSERT_TRUE(waitUntil(
        QStringLiteral("the transactions"),
        [](const Snapshot &shown) { return shown.page() == QLatin1String("transactionsPage"); },
        kQuickMs));
    ASSERT_TRUE(clickOn(QStringLiteral("orderNumberSearch")));
    type(number);
    key(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil(QStringLiteral("only %1").arg(number), [&](const Snapshot &shown) {
        return listRowCount(shown, QStringLiteral("transactionList")) == 1
            && orderRow(shown, number).has_value();
    }));
    // A list row is not clicked by a name of its own here, so its position is taken from the
    // list's raw data. The variable must outlive row, which is only a reference into that data.
    const auto list = latest().widget(QStringLiteral("transactionList"));
    ASSERT_TRUE(list.has_value());
    const Json &row = list->raw["rows"][0];
    // The four numbers are x, y, width and height, relative to the window. The window's corner is
    // therefore added for the click: with the window at (100, 50), the rectangle 20, 200, 600, 40
    // has its centre at (319, 219) and is clicked at (419, 269).
    const QRect rowRect(row["rect"][0].get<int>(), row["rect"][1].get<int>(),
        row["rect"][2].get<int>(), row["rect"][3].get<int>());
    clickAt(latest().window().topLeft() + rowRect.center());
    ASSERT_TRUE(
        waitUntil(QStringLiteral("the order detail of %1").arg(number), [&](const Snapshot &shown) {
            return hasDialog(shown, "orderDetail")
                && shown.text(QStringLiteral("orderNumber")) == number;
        }));
    step(QStringLiteral("order-detail"));

    ASSERT_TRUE(clickOn(QStringLiteral("previewReceiptButton")));
    ASSERT_TRUE(waitUntil(
        QStringLiteral("the receipt on screen"),
        [](const Snapshot &shown) { return hasDialog(shown, "receiptPreviewDialog"); }, kQuickMs));
    step(QStringLiteral("receipt-preview"));
    ASSERT_TRUE(clickOn(QStringLiteral("closeReceiptPreviewButton")));
    // Closing the preview must leave the order detail open beneath it, since the cancel button
    // clicked next belongs to that dialog.
    ASSERT_TRUE(waitUntil(
        QStringLiteral("the order detail again"),
        [](const Snapshot &shown) {
            return !hasDialog(shown, "receiptPreviewDialog") && hasDialog(shown, "orderDetail");
        },
        kQuickMs));

    // "Cancel" in the question changes nothing; "Ya" cancels.
    ASSERT_TRUE(clickOn(QStringLiteral("cancelOrderButton")));
    ASSERT_TRUE(waitUntil(
        QStringLiteral("the question before the cancel"),
        [](const Snapshot &shown) { return hasDialog(shown, "alertDialog"); }, kQuickMs));
    // Button 0 declines. The order has to stay as it was, which is checked once the question is
    // gone.
    ASSERT_TRUE(clickOn(QStringLiteral("alertButton0")));
    ASSERT_TRUE(waitUntil(
        QStringLiteral("the question answered Cancel"),
        [](const Snapshot &shown) { return !hasDialog(shown, "alertDialog"); }, kQuickMs));
    EXPECT_EQ(settle().text(QStringLiteral("status")), "pending");
    ASSERT_TRUE(clickOn(QStringLiteral("cancelOrderButton")));
    ASSERT_TRUE(waitUntil(
        QStringLiteral("the question again"),
        [](const Snapshot &shown) { return hasDialog(shown, "alertDialog"); }, kQuickMs));
    ASSERT_TRUE(clickOn(QStringLiteral("alertButton1")));
    // Requires the message together with the status, so the cancel must be both shown in the
    // detail and reported to the cashier.
    ASSERT_TRUE(waitUntil(QStringLiteral("the order cancelled"), [](const Snapshot &shown) {
        return shown.text(QStringLiteral("status")) == QLatin1String("cancel")
            && shown.snackBars().contains(QStringLiteral("Order dibatalkan"));
    }));
    step(QStringLiteral("cancelled"));

    // A click outside closes it; the row reads the new status.
    clickAt(latest().window().bottomLeft() + QPoint(30, -30));
    // The click lands 30 pixels in from the window's lower left corner, clear of the dialog. The
    // row is then awaited rather than read at once, since closing the dialog and updating the list
    // need not happen in the same snapshot.
    EXPECT_TRUE(waitUntil(
        QStringLiteral("the row of %1 cancelled").arg(number), [&](const Snapshot &shown) {
            const auto found = orderRow(shown, number);
            return shown.dialogs().isEmpty() && found
                && found->back() == QLatin1String("Dibatalkan");
        }));
    step(QStringLiteral("row-cancelled"));
}

} // namespace
