// The order detail dialog against a loopback server: the facts and their
// money forms, the item lines, the order shown until the answer, a failed or
// unreadable answer, the receipt printed once for two quick presses, and the
// cancel with its confirmation.
#include "app_state.h"
#include "backend/api_requests/api_manager.h"
#include "backend/api_requests/backoffice_settings.h"
#include "ff/widgets/ff_dialog.h"
#include "ff/widgets/ff_theme.h"
#include "ff/widgets/ff_widgets.h"
#include "modal_dialog/modal_order_detail/modal_order_detail_model.h"
#include "modal_dialog/modal_order_detail/modal_order_detail_widget.h"
#include "printing/printer_hub.h"
#include "printing/receipt/receipt_layout.h"
#include "support/loopback_http_server.h"
#include "support/receipt_orders.h"
#include "support/test_support.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <semaphore>

using namespace test_support;

namespace {

// Serialises a JSON value for the loopback server's reply. The length is passed explicitly, and
// QByteArray copies the bytes, so the local string may go out of scope.
QByteArray bodyOf(const Json &json)
{
    const std::string text = json.dump();
    return QByteArray(text.data(), qsizetype(text.size()));
}

// The sample order with the amounts the money forms are checked on.
Json sampleOrder(const char *number = "ORD-20240501-0007")
{
    // The number tells orders apart in a test: the one seeded as already shown, the one answered,
    // and one that must not appear.
    Json order = receipt_orders::order();
    order["order_number"] = number;
    // These amounts are there for their formatting and are not meant to add up: 20000 is less than
    // the sample's total of 47730, and yet there is change.
    order["cash_collected"] = 20000;
    order["change"] = 5000;
    order["status"] = "pending";
    return order;
}

QString factValue(const OrderDetailStruct &order, const QString &name)
{
    for (const QList<OrderDetailFact> &group : orderDetailFacts(order)) {
        for (const OrderDetailFact &fact : group) {
            if (fact.name == name)
                return fact.value;
        }
    }
    return QStringLiteral("<none>");
}

TEST(OrderDetailFacts, LabelsValuesAndMoneyForms)
{
    const OrderDetailStruct order = OrderDetailStruct::fromMap(sampleOrder());
    const QList<QList<OrderDetailFact>> groups = orderDetailFacts(order);
    // An ASSERT, because the checks below index groups 0 to 2.
    ASSERT_EQ(groups.size(), 3);
    QList<QStringList> labels;
    for (const QList<OrderDetailFact> &group : groups) {
        labels.append(QStringList {});
        for (const OrderDetailFact &fact : group)
            labels.last() << fact.label;
    }
    EXPECT_EQ(
        labels[0], QStringList({ "Tanggal transaksi", "Pelanggan", "Outlet", "Kasir", "Status" }));
    EXPECT_EQ(labels[1], QStringList({ "Subtotal", "Diskon", "Service charge", "Pajak", "Total" }));
    EXPECT_EQ(labels[2],
        QStringList(
            { "Metode pembayaran", "Total pembayaran", "Kembalian", "Catatan pembayaran" }));

    // The amounts cover the different forms: 43000 becomes Rp43.000 with a dot for the thousands,
    // zero stays visible as Rp0, and the cash collected keeps its bare digits.
    const QList<std::pair<const char *, const char *>> values {
        { "orderTime", "01 Mei 2024 14:05" }, { "customerName", "Budi Santoso" },
        { "outletName", "Kemang" }, { "cashierName", "Sari" },
        { "status", "pending" }, // the word itself, not the list's label
        { "subtotal", "Rp43.000" }, { "discountAmount", "Rp2.000" }, { "serviceCharge", "Rp0" },
        { "tax", "Rp4.730" }, { "total", "Rp47.730" }, { "paymentChannel", "QRIS" },
        { "cashCollected", "20000" }, // plain: neither "Rp" nor grouping
        { "change", "Rp5.000" }, { "paymentNote", "" }, // null in the answer
    };
    // The fact's name is added to the message, since the failing line is the same for the whole
    // table.
    for (const auto &[name, value] : values)
        EXPECT_EQ(factValue(order, name), value) << name;
}

TEST(OrderDetailFacts, AbsentMembersReadAsZeroAndEmpty)
{
    // Only the id is present. Missing text reads as empty and missing money as zero, each in its
    // usual form: Rp0 for the total but a bare 0 for the cash collected.
    const OrderDetailStruct order = OrderDetailStruct::fromMap(Json { { "id", "o1" } });
    EXPECT_EQ(factValue(order, "outletName"), "");
    EXPECT_EQ(factValue(order, "cashierName"), "");
    EXPECT_EQ(factValue(order, "total"), "Rp0");
    EXPECT_EQ(factValue(order, "cashCollected"), "0");
    EXPECT_TRUE(orderDetailLines(order).isEmpty());
}

TEST(OrderDetailLines, WithAndWithoutVariant)
{
    const QList<OrderDetailLine> lines
        = orderDetailLines(OrderDetailStruct::fromMap(sampleOrder()));
    ASSERT_EQ(lines.size(), 2);
    // The fields are product, subtotal, variant, and price with quantity. Two at 15000 give the
    // subtotal of Rp30.000, and a line without a variant keeps an empty text in its place.
    EXPECT_EQ(
        lines[0], (OrderDetailLine { "Kopi Susu Gula Aren", "Rp30.000", "", "Rp15.000 x 2" }));
    EXPECT_EQ(lines[1], (OrderDetailLine { "Croissant", "Rp13.000", "Hangat", "Rp13.000 x 1" }));
}

// A printer whose sends wait until the test lets them through.
class GatedPrinter final : public PrinterConnection {
public:
    // Used for the listing, for connect() and as the chosen printer in the app state, so the three
    // cannot drift apart.
    static constexpr const char *kName = "Gated printer";

