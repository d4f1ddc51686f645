// The order detail dialog against the real local back office, on orders sold
// through the till's checkout: the facts and lines of an order with and
// without variants, a reprint to the file printer, and a cancel from the
// Transactions screen that gives the stock back exactly once.
#include "app_state.h"
#include "auth/custom_auth/auth_util.h"
#include "backend/api_requests/api_calls.h"
#include "ff/core/ff_util.h"
#include "ff/widgets/ff_dialog.h"
#include "ff/widgets/ff_widgets.h"
#include "modal_dialog/modal_order_detail/modal_order_detail_widget.h"
#include "pages/transactions/order_list_model.h"
#include "pages/transactions/order_list_view.h"
#include "pages/transactions/transactions_widget.h"
#include "printing/connection/file_printer_connection.h"
#include "printing/escpos/escpos_preview.h"
#include "printing/printer_hub.h"
#include "printing/receipt/receipt_layout.h"
#include "support/backoffice_info.h"
#include "support/signed_in_suite.h"
#include "support/test_support.h"
#include "till/checkout.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

using namespace test_support;
using namespace DirectusDevGroup;

namespace {

// A sale goes through the till's own checkout, the dialog opens on the order it stored, and stock
// is compared with a reading taken before the sale. The back office is shared by the suite, so
// stock is checked as a difference from that reading and not as a fixed figure. The tests also
// sell different SKUs, which keeps their stock apart.
class OrderDetailBackOffice : public SignedInBackOfficeTest {
protected:
    // Static because GoogleTest builds a new fixture object for each test, while one admin sign-in
    // serves the whole suite.
    static inline QString adminToken;

    static void SetUpTestSuite()
    {
        // The admin signs in with info, which belongs to the base suite, so the base setup has to
        // run first.
        SignedInBackOfficeTest::SetUpTestSuite();
        adminToken = signInAdmin(info);
    }

    void SetUp() override
    {
        SignedInBackOfficeTest::SetUp();
        // A failed ASSERT inside the base SetUp returns from that function only. Without this
        // check the setup would go on to dereference a token that may not be there.
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(adminToken.isEmpty()) << "the admin could not sign in";
        token = *currentAuthenticationToken();
        // Names, prices and variants are taken from the back office, so expected texts can be
        // computed from the same items that are sold.
        for (const Json &row : dataRows(run(getItemsCall.call(token))))
            catalogue << ItemsStruct::fromMap(row);
        window.resize(1280, 800);
        window.show();
        // Qt gives keyboard focus only to a widget in the active window, and the cancel test
        // closes the dialog with a key press on the focused widget. The result of the wait is not
        // asserted: where activation does not happen, it costs at most a second.
        window.activateWindow();
        spinUntil([&] { return window.isActiveWindow(); }, 1000);
    }

    void TearDown() override
    {
        // A test that stopped at a failed ASSERT can leave its dialog open. It is closed here, and
        // waited for, while window still exists: window is a member and is destroyed after
        // TearDown.
        deliver([&] {
            if (FFModalBarrier *open = openDialog(&window))
                open->close();
        });
        spinUntil([&] { return !openDialog(&window); }, 2000);
    }

    // Both the sales and the stock readings use this one outlet, so a sale of 3 shows as exactly 3
    // less in stock().
    static QString outlet() { return jsonText(&info["outlet_ids"][0]); }

    ItemsStruct item(const QString &sku) const
    {
        const auto found = std::find_if(catalogue.begin(), catalogue.end(),
            [&](const ItemsStruct &i) { return i.sku() == sku; });
        // ASSERT cannot be used in a function that returns a value. An unknown SKU is therefore
        // recorded as a failure and an empty item is returned, so the end iterator is not
        // dereferenced.
        EXPECT_NE(found, catalogue.end()) << sku.toStdString();
        return found == catalogue.end() ? ItemsStruct() : *found;
    }

    // The stock of an item at the demo outlet, read as the admin.
    qint64 stock(const QString &sku) const
    {
        // The filter names one item at one outlet and leaves out deleted rows, so a single row is
        // expected. The ids are percent-encoded to keep their characters from being read as part
        // of the query.
        const QString query = "/items/Stocks?fields=stock&filter[outlet][_eq]="
            + encodeUriComponent(outlet()) + "&filter[items][_eq]="
            + encodeUriComponent(item(sku).id()) + "&filter[deleted][_eq]=false";
        const auto reply = run(
            ApiManager::instance().makeApiCall(infoText(info, "base_url") + query, "AdminStock",
                ApiCallType::GET, { { "Authorization", "Bearer " + adminToken } }, {}));
        const QList<Json> rows = dataRows(reply);
        // Anything but exactly one row with a whole number gives -1, so a refused reading or a
        // duplicate row cannot be taken for a real stock of 0.
        return rows.size() == 1 && rows[0]["stock"].is_number_integer()
            ? rows[0]["stock"].get<qint64>()
            : -1;
    }

    // A sale of these lines paid in cash with 5000 change, through the till's checkout.
    CheckoutResult sell(const QList<std::pair<QString, qint64>> &skus)
    {
        QList<CartItemsStruct> lines;
        for (const auto &[sku, qty] : skus) {
            // The tests compute expected prices and variants with the same newCartLine(item, 0)
            // call, so both sides start from the same variant.
            CartItemsStruct line = newCartLine(item(sku), 0);
            line.setQty(qty);
            lines << line;
        }
        // The quantity was set after the line was made, so the lines are recalculated before their
        // subtotal is summed.
        lines = recalculateCart(lines);
        OrderDocumentInputs in;
        in.companyCode = QStringLiteral("DEMO");
        in.companyId = infoText(info, "company_id");
        in.userId = infoText(info, "cashier_user");
        in.outletActive = outlet();
        // No discount, tax or service charge is added, so the three amounts are equal. Two items
        // at 15000 give 30000 for each, a payment of 35000 and a change of 5000.
        in.cartSubtotal = in.cartFinalSubtotal = in.cartTotal = recalculateSubtotal(lines);
        in.cartPaymentAmount = in.cartTotal + 5000;
        in.cartChange = 5000;
        in.paymentChannel = QStringLiteral("Cash");
        in.paymentNote = QStringLiteral("uang pas kurang");
        // The checkout works on a state of its own, apart from the FFAppState::instance() that the
        // tests set the printer and the outlet filter on.
        FFAppState state;
        return run(checkout(
            state, { in, generateOrderItems(in.outletActive, in.companyId, lines) }, token));
    }

    // Returns once the order's answer is in, or null if the dialog closed meanwhile. Callers
    // therefore assert the pointer before they use it.
    QPointer<ModalOrderDetailWidget> openDetail(const QString &id)
    {
        showOrderDetail(&window, id);
        QPointer<ModalOrderDetailWidget> shown;
        EXPECT_TRUE(spinUntil(
            [&] { return (shown = window.findChild<ModalOrderDetailWidget *>()) != nullptr; }));
        // The wait also ends when the dialog disappears. Otherwise a load that closes it would use
        // up the full 10 seconds.
        EXPECT_TRUE(spinUntil(
            [&] { return !shown || shown->model().orderDetailResponse.has_value(); }, 10000));
        return shown;
    }

    static QString text(QWidget *in, const QString &name)
    {
        auto *label = in ? in->findChild<QLabel *>(name) : nullptr;
        return label ? label->text() : QStringLiteral("<none>");
    }

    // Each item line as "product | subtotal | variant | price x qty".
    static QStringList lines(QWidget *in)
    {
        // Lines are looked up as orderLine0, orderLine1 and so on until a name is missing, so the
        // numbering has to be without gaps.
        QStringList shown;
        for (int n = 0;; ++n) {
            QWidget *line = in->findChild<QWidget *>(QStringLiteral("orderLine%1").arg(n));
            if (!line)
                break;
            shown << QStringList { text(line, "lineProduct"), text(line, "lineSubtotal"),
                text(line, "lineVariant"), text(line, "linePrice") }
                         .join(" | ");
        }
        // Sorted so that the comparison does not depend on the order in which the back office
        // returns the lines.
        shown.sort();
        return shown;
    }

    // A missing bar and a hidden one both read as empty text, so "" means that no message is on
    // screen.
    QString shownMessage() const
    {
        auto *bar = window.findChild<QLabel *>(QStringLiteral("snackBar"));
        return bar && bar->isVisible() ? bar->text() : QString();
    }