    PrinterListing listPrinters() override { return PrinterListing::found({ { kName, "test" } }); }
    PrintOutcome connect(const std::string &name) override
    {
        // Any other name is refused, so a print that asks for the wrong printer fails and does not
        // get recorded here.
        return name == kName ? PrintOutcome::success()
                             : PrintOutcome::failed(PrintFailure::NoSuchPrinter, name);
    }
    PrintOutcome send(std::string_view bytes) override
    {
        // The flag is raised before the wait at the gate, so a test that sees it knows a send is
        // under way and held. The mutex is taken only after the gate, which lets sends() be called
        // while a send is still blocked.
        waiting = true;
        gate.acquire();
        std::lock_guard lock(mutex);
        // The bytes arrive as a view, so they are copied to outlive the call.
        sent.append(QByteArray(bytes.data(), qsizetype(bytes.size())));
        return PrintOutcome::success();
    }
    void disconnect() override { }

    QList<QByteArray> sends()
    {
        std::lock_guard lock(mutex);
        return sent;
    }

    // Atomic because the test polls it while send() is blocked at the gate on another thread.
    std::atomic<bool> waiting = false;
    // Starts with no permits, so a send blocks until the test releases one.
    std::counting_semaphore<16> gate { 0 };

private:
    std::mutex mutex;
    QList<QByteArray> sent;
};

// Runs the dialog in a real window against a server in the same process. The order shown, the
// printer name and the back office address live in process-wide objects, so SetUp sets what a test
// relies on.
class OrderDetail : public ::testing::Test {
protected:
    LoopbackHttpServer server;
    QWidget window;
    QString keptPrinter;

    void SetUp() override
    {
        FFTheme::setThemeMode(ThemeMode::Light);
        backOfficeSettings().baseUrl = server.baseUrl();
        ApiManager::instance().setTimeLimitMs(10000);
        keptPrinter = FFAppState::instance().printerSetName();
        // The app state outlives a test and would still hold the last order loaded. Seeding a
        // recognisable number lets tests tell the old order from the answered one.
        FFAppState::instance().setOrderDetail(
            OrderDetailStruct::fromMap(sampleOrder("SHOWN-BEFORE")));
        window.resize(1280, 800);
        window.show();
    }

    void TearDown() override
    {
        FFAppState::instance().setPrinterSetName(keptPrinter);
        // A dialog left by a failed ASSERT is closed and waited for here, before the window and
        // server members are destroyed.
        deliver([&] {
            if (FFModalBarrier *open = openDialog(&window))
                open->close();
        });
        spinUntil([&] { return !openDialog(&window); }, 2000);
    }