    QString token;
    QList<ItemsStruct> catalogue;
    QWidget window;
};

TEST_F(OrderDetailBackOffice, AnOrderWithAndWithoutVariants)
{
    const CheckoutResult sale = sell({ { "KPS-001", 2 }, { "AIR-001", 1 } });
    // The order id and number are read from the result below, so an unpaid sale has to stop the
    // test here.
    ASSERT_TRUE(sale.paid);
    auto shown = openDetail(*sale.orderId);
    ASSERT_TRUE(shown);
    EXPECT_EQ(text(shown, "orderNumber"), sale.orderNumber);
    EXPECT_EQ(text(shown, "outletName"), "Outlet Pusat");
    EXPECT_EQ(text(shown, "cashierName"), "Kasir");
    EXPECT_EQ(text(shown, "status"), "pending");
    const CartItemsStruct coffee = newCartLine(item("KPS-001"), 0);
    const CartItemsStruct water = newCartLine(item("AIR-001"), 0);
    const qint64 total = coffee.price() * 2 + water.price();
    EXPECT_EQ(text(shown, "total"), formatNumber(total, QStringLiteral("Rp")));
    // The cash collected is shown as plain digits, unlike the other amounts: with a total of 30000
    // this label reads 35000 while the total reads Rp30.000.
    EXPECT_EQ(text(shown, "cashCollected"), QString::number(total + 5000));
    EXPECT_EQ(text(shown, "change"), "Rp5.000");
    EXPECT_EQ(text(shown, "paymentChannel"), "Cash");
    EXPECT_EQ(text(shown, "paymentNote"), "uang pas kurang");
    // The variant's name under the coffee, an empty line under the water.
    ASSERT_FALSE(coffee.variant().name().isEmpty());
    const auto rp = [](qint64 amount) { return formatNumber(amount, QStringLiteral("Rp")); };
    // The water comes first because lines() sorts, although the coffee was sold first. Its empty
    // variant leaves two spaces between the bars.
    EXPECT_EQ(lines(shown),
        QStringList(
            { "Air Mineral 600ml | " + rp(water.price()) + " |  | " + rp(water.price()) + " x 1",
                "Kopi Susu | " + rp(coffee.price() * 2) + " | " + coffee.variant().name() + " | "
                    + rp(coffee.price()) + " x 2" }));
}

TEST_F(OrderDetailBackOffice, PrintNotaReprintsTheReceiptToTheFilePrinter)
{
    QTemporaryDir receipts;
    std::vector<std::unique_ptr<PrinterConnection>> connections;
    connections.push_back(
        std::make_unique<FilePrinterConnection>(receipts.filePath("nota").toStdString()));
    // The hub is shared by the whole process. For this test it holds only a printer that writes
    // into the temporary folder, so the default hub and the chosen printer are put back at the
    // end.
    replacePrinterHub(std::make_unique<PrinterHub>(std::move(connections)));
    const QString keptPrinter = FFAppState::instance().printerSetName();
    FFAppState::instance().setPrinterSetName(QStringLiteral("Printer file"));

    const CheckoutResult sale = sell({ { "EST-003", 1 }, { "RTB-001", 2 } });
    ASSERT_TRUE(sale.paid);
    auto shown = openDetail(*sale.orderId);
    ASSERT_TRUE(shown);
    // The raw answer is copied because buildReceipt works on JSON. The expected bytes then come
    // from the same order the dialog printed.
    const std::optional<Json> order = shown->model().loadedOrder();
    ASSERT_TRUE(order);
    click(shown->findChild<FFButtonWidget *>("printReceiptButton"));
    QDir folder(receipts.filePath("nota"));
    ASSERT_TRUE(spinUntil([&] { return folder.entryList(QDir::Files).size() == 1; }, 10000));
    // The file can appear before the print action has ended, so the test also waits for the button
    // to be idle.
    EXPECT_TRUE(spinUntil(
        [&] { return !shown->findChild<FFButtonWidget *>("printReceiptButton")->isBusy(); }));
    QFile file(folder.filePath(folder.entryList(QDir::Files).first()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray printed = file.readAll();
    // Equal bytes show that the dialog sent the receipt unchanged. The text checks below then look
    // at what that receipt says, which this comparison alone would not catch.
    EXPECT_EQ(printed, buildReceipt(&*order).bytes);
    const QStringList paper = previewText(previewLines(printed)).split(QLatin1Char('\n'));
    // Only the outer padding is trimmed, so centred lines match while the spaces between a
    // quantity and its amount still count, as in 15000 x 2 and 30000.
    const auto has = [&](const QString &line) {
        return std::any_of(
            paper.begin(), paper.end(), [&](const QString &p) { return p.trimmed() == line; });
    };
    for (const QString &line : { QStringLiteral("Toko Demo Zentil"), sale.orderNumber,
             QStringLiteral("Es Teh"), item("EST-003").variant().name(),
             QStringLiteral("Roti Bakar"), QStringLiteral("15000 x 2            30000") })
        EXPECT_TRUE(has(line)) << line.toStdString() << " not on\n"
                               << paper.join('\n').toStdString();
    EXPECT_EQ(shownMessage(), "");

    FFAppState::instance().setPrinterSetName(keptPrinter);
    replacePrinterHub(std::make_unique<PrinterHub>(defaultPrinterConnections(QString())));
}

TEST_F(OrderDetailBackOffice, ACancelFromTransactionsGivesTheStockBackOnce)
{
    const qint64 teaBefore = stock("EST-002");
    const qint64 bottleBefore = stock("TBT-001");
    // stock() gives -1 for a failed reading, and the differences below would mean nothing if they
    // started from that.
    ASSERT_GE(teaBefore, 0);
    const CheckoutResult sale = sell({ { "EST-002", 3 }, { "TBT-001", 2 } });
    ASSERT_TRUE(sale.paid);
    EXPECT_EQ(stock("EST-002"), teaBefore - 3);
    EXPECT_EQ(stock("TBT-001"), bottleBefore - 2);

    // The outlet filter is application-wide state, and one left set could hide the new order from
    // the list.
    FFAppState::instance().setFilterOutlet({});
    // The page is a child of window but is owned by the pointer. Deleting a child widget takes it
    // off its parent's list, so window does not delete it again.
    auto page = std::make_unique<TransactionsWidget>(&window);
    page->resize(window.size());
    page->show();
    auto *search = page->findChild<QLineEdit *>("orderNumberSearch");
    click(search);
    typeText(search, sale.orderNumber);
    pressKey(search, Qt::Key_Return);
    // The status cell of the one row the search leaves.
    const auto rowLabel = [&] {
        // Any other row count gives an empty text, so the waits below cannot succeed on another
        // order's row before the search has taken effect.
        return page->shownRowCount() == 1
            ? page->rows()->index(0).data(OrderListModel::cellRole(3)).toString()
            : QString();
    };
    ASSERT_TRUE(spinUntil([&] { return rowLabel() == "Belum lunas"; }, 10000))
        << rowLabel().toStdString();

    // The row opens the order; "Batalkan", then "Ya".
    click(page->orderList()->viewport(),
        page->orderList()->visualRect(page->rows()->index(0)).center());
    QPointer<ModalOrderDetailWidget> shown;
    ASSERT_TRUE(spinUntil(
        [&] { return (shown = window.findChild<ModalOrderDetailWidget *>()) != nullptr; }));
    // The dialog shows the previously opened order until its own answer comes, so its presence
    // alone does not prove that the right order is loaded.
    ASSERT_TRUE(spinUntil([&] { return text(shown, "orderNumber") == sale.orderNumber; }, 10000));
    auto *cancel = shown->findChild<FFButtonWidget *>("cancelOrderButton");
    ASSERT_TRUE(spinUntil([&] { return cancel->isEnabled(); }));
    click(cancel);
    QWidget *alert = nullptr;
    ASSERT_TRUE(
        spinUntil([&] { return (alert = window.findChild<QWidget *>("alertDialog")) != nullptr; }));
    EXPECT_EQ(text(alert, "alertContent"), "Yakin membatalkan transaksi order?");
    click(alert->findChild<QWidget *>("alertButton1"));
    ASSERT_TRUE(spinUntil([&] { return text(shown, "status") == "cancel"; }, 10000));
    EXPECT_TRUE(spinUntil([&] { return !cancel->isBusy(); }));
    EXPECT_EQ(shownMessage(), "Order dibatalkan");
    EXPECT_EQ(cancel->text(), "Sudah dibatalkan");
    EXPECT_FALSE(cancel->isEnabled());
    // The stock is back when the cancel's answer is.
    EXPECT_EQ(stock("EST-002"), teaBefore);
    EXPECT_EQ(stock("TBT-001"), bottleBefore);

    // The till refuses a second cancel: no question, nothing sent.
    run(shown->model().cancelOrder(QPointer<FFDialogContent>(shown.data())));
    // run() has returned by now, so a question would already have been on screen if the model had
    // asked one.
    EXPECT_EQ(window.findChild<QWidget *>("alertDialog"), nullptr);

    // Closed, the row reads the new status.
    pressKeyOnFocus(Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return !openDialog(&window); }));
    EXPECT_TRUE(spinUntil([&] { return rowLabel() == "Dibatalkan"; }, 10000))
        << rowLabel().toStdString();

    // The admin cancelling it again gives nothing back a second time.
    const auto again = run(ApiManager::instance().makeApiCall(
        infoText(info, "base_url") + "/items/Orders/" + encodeUriComponent(*sale.orderId),
        "AdminCancel", ApiCallType::PATCH, { { "Authorization", "Bearer " + adminToken } }, {},
        compactJsonBody(Json { { "status", "cancel" } }), BodyType::JSON));
    // The back office accepts this repeated status change, so a second return of stock has to be
    // prevented by its stock handling and not by a refusal.
    EXPECT_TRUE(again.succeeded()) << again.statusCode;
    // With 10 in stock before the sale, the sale leaves 7 and the first cancel brings back 10. A
    // second return would show 13.
    EXPECT_EQ(stock("EST-002"), teaBefore);
    EXPECT_EQ(stock("TBT-001"), bottleBefore);
    page.reset();
}

TEST_F(OrderDetailBackOffice, AnOrderWhoseStockWasNeverTakenGetsNothingBack)
{
    // An order stored without the stock flow (a checkout that stopped there).
    const qint64 before = stock("MIE-001");
    Json order { { "order_number", "NOSTOCK-1" }, { "outlet", outlet().toStdString() },
        { "status", "pending" } };
    const auto made = run(createOrderJsonCall.call(order, token));
    ASSERT_TRUE(made.succeeded());
    const std::optional<Json> madeId = made.get("$.data.id");
    ASSERT_TRUE(madeId);
    const QString id = jsonText(&*madeId);
    // Four units make a wrong return visible, as the stock would then read before + 4.
    const Json line { { "product", toUtf8(item("MIE-001").product().id()) },
        { "outlet", outlet().toStdString() }, { "qty", 4 } };
    ASSERT_TRUE(run(updateFillOrderItemsCall.call(id, { line }, token)).succeeded());
    // The cancel itself must succeed. Only the return of stock is left out, since none was taken
    // for this order.
    EXPECT_TRUE(run(cancelOrderCall.call(id, token)).succeeded());
    EXPECT_EQ(stock("MIE-001"), before);
}

TEST_F(OrderDetailBackOffice, ACancelFromSomeoneWhoMayNotGivesNothingBack)
{
    const qint64 before = stock("ESJ-001");
    const CheckoutResult sale = sell({ { "ESJ-001", 2 } });
    ASSERT_TRUE(sale.paid);
    // Without a sign-in the back office refuses the cancel, and its stock hook with it.
    const auto refused = run(cancelOrderCall.call(*sale.orderId, QString()));
    EXPECT_EQ(refused.statusCode, 403);
    // The sale's two units are still gone: a refused cancel must not return stock on its way to
    // the refusal.
    EXPECT_EQ(stock("ESJ-001"), before - 2);
    // The order is read back with the cashier's token, to see that the stored status did not
    // change either.
    const auto order = run(
        getOrderDetailCall.call(*sale.orderId, QString::fromLatin1(kOrderDetailFields), token));
    EXPECT_EQ(order.get("$.data.status"), Json("pending"));
    // The cashier's cancel still gives it back.
    EXPECT_TRUE(run(cancelOrderCall.call(*sale.orderId, token)).succeeded());
    // The return still works after the refusal, so the refused attempt did not use up the one
    // return the order is entitled to.
    EXPECT_EQ(stock("ESJ-001"), before);
}

} // namespace