    // The reply stays in place for later requests until it is replaced, so a PATCH and the GET
    // that follows it get the same answer unless the test changes it.
    void serve(const Json &body, int status = 200)
    {
        server.reply = { status, "application/json", bodyOf(body) };
    }

    // Opens the dialog for `id`; the pointer goes null when it closes.
    QPointer<ModalOrderDetailWidget> open(const QString &id = QStringLiteral("41"))
    {
        showOrderDetail(&window, id);
        EXPECT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
        // Looked up again after the wait. The dialog is there before its answer, so tests of the
        // loading state can use it at once.
        return dialog();
    }

    // Opens the dialog and waits for its answer.
    QPointer<ModalOrderDetailWidget> openLoaded(const QString &id = QStringLiteral("41"))
    {
        QPointer<ModalOrderDetailWidget> shown = open(id);
        // The wait ends on an answer or on the dialog closing, so a failed load yields a null
        // pointer and not a timeout.
        EXPECT_TRUE(
            spinUntil([&] { return !shown || shown->model().orderDetailResponse.has_value(); }));
        // The dialog follows the answer in a queued redraw: a slow run may not have had it yet.
        drainEvents();
        return shown;
    }

    ModalOrderDetailWidget *dialog() const { return window.findChild<ModalOrderDetailWidget *>(); }

    QString text(QWidget *in, const char *name) const
    {
        auto *label = in->findChild<QLabel *>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<none>");
    }

    // Gives null for an unknown name, so callers use it for buttons the dialog is known to have.
    FFButtonWidget *button(QWidget *in, const char *name) const
    {
        return in->findChild<FFButtonWidget *>(QString::fromLatin1(name));
    }

    QString shownMessage() const
    {
        auto *bar = window.findChild<QLabel *>(QStringLiteral("snackBar"));
        return bar && bar->isVisible() ? bar->text() : QString();
    }

    // Counts from orderLine0 up to the first missing name, so a gap in the numbering would end the
    // count early.
    int linesShown(QWidget *in) const
    {
        int n = 0;
        while (in->findChild<QWidget *>(QStringLiteral("orderLine%1").arg(n)))
            ++n;
        return n;
    }

    // The methods in the order received, which lets a test check both that a request was sent and
    // that no other was.
    QList<QByteArray> methods() const
    {
        QList<QByteArray> list;
        for (const auto &request : server.requests)
            list << request.method;
        return list;
    }
};

TEST_F(OrderDetail, ShowsTheAnsweredOrderWithItsLines)
{
    serve(Json { { "data", sampleOrder() } });
    // The slash in the id has to reach the server as %2F. Unencoded, it would split the id into
    // two path segments and ask for something else.
    auto shown = openLoaded(QStringLiteral("o/41"));
    ASSERT_TRUE(shown);
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0].target, "/items/Orders/o%2F41?fields=*.*,order_items.*.*");
    EXPECT_EQ(text(shown, "orderNumber"), "ORD-20240501-0007");
    EXPECT_EQ(text(shown, "cashCollected"), "20000");
    EXPECT_EQ(text(shown, "change"), "Rp5.000");
    EXPECT_EQ(text(shown, "status"), "pending");
    // An ASSERT, because both line widgets are dereferenced below.
    ASSERT_EQ(linesShown(shown), 2);
    QWidget *first = shown->findChild<QWidget *>("orderLine0");
    QWidget *second = shown->findChild<QWidget *>("orderLine1");
    EXPECT_EQ(text(first, "lineProduct"), "Kopi Susu Gula Aren");
    EXPECT_EQ(text(first, "lineSubtotal"), "Rp30.000");
    EXPECT_EQ(text(first, "lineVariant"), "");
    EXPECT_EQ(text(first, "linePrice"), "Rp15.000 x 2");
    EXPECT_EQ(text(second, "lineVariant"), "Hangat");
    EXPECT_EQ(button(shown, "cancelOrderButton")->text(), "Batalkan");
    EXPECT_TRUE(button(shown, "cancelOrderButton")->isEnabled());
    // The loaded order also replaces the seeded one in the app state, which is what the next
    // dialog shows while it waits.
    EXPECT_EQ(FFAppState::instance().orderDetail().orderNumber(), "ORD-20240501-0007");
}

TEST_F(OrderDetail, AnOrderWithoutLinesShowsNone)
{
    // An empty list and a null are both valid ways for an answer to say that there are no lines.
    for (const Json &items : { Json::array(), Json(nullptr) }) {
        Json order = sampleOrder("NO-LINES");
        order["order_items"] = items;
        serve(Json { { "data", order } });
        auto shown = openLoaded();
        ASSERT_TRUE(shown);
        // The order seeded in SetUp has two lines, so the count is taken only once the answered
        // order is the one on screen.
        ASSERT_TRUE(spinUntil([&] { return text(shown, "orderNumber") == "NO-LINES"; }));
        EXPECT_EQ(linesShown(shown), 0) << items.dump();
        deliver([&] { Q_EMIT shown->closeRequested(); });
        // The next pass finds the dialog by type in the same window, so the old one has to be gone
        // before another opens.
        ASSERT_TRUE(spinUntil([&] { return !openDialog(&window); }));
    }
}

TEST_F(OrderDetail, ThePreviousOrderShowsUntilTheAnswerAndEscCloses)
{
    // The server takes the request but sends no answer, which holds the dialog in its loading
    // state for as long as the test needs.
    server.reply.silent = true;
    auto shown = open();
    // Waiting for the request shows that the load has really begun, so the old number below is
    // seen during the load and not before it.
    ASSERT_TRUE(spinUntil([&] { return server.requests.size() == 1; }));
    EXPECT_EQ(text(shown, "orderNumber"), "SHOWN-BEFORE");
    // Its status is not known yet: nothing to cancel.
    EXPECT_FALSE(button(shown, "cancelOrderButton")->isEnabled());
    pressKeyOnFocus(Qt::Key_Escape);
    EXPECT_TRUE(spinUntil([&] { return !openDialog(&window); }));
}

TEST_F(OrderDetail, AFailedLoadClosesAtOnceAndKeepsTheOrderShownBefore)
{
    for (const int status : { 500, 403 }) {
        serve(Json { { "errors", Json::array() } }, status);
        // The returned pointer is ignored because the dialog may already be closing. What counts
        // is that it goes away by itself, without a message.
        open();
        EXPECT_TRUE(spinUntil([&] { return !openDialog(&window); })) << status;
        EXPECT_EQ(FFAppState::instance().orderDetail().orderNumber(), "SHOWN-BEFORE");
        EXPECT_EQ(shownMessage(), "");
    }
}

TEST_F(OrderDetail, AnUnreadableAnswerKeepsTheOrderShownBeforeAndStaysOpen)
{
    Json wrongDiscount = sampleOrder("UNREADABLE");
    // A full order with a single member of the wrong type. It must be rejected as a whole, so its
    // number UNREADABLE may not show up even though that member is readable.
    wrongDiscount["discount"] = "ten";
    for (const Json &data : { Json::array(), Json("x"), wrongDiscount }) {
        serve(Json { { "data", data } });
        auto shown = openLoaded();
        // Unlike a 500 or a 403, a 200 with unusable data leaves the dialog open.
        ASSERT_TRUE(shown) << data.dump();
        EXPECT_EQ(text(shown, "orderNumber"), "SHOWN-BEFORE");
        EXPECT_EQ(FFAppState::instance().orderDetail().orderNumber(), "SHOWN-BEFORE");
        deliver([&] { Q_EMIT shown->closeRequested(); });
        ASSERT_TRUE(spinUntil([&] { return !openDialog(&window); }));
    }
}

TEST_F(OrderDetail, TwoQuickPressesOfPrintNotaPrintOnce)
{
    std::vector<std::unique_ptr<PrinterConnection>> connections;
    auto gated = std::make_unique<GatedPrinter>();
    // The hub takes ownership of the connection, so a plain pointer is kept to control it. It is
    // valid until the hub is replaced at the end of the test.
    GatedPrinter *printer = gated.get();
    connections.push_back(std::move(gated));
    replacePrinterHub(std::make_unique<PrinterHub>(std::move(connections)));
    FFAppState::instance().setPrinterSetName(QString::fromLatin1(GatedPrinter::kName));
    const Json order = sampleOrder();
    serve(Json { { "data", order } });
    auto shown = openLoaded();
    ASSERT_TRUE(shown);

    FFButtonWidget *print = button(shown, "printReceiptButton");
    click(print);
    // Only now is the first print held inside send(), so the second click is certain to fall while
    // it is running.
    ASSERT_TRUE(spinUntil([&] { return printer->waiting.load(); }));
    EXPECT_TRUE(print->isBusy());
    click(print); // falls on the busy button
    // Two permits, though one print is expected: a wrong second print would then get through and
    // be counted, where a single permit would leave it stuck at the gate and unseen.
    printer->gate.release(2);
    EXPECT_TRUE(spinUntil([&] { return !print->isBusy(); }));
    // Deliberately not asserted. It gives a stray second print half a second to arrive, and the
    // count below decides.
    spinUntil([&] { return printer->sends().size() > 1; }, 500);
    const QList<QByteArray> sends = printer->sends();
    ASSERT_EQ(sends.size(), 1);
    EXPECT_EQ(sends[0], buildReceipt(&order).bytes);
    EXPECT_EQ(shownMessage(), "");
    // This destroys the gated printer, so the pointer to it must not be used afterwards.
    replacePrinterHub(std::make_unique<PrinterHub>(defaultPrinterConnections(QString())));
}

TEST_F(OrderDetail, APrintFailureIsToldInARedBar)
{
    // An empty name means that no printer is chosen, which makes the print fail before any device
    // matters.
    FFAppState::instance().setPrinterSetName(QString());
    serve(Json { { "data", sampleOrder() } });
    auto shown = openLoaded();
    ASSERT_TRUE(shown);
    click(button(shown, "printReceiptButton"));
    ASSERT_TRUE(spinUntil([&] { return !shownMessage().isEmpty(); }));
    EXPECT_EQ(shownMessage(), printFailureMessage(PrintFailure::NoPrinterChosen));
    auto *bar = window.findChild<QLabel *>(QStringLiteral("snackBar"));
    // The bar's colour is checked through its style sheet, which has to contain the theme's error
    // colour by its hex name.
    EXPECT_TRUE(bar->styleSheet().contains(FFTheme::of(&window).error().name()))
        << bar->styleSheet().toStdString();
}

TEST_F(OrderDetail, TheKeyboardReachesTheHeaderButtons)
{
    serve(Json { { "data", sampleOrder() } });
    auto shown = openLoaded();
    ASSERT_TRUE(shown);
    QStringList reached;
    // Eight Tabs leave room for other focus stops among the buttons. The test records where focus
    // lands and does not fix the order.
    for (int i = 0; i < 8; ++i) {
        pressKeyOnFocus(Qt::Key_Tab);
        // There may be no focused widget after a key press, so null is skipped.
        if (QWidget *focused = QApplication::focusWidget())
            reached << focused->objectName();
    }
    for (const char *name : { "previewReceiptButton", "printReceiptButton", "cancelOrderButton" })
        EXPECT_TRUE(reached.contains(name))
            << name << " not in " << reached.join(", ").toStdString();
    // Enter on "Batalkan" asks first.
    deliver([&] { button(shown, "cancelOrderButton")->setFocus(); });
    pressKeyOnFocus(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return window.findChild<QWidget *>("alertDialog") != nullptr; }));
    // Escape goes to the question on top. It must close only that, which the last check confirms
    // by finding the order dialog still open.
    pressKeyOnFocus(Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return window.findChild<QWidget *>("alertDialog") == nullptr; }));
    EXPECT_FALSE(methods().contains("PATCH"));
    EXPECT_TRUE(openDialog(&window));
}

// Adds the two steps that the cancel tests share: loading a pending order before the reply is
// switched, and answering the question.
class OrderDetailCancel : public OrderDetail {
protected:
    // Opens a pending order and answers the cancel's requests with `after`.
    QPointer<ModalOrderDetailWidget> openThenAnswer(const Json &after, int status)
    {
        serve(Json { { "data", sampleOrder() } });
        auto shown = openLoaded();
        // Switched only after the order has loaded. Set earlier, this reply would answer the first
        // GET and there would be no pending order to cancel.
        serve(after, status);
        return shown;
    }

    // Index 0 backs out of the question and index 1 confirms it. A failed ASSERT in here ends only
    // this helper, so the calling test carries on with its own checks.
    void answerConfirmation(int index)
    {
        QWidget *alert = nullptr;
        ASSERT_TRUE(spinUntil(
            [&] { return (alert = window.findChild<QWidget *>("alertDialog")) != nullptr; }));
        EXPECT_EQ(text(alert, "alertTitle"), "Konfirmasi pembatalan");
        click(alert->findChild<QWidget *>(QStringLiteral("alertButton%1").arg(index)));
    }
};

TEST_F(OrderDetailCancel, YaCancelsReloadsAndShowsTheNewStatus)
{
    // This one body answers both the PATCH and the reload after it, so the new status on screen
    // comes from the server's data.
    Json cancelled = sampleOrder();
    cancelled["status"] = "cancel";
    auto shown = openThenAnswer(Json { { "data", cancelled } }, 200);
    ASSERT_TRUE(shown);
    click(button(shown, "cancelOrderButton"));
    answerConfirmation(1);
    ASSERT_TRUE(spinUntil([&] { return text(shown, "status") == "cancel"; }));
    EXPECT_EQ(shownMessage(), "Order dibatalkan");
    // The requests run GET, PATCH, GET: the first load, the cancel and the reload. The size is
    // asserted because indexes 1 and 2 are read next.
    ASSERT_GE(server.requests.size(), 3);
    EXPECT_EQ(server.requests[1].method, "PATCH");
    EXPECT_EQ(server.requests[1].target, "/items/Orders/41");
    // The body carries the status alone, so a cancel does not overwrite other members of the
    // order.
    EXPECT_EQ(server.requests[1].body, R"({"status":"cancel"})");
    EXPECT_EQ(server.requests[2].method, "GET");
    FFButtonWidget *cancel = button(shown, "cancelOrderButton");
    EXPECT_TRUE(spinUntil([&] { return !cancel->isBusy(); }));
    EXPECT_EQ(cancel->text(), "Sudah dibatalkan");
    EXPECT_FALSE(cancel->isEnabled());
    // Once the cancel is over, nothing may go on holding the dialog open.
    EXPECT_FALSE(shown->isHeldOpen());
    // Refused by the model too: no question, no request.
    const qsizetype sent = server.requests.size();
    // The model is called directly because the button is disabled by now and a click would not
    // reach it.
    run(shown->model().cancelOrder(QPointer<FFDialogContent>(shown.data())));
    EXPECT_EQ(server.requests.size(), sent);
    EXPECT_EQ(window.findChild<QWidget *>("alertDialog"), nullptr);
}

TEST_F(OrderDetailCancel, CancelInTheQuestionSendsNothing)
{
    auto shown = openThenAnswer(Json::object(), 200);
    ASSERT_TRUE(shown);
    click(button(shown, "cancelOrderButton"));
    answerConfirmation(0);
    // The button stays busy until the question is settled, so the list of requests is final when
    // it is read below.
    ASSERT_TRUE(spinUntil([&] { return !button(shown, "cancelOrderButton")->isBusy(); }));
    EXPECT_EQ(methods(), QList<QByteArray> { "GET" });
    EXPECT_EQ(text(shown, "status"), "pending");
}

TEST_F(OrderDetailCancel, AFailedCancelIsToldAndChangesNothing)
{
    auto shown = openThenAnswer(Json { { "errors", Json::array() } }, 500);
    ASSERT_TRUE(shown);
    click(button(shown, "cancelOrderButton"));
    answerConfirmation(1);
    ASSERT_TRUE(spinUntil([&] { return shownMessage() == "Gagal membatalkan order"; }));
    FFButtonWidget *cancel = button(shown, "cancelOrderButton");
    EXPECT_TRUE(spinUntil([&] { return !cancel->isBusy(); }));
    EXPECT_TRUE(openDialog(&window));
    // A refused PATCH is not followed by a reload, so the dialog keeps the data it had.
    EXPECT_EQ(methods(), (QList<QByteArray> { "GET", "PATCH" }));
    EXPECT_EQ(text(shown, "status"), "pending");
    // The order is still pending, so the button is available for another try.
    EXPECT_TRUE(cancel->isEnabled());
    EXPECT_FALSE(shown->isHeldOpen());
}

} // namespace
