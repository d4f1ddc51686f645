// The checkout against the local back office: sales paid through the
// screens, and the one-order-per-sale rule under failures injected at each
// step by a proxy in front of the back office, followed by a retry, also
// after a restart of the till.
#include "actions/actions.h"
#include "app_state.h"
#include "backend/api_requests/api_calls.h"
#include "ff/core/ff_util.h"
#include "ff/widgets/ff_widgets.h"
#include "pages/pos/pos_widget.h"
#include "store/encrypted_store.h"
#include "support/app_fixture.h"
#include "support/checkout_fixture.h"
#include "support/fault_proxy.h"
#include "till/checkout.h"
#include "till/outbox.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

using namespace test_support;
using namespace DirectusDevGroup;
using Fault = FaultProxy::Fault;

namespace {

// ---- through the screens ---------------------------------------------------

class CheckoutOnScreen : public CheckoutTest {
protected:
    // A till restarted with its outlet and cashier, as a previous sign-in
    // left them; the catalogue in the store.
    void openPos()
    {
        // Stored before startApp, so that the till comes up signed in and goes to the POS page.
        storeSignIn(token);
        FFAppState &state = FFAppState::instance();
        state.setOutletActive(demoOutlet());
        state.setOutletActiveName(QStringLiteral("Outlet Pusat"));
        state.setAuthUser(
            UserStruct({ .id = infoText(info, "cashier_user"), .firstName = "Kasir" }));
        // The app state is one instance shared by the tests in this process, so what an earlier
        // sale left in cart, customer and discount is cleared by hand.
        state.setCartItemsState({});
        state.setCartOrderType(0);
        state.setSelectedCustomer(QString());
        state.setCartDiscountAmount(0);
        state.setCartDiscountType(QString());
        state.setSelectedDiscount(QString());
        state.setItemLists(catalogue);
        // Run after cart, discount and catalogue are set, so that the totals belong to the emptied
        // cart when the screens first show them.
        run(recalculateAllGlobal());
        startApp();
        ASSERT_TRUE(waitForPage("posPage"));
        // The company (its id and code go into the order) and the customers.
        ASSERT_TRUE(
            spinUntil([] { return FFAppState::instance().orderTypeLists().size() == 6; }, 10000));
    }

    // Null while another page is shown, so scanner(), which goes through it, needs the POS page to
    // be up.
    PosWidget *pos() const { return qobject_cast<PosWidget *>(page()); }
    QLineEdit *scanner() const { return pos()->findChild<QLineEdit *>("scannerField"); }
    template <typename T = QWidget> T *named(const QString &name) const
    {
        // Searches the whole app and gives null for a name that is absent or of another type;
        // tests use that null to see that a dialog has closed.
        return app->findChild<T *>(name);
    }
    void scan(const QString &code)
    {
        // The text goes in at once and Return submits it, so one call is one scan.
        scanner()->setText(code);
        test_support::pressKey(scanner(), Qt::Key_Return);
    }
    void press(const QString &name)
    {
        auto *button = named<QAbstractButton>(name);
        // An ASSERT leaves just this helper, not the test that called it. Longer helpers are
        // therefore wrapped in ASSERT_NO_FATAL_FAILURE by their callers.
        ASSERT_NE(button, nullptr) << name.toStdString();
        test_support::click(button);
    }
    bool waitForNamed(const QString &name, int timeoutMs = 10000)
    {
        // Being there is not enough: some widgets, such as the button to keep a sale, exist hidden
        // until they are offered.
        return spinUntil([&] { return named(name) && named(name)->isVisible(); }, timeoutMs);
    }
    // F8 from the scanner field; waits for the opening values.
    void openPayment()
    {
        test_support::pressKey(scanner(), Qt::Key_F8);
        ASSERT_TRUE(waitForNamed("paymentDialog"));
        // The dialog fills in the amount after it appears. Going on before the field shows the
        // total could pay with a value that is not set yet.
        const QString total = QString::number(FFAppState::instance().cartTotal());
        ASSERT_TRUE(
            spinUntil([&] { return named<QLineEdit>("cashAmountField")->text() == total; }));
    }
    // "Bayar Sekarang" on the tab shown; waits for the success dialog.
    void payNow(const QString &button = QStringLiteral("payNowButton"))
    {
        // The wait is longer than the usual 10 seconds because the whole checkout lies between
        // press and dialog. On failure the snack bar's text tells why.
        press(button);
        ASSERT_TRUE(waitForNamed("checkoutSuccess", 20000))
            << "message: " << shownMessage().toStdString();
    }
    QString shown(const char *value) const
    {
        auto *label = named<QLabel>(QString::fromLatin1(value));
        return label ? label->text() : QStringLiteral("<none>");
    }
    QString shownMessage() const
    {
        auto *bar = named<QLabel>("snackBar");
        // Empty when there is no bar, so waiting for a message can poll this from the start.
        return bar ? bar->text() : QString();
    }
    // The one stored order of the sale just paid.
    Json storedOrder()
    {
        // Looked up by the number on the success dialog, so the dialog must still be open.
        const QList<Json> found = orders(shown("value_order_number"));
        EXPECT_EQ(found.size(), 1)
            << "orders stored under " << shown("value_order_number").toStdString();
        // The EXPECT above lets the test go on, so an empty result has to give an object that can
        // still be read.
        return found.isEmpty() ? Json::object() : found.first();
    }
    // What the till sent, from the store as the payment left it.
    static Json sentDocument(const Json &stored)
    {
        // Number and time are made during the checkout, so they are taken from the stored order.
        // Comparing them with it proves nothing; the other members are what this document checks.
        return buildOrderDocument(orderDocumentInputs(FFAppState::instance()),
            jsonText(&stored["order_number"]), jsonText(&stored["order_time"]));
    }
};

TEST_F(CheckoutOnScreen, ACashSaleWithChangeIsStoredOnceWithItsLinesAndStock)
{
    ASSERT_NO_FATAL_FAILURE(openPos());
    // Taken before the sale, because the stock in the back office carries over from other tests
    // and only the difference can be checked.
    const qint64 kopiBefore = stock("KPS-001");
    const qint64 mieBefore = stock("MIE-001");
    ASSERT_GE(kopiBefore, 0);
    ASSERT_GE(mieBefore, 0);
    // KPS-001 comes twice with another item between. Three scans must give two cart lines, and the
    // stock must fall by 2 and by 1.
    for (const char *sku : { "KPS-001", "MIE-001", "KPS-001" })
        scan(QString::fromLatin1(sku));
    ASSERT_NO_FATAL_FAILURE(openPayment());
    const qint64 total = FFAppState::instance().cartTotal();
    // 100000 has to cover the total with something left, or there would be no change to check. A
    // total of 60000, say, gives 40000.
    ASSERT_LT(total, 100000);
    press("quickAmount2"); // 100.000
    ASSERT_NO_FATAL_FAILURE(payNow());

    EXPECT_EQ(named("paymentDialog"), nullptr) << "the payment dialog closed";
    EXPECT_EQ(shown("value_payment_channel"), "Cash");
    EXPECT_EQ(shown("value_cash_collected"), "100000");
    EXPECT_EQ(shown("value_change"), QString::number(100000 - total));
    EXPECT_EQ(shown("value_total"), QString::number(total));
    EXPECT_EQ(shown("value_status"), "pending");
    EXPECT_EQ(shown("value_user_first_name"), "Kasir");
    EXPECT_EQ(shown("value_outlet_name"), "Outlet Pusat");
    EXPECT_EQ(shown("value_customer_name"), "") << "a walk-in sale once the customers have loaded";

    const Json stored = storedOrder();
    const Json sent = sentDocument(stored);
    // expectHolds looks at the members of the sent document, so one that came out too small would
    // pass unnoticed without this count.
    ASSERT_EQ(sent.size(), 23u);
    expectHolds(stored, sent, "the order");
    // The time was copied into the sent document, so it is checked against the screen instead.
    EXPECT_EQ(jsonText(&stored["order_time"]), shown("value_order_time"));
    expectLines(stored, FFAppState::instance().orderItems());
    EXPECT_EQ(stock("KPS-001"), kopiBefore - 2) << "deducted once";
    EXPECT_EQ(stock("MIE-001"), mieBefore - 1);
    // The pending record ends with the paid sale; one left behind would give the next sale the
    // same order number.
    EXPECT_FALSE(FFAppState::instance().pendingCheckout().has_value());
    EXPECT_EQ(FFAppState::instance().CartItemsState().size(), 2)
        << "nothing is cleared after a payment";

    press("backToPosButton");
    ASSERT_TRUE(spinUntil([&] { return named("checkoutSuccess") == nullptr; }));
    EXPECT_TRUE(spinUntil([&] { return scanner()->hasFocus(); }))
        << "the next scan goes in at once";
}

TEST_F(CheckoutOnScreen, AQrisSaleStoresTheChannelWithTheCashTabsAmount)
{
    ASSERT_NO_FATAL_FAILURE(openPos());
    scan("AIR-001");
    ASSERT_NO_FATAL_FAILURE(openPayment());
    press("tab1");
    press("channelButton3");
    // Checked before paying, so that a wrong button fails here and not as a puzzling stored order.
    ASSERT_EQ(FFAppState::instance().paymentChannel(), "QRIS");
    // The second tab has a payment button of its own; the default name belongs to the cash tab.
    ASSERT_NO_FATAL_FAILURE(payNow("payNowButton2"));
    const qint64 total = FFAppState::instance().cartTotal();
    EXPECT_EQ(shown("value_payment_channel"), "QRIS");
    // Nobody entered cash, but the cash tab opened with the exact total, and that amount goes
    // along with the QRIS sale. The change is therefore 0.
    EXPECT_EQ(shown("value_cash_collected"), QString::number(total));
    EXPECT_EQ(shown("value_change"), "0");
    const Json stored = storedOrder();
    expectHolds(stored, sentDocument(stored), "the order");
    EXPECT_EQ(stored["payment_channel"], "QRIS");
}

// Nothing is scanned, so the total is 0 and the order goes through the same steps with no lines.
TEST_F(CheckoutOnScreen, AnEmptyCartCanBePaid)
{
    ASSERT_NO_FATAL_FAILURE(openPos());
    ASSERT_NO_FATAL_FAILURE(openPayment());
    ASSERT_NO_FATAL_FAILURE(payNow());
    EXPECT_EQ(shown("value_total"), "0");
    const Json stored = storedOrder();
    expectHolds(stored, sentDocument(stored), "the order");
    EXPECT_EQ(stored["total"], 0);
    EXPECT_TRUE(stored["order_items"].empty());
}

TEST_F(CheckoutOnScreen, AClearedCartLeavesNoDiscountOnTheNextOrder)
{
    ASSERT_NO_FATAL_FAILURE(openPos());
    scan("RTB-001");
    press("discountButton");
    ASSERT_TRUE(waitForNamed("chooseDiscountButton1"));
    press("chooseDiscountButton1"); // 5000 fixed
    // The discount must have reached the cart before it is cleared, or the test would pass without
    // having anything to clear.
    ASSERT_TRUE(spinUntil([] { return FFAppState::instance().cartDiscount() > 0; }));
    ASSERT_FALSE(FFAppState::instance().selectedDiscount().isEmpty());
    press("clearCartButton");
    ASSERT_TRUE(spinUntil([] { return FFAppState::instance().CartItemsState().isEmpty(); }));
    // The same item again, so a discount that survived would show as a subtotal below the original
    // one.
    scan("RTB-001");
    ASSERT_NO_FATAL_FAILURE(openPayment());
    ASSERT_NO_FATAL_FAILURE(payNow());
    const Json stored = storedOrder();
    // The order must carry no discount at all; an amount of 0 with a discount still named would
    // not do.
    EXPECT_TRUE(stored["discount"].is_null()) << stored["discount"].dump();
    EXPECT_EQ(stored["discount_amount"], 0);
    EXPECT_EQ(stored["subtotal"], stored["original_subtotal"]);
    EXPECT_EQ(shown("value_discount_amount"), "0");
}

TEST_F(CheckoutOnScreen, ALostReplyShowsOrderGagalAndTheRetryKeepsOneOrder)
{
    FaultProxy proxy(QUrl(infoText(info, "base_url")));
    backOfficeSettings().baseUrl = proxy.baseUrl();
    ASSERT_NO_FATAL_FAILURE(openPos());
    const qint64 before = stock("KPS-001");
    scan("KPS-001");
    ASSERT_NO_FATAL_FAILURE(openPayment());
    // Armed after the till has started, right before the press, so that the fault meets this
    // sale's create. The order is stored, but the till does not learn of it.
    proxy.failNext("POST", "/items/Orders", Fault::LoseReply);
    press("payNowButton");
    ASSERT_TRUE(spinUntil([&] { return shownMessage() == QLatin1String("Order Gagal"); }, 20000));
    auto *pay = named<FFButtonWidget>("payNowButton");
    // The message can appear while the button is still busy, so the retry waits until it takes
    // presses again.
    ASSERT_TRUE(spinUntil([&] { return !pay->isBusy(); }));
    ASSERT_NE(named("paymentDialog"), nullptr) << "the dialog stays open";
    // A copy, because the retry drops the record and its number is still needed below.
    const auto pending = FFAppState::instance().pendingCheckout();
    ASSERT_TRUE(pending.has_value());
    // The till cannot know whether the order exists. This mark makes the retry look it up by
    // number before it creates anything.
    EXPECT_TRUE(pending->createUncertain);

    ASSERT_NO_FATAL_FAILURE(payNow());
    EXPECT_EQ(shown("value_order_number"), pending->orderNumber);
    // Both attempts together made one create: the second found the first one's order.
    EXPECT_EQ(proxy.count("POST", "/items/Orders"), 1) << "found again, not created again";
    storedOrder();
    EXPECT_EQ(stock("KPS-001"), before - 1);
}

TEST_F(CheckoutOnScreen, ABackOfficeAwayOffersKeepingTheSaleWhichIsSentOnceItIsBack)
{
    // The till starts with the back office in reach, so that outlet, company and customers are
    // loaded; it goes away only for the payment.
    ASSERT_NO_FATAL_FAILURE(openPos());
    const qint64 before = stock("KPS-001");
    scan("KPS-001");
    ASSERT_NO_FATAL_FAILURE(openPayment());
    backOfficeSettings().baseUrl = QStringLiteral("http://127.0.0.1:9"); // nothing listens
    press("payNowButton");
    ASSERT_TRUE(spinUntil([&] { return shownMessage() == QLatin1String("Order Gagal"); }, 20000));
    ASSERT_TRUE(waitForNamed("keepForLaterButton"));
    // Copied before the sale is kept, since keeping it takes the pending record out of the state.
    const auto pending = FFAppState::instance().pendingCheckout();
    ASSERT_TRUE(pending.has_value());

    press("keepForLaterButton");
    ASSERT_TRUE(waitForNamed("checkoutSuccess")) << shownMessage().toStdString();
    EXPECT_TRUE(named("unsentMark")->isVisible());
    EXPECT_EQ(shownMessage(), QString()) << "the failure is over";
    // The kept sale shows the number already given to the first attempt, under which it is later
    // sent.
    EXPECT_EQ(shown("value_order_number"), pending->orderNumber);
    EXPECT_EQ(shown("value_user_first_name"), QStringLiteral("Kasir"));
    EXPECT_EQ(shown("value_outlet_name"), QStringLiteral("Outlet Pusat"));
    EXPECT_FALSE(FFAppState::instance().pendingCheckout().has_value());
    // The sale has moved: it is gone from the pending record and stands in the outbox under the
    // same number, so one place alone can send it.
    ASSERT_NE(Outbox::instance().find(pending->orderNumber), nullptr);
    EXPECT_TRUE(spinUntil([&] {
        return shown("unsentCount").startsWith(QStringLiteral("1 transaksi belum terkirim"));
    })) << shown("unsentCount").toStdString();

    // Signing out asks first, saying the sale stays; declined here.
    press("backToPosButton");
    ASSERT_TRUE(spinUntil([&] { return !named("checkoutSuccess"); }));
    press("signOutButton");
    QWidget *alert = nullptr;
    // The assignment inside the condition keeps the dialog found by the last poll for the checks
    // after it.
    ASSERT_TRUE(spinUntil([&] { return (alert = named("alertDialog")) != nullptr; }));
    EXPECT_TRUE(alert->findChild<QLabel *>("alertContent")
                    ->text()
                    .startsWith(QStringLiteral("Ada 1 transaksi belum terkirim. Transaksi tetap "
                                               "tersimpan di perangkat ini")));
    // Declining keeps the till signed in, and the outbox is still to send the sale.
    test_support::click(alert->findChild<QAbstractButton *>("alertButton0"));
    ASSERT_TRUE(spinUntil([&] { return !named("alertDialog"); }));

    // Back: the outbox sends it by itself, after its pause.
    useBackOffice(info);
    ASSERT_TRUE(spinUntil([] { return Outbox::instance().entries().isEmpty(); }, 20000));
    EXPECT_TRUE(spinUntil([&] { return !named("unsentCount")->isVisible(); }));
    // The failed attempt and the later sending must come to one order and one piece off the stock.
    EXPECT_EQ(orders(pending->orderNumber).size(), 1);
    EXPECT_EQ(stock("KPS-001"), before - 1);
}

TEST_F(CheckoutOnScreen, ABackOfficeFoundAwayByTheOutboxGetsAShortTryThenTheUsualLimit)
{
    ASSERT_NO_FATAL_FAILURE(openPos());
    // A sale kept a moment ago, and the outbox could not send it.
    backOfficeSettings().baseUrl = QStringLiteral("http://127.0.0.1:9");
    scan("AIR-001");
    ASSERT_NO_FATAL_FAILURE(openPayment());
    press("payNowButton");
    ASSERT_TRUE(waitForNamed("keepForLaterButton", 20000));
    press("keepForLaterButton");
    ASSERT_TRUE(waitForNamed("checkoutSuccess"));
    // The short try depends on the outbox having met a failure, so paying again before that would
    // get the usual limit.
    ASSERT_TRUE(spinUntil([] { return Outbox::instance().lastFailure().has_value(); }, 10000));
    press("backToPosButton");
    ASSERT_TRUE(spinUntil([&] { return !named("checkoutSuccess"); }));

    FaultProxy proxy(QUrl(infoText(info, "base_url")));
    // The till now talks to a back office that accepts requests but does not answer. Unlike a
    // refused connection this lasts until the time limit, which makes the limit visible.
    backOfficeSettings().baseUrl = proxy.baseUrl();
    // Silent for the outbox's tries too, which may come meanwhile.
    proxy.failAtRandom({ { Fault::Silent, 1.0 } }, 1);
    // Set far above 3000, so the short try and the return to the usual limit can be told apart.
    ApiManager::instance().setTimeLimitMs(30000);
    // Nothing is scanned for this payment, and nothing needs to be, as an empty cart can be paid
    // too.
    ASSERT_NO_FATAL_FAILURE(openPayment());
    press("payNowButton");
    // Polled while the request hangs: the limit is 3000 just during the try and goes back
    // afterwards.
    EXPECT_TRUE(spinUntil([] { return ApiManager::instance().timeLimitMs() == 3000; }, 5000))
        << "the short try";
    ASSERT_TRUE(waitForNamed("keepForLaterButton", 20000));
    auto *pay = named<FFButtonWidget>("payNowButton");
    // The limit is read once the payment has finished, as it may still be the short one before.
    ASSERT_TRUE(spinUntil([&] { return !pay->isBusy(); }));
    EXPECT_EQ(ApiManager::instance().timeLimitMs(), 30000) << "the usual limit again";
    proxy.heal();
    useBackOffice(info);
    // Waits until the outbox is empty, so that the kept sale does not go out in the middle of a
    // later test.
    ASSERT_TRUE(spinUntil([] { return Outbox::instance().entries().isEmpty(); }, 60000));
}

TEST_F(CheckoutOnScreen, AServerErrorKeepsTodaysFailureWithoutKeepingTheSale)
{
    FaultProxy proxy(QUrl(infoText(info, "base_url")));
    backOfficeSettings().baseUrl = proxy.baseUrl();
    ASSERT_NO_FATAL_FAILURE(openPos());
    scan("AIR-001");
    ASSERT_NO_FATAL_FAILURE(openPayment());
    // A 500 is still an answer, so the back office is within reach. That separates this case from
    // the ones above, where keeping the sale is offered.
    proxy.failNext("POST", "/items/Orders", Fault::Answer500);
    press("payNowButton");
    ASSERT_TRUE(spinUntil([&] { return shownMessage() == QLatin1String("Order Gagal"); }, 20000));
    auto *pay = named<FFButtonWidget>("payNowButton");
    ASSERT_TRUE(spinUntil([&] { return !pay->isBusy(); }));
    // The button is in the dialog but stays hidden; looking for null would be the wrong check.
    EXPECT_FALSE(named("keepForLaterButton")->isVisible());
    ASSERT_NO_FATAL_FAILURE(payNow());
    // The retry was stored in the back office, so the success dialog must not mark the sale as
    // unsent.
    EXPECT_EQ(named("unsentMark"), nullptr);
}

// ---- failures at each step, then a retry -------------------------------------

struct StepFault {
    // Also the name of the test, through the generator below, so it holds letters and digits
    // alone.
    const char *name;
    QByteArray method;
    QByteArray path;
    Fault fault;
    std::optional<CheckoutStep> failedAt; // none: the sale is paid at once
};

// Prints the case's name in failure messages.
void PrintTo(const StepFault &c, std::ostream *out)
{
    *out << c.name;
}

class CheckoutRetry : public CheckoutTest, public ::testing::WithParamInterface<StepFault> { };

// Breaks one request of a checkout, pays again if that stopped the sale, and then wants the same
// end in each case: one order under one number, its lines, and one deduction.
TEST_P(CheckoutRetry, LeavesOneOrderAndOneStockDeduction)
{
    const StepFault &c = GetParam();
    FaultProxy proxy(QUrl(infoText(info, "base_url")));
    backOfficeSettings().baseUrl = proxy.baseUrl();
    // Bounds the wait for a request that is not answered, so that case fails after two seconds.
    ApiManager::instance().setTimeLimitMs(2000);
    // Read before the fault is armed, so that this request cannot use it up.
    const qint64 before = stock("KPS-001");
    const CheckoutSale sale = saleOf({ { "KPS-001", 2 } });
    // One state for both attempts: it carries the pending record, and with it the order number,
    // from the first to the second.
    FFAppState state;

    proxy.failNext(c.method, c.path, c.fault);
    CheckoutResult result = pay(state, sale);
    const QString number = result.orderNumber;
    if (c.failedAt) {
        EXPECT_FALSE(result.paid) << proxy.seen.join(", ").toStdString();
        EXPECT_EQ(result.failedAt, c.failedAt);
        ASSERT_TRUE(state.pendingCheckout().has_value());
        // The same sale with the same state and no fault left, as when the cashier presses again.
        result = pay(state, sale);
        EXPECT_EQ(result.orderNumber, number) << "the retry keeps the order number";
    }
    ASSERT_TRUE(result.paid);
    // The stored order is missing from the result in one case: when reading it back fails. The
    // sale counts as paid there, because the steps before it are done.
    EXPECT_EQ(result.order.has_value(), c.path != "/items/Orders/" || c.method != "GET");
    EXPECT_FALSE(state.pendingCheckout().has_value());
    const QList<Json> stored = orders(number);
    ASSERT_EQ(stored.size(), 1) << "orders stored as " << number.toStdString();
    expectLines(stored.first(), sale.orderItems);
    // Two pieces were sold. A deduction repeated by the retry would leave before - 4, a skipped
    // one would leave before.
    EXPECT_EQ(stock("KPS-001"), before - 2) << "deducted once";
}

// The cases follow the checkout's steps: create, fill, stock, read back. Answer500 reports a
// failure, while a lost or cut reply leaves the till unsure whether the step was done, and the
// retry must cope with both. Reading back has no failed step, since the sale is paid by then.
INSTANTIATE_TEST_SUITE_P(Steps, CheckoutRetry,
    ::testing::Values(StepFault { "CreateAnswers500", "POST", "/items/Orders", Fault::Answer500,
                          CheckoutStep::Create },
        StepFault {
            "CreateReplyLost", "POST", "/items/Orders", Fault::LoseReply, CheckoutStep::Create },
        StepFault { "CreateReplyCut", "POST", "/items/Orders", Fault::CloseAfterHeaders,
            CheckoutStep::Create },
        StepFault {
            "CreateUnanswered", "POST", "/items/Orders", Fault::Silent, CheckoutStep::Create },
        StepFault {
            "FillAnswers500", "PATCH", "/items/Orders/", Fault::Answer500, CheckoutStep::Fill },
        StepFault { "FillReplyCut", "PATCH", "/items/Orders/", Fault::CloseAfterHeaders,
            CheckoutStep::Fill },
        StepFault {
            "StockAnswers500", "POST", "/flows/trigger/", Fault::Answer500, CheckoutStep::Stock },
        StepFault {
            "StockReplyLost", "POST", "/flows/trigger/", Fault::LoseReply, CheckoutStep::Stock },
        StepFault { "StockReplyCut", "POST", "/flows/trigger/", Fault::CloseAfterHeaders,
            CheckoutStep::Stock },
        StepFault {
            "ReadBackAnswers500", "GET", "/items/Orders/", Fault::Answer500, std::nullopt }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CheckoutTest, AnUnclearCreateIsNeverFollowedByASecondCreateUntilTheLookupAnswers)
{
    FaultProxy proxy(QUrl(infoText(info, "base_url")));
    backOfficeSettings().baseUrl = proxy.baseUrl();
    const CheckoutSale sale = saleOf({ { "AIR-001", 1 } });
    FFAppState state;
    // Two faults for two attempts: the first loses the create's reply, the second breaks the
    // look-up with which the retry begins.
    proxy.failNext("POST", "/items/Orders", Fault::LoseReply);
    proxy.failNext("GET", "/items/Orders", Fault::Answer500);
    // The order exists by now, but the till cannot tell.
    EXPECT_EQ(pay(state, sale).failedAt, CheckoutStep::Create);
    const CheckoutResult unclear = pay(state, sale);
    EXPECT_EQ(unclear.failedAt, CheckoutStep::Create) << "the lookup failed: nothing is created";
    // Without an answer to the look-up a new create could double the order, so the second attempt
    // ends after one failed question.
    EXPECT_EQ(proxy.count("POST", "/items/Orders"), 1);
    const CheckoutResult paid = pay(state, sale);
    ASSERT_TRUE(paid.paid);
    // Still one create: the third attempt's look-up was answered and found the order of the first.
    EXPECT_EQ(proxy.count("POST", "/items/Orders"), 1);
    EXPECT_EQ(orders(paid.orderNumber).size(), 1);
}

// A checkout kept by a holder of its own, in memory.
class KeptApart final : public CheckoutRecord {
public:
    std::optional<PendingCheckout> load() const override { return kept; }
    void save(const PendingCheckout &pending) override { kept = pending; }
    void drop() override { kept.reset(); }
    QCoro::Task<> flush() override
    {
        // There is no disk to write to; the count shows the test how often the checkout asked for
        // the record to be made durable.
        ++flushes;
        co_return;
    }

    // Open to the tests, which read it between attempts or put a record in before the first one.
    std::optional<PendingCheckout> kept;
    int flushes = 0;
};

// Two sales kept apart and tried in turns, as sales waiting to be sent are:
// each stores one order, and an unclear create was kept before it left.
TEST_F(CheckoutTest, SalesKeptApartEachStoreOneOrder)
{
    FaultProxy proxy(QUrl(infoText(info, "base_url")));
    backOfficeSettings().baseUrl = proxy.baseUrl();
    // Different items, so that lines which ended up in the other sale's order would show.
    const CheckoutSale first = saleOf({ { "AIR-001", 1 } });
    const CheckoutSale second = saleOf({ { "KPS-001", 1 } });
    // Each sale has its own record; with a shared one the second sale would take over the first
    // one's number.
    KeptApart firstKept;
    KeptApart secondKept;
    proxy.failNext("POST", "/items/Orders", Fault::LoseReply);
    EXPECT_EQ(run(checkout(firstKept, first, token)).failedAt, CheckoutStep::Create);
    ASSERT_TRUE(firstKept.kept.has_value());
    // The record must say that the create is unclear, or the next turn would create again without
    // looking.
    EXPECT_TRUE(firstKept.kept->createUncertain);
    EXPECT_EQ(firstKept.flushes, 1) << "kept on disk before the create left";

    // Paid while the first sale is still open, which must neither block it nor lend it a number.
    const CheckoutResult secondPaid = run(checkout(secondKept, second, token));
    ASSERT_TRUE(secondPaid.paid);
    EXPECT_FALSE(secondKept.kept.has_value());
    // Continues from the first record: its look-up finds the order stored before the reply was
    // lost.
    const CheckoutResult firstPaid = run(checkout(firstKept, first, token));
    ASSERT_TRUE(firstPaid.paid);
    EXPECT_FALSE(firstKept.kept.has_value());
    EXPECT_NE(firstPaid.orderNumber, secondPaid.orderNumber);
    for (const auto &[paid, sale] :
        { std::pair(firstPaid, first), std::pair(secondPaid, second) }) {
        const QList<Json> stored = orders(paid.orderNumber);
        ASSERT_EQ(stored.size(), 1) << paid.orderNumber.toStdString();
        expectLines(stored.first(), sale.orderItems);
    }
    // One create for each sale. A third would mean the first sale was created again.
    EXPECT_EQ(proxy.count("POST", "/items/Orders"), 2) << "the lost create was found, not repeated";
}

TEST_F(CheckoutTest, ACreateThatReachesTheBackOfficeAfterTheRetryStoresNothingTwice)
{
    FaultProxy proxy(QUrl(infoText(info, "base_url")));
    backOfficeSettings().baseUrl = proxy.baseUrl();
    // The till gives up after 1000 ms, while the proxy holds the create for 2500 ms. The retry
    // runs in between.
    ApiManager::instance().setTimeLimitMs(1000);
    proxy.lateMs = 2500;
    const qint64 before = stock("AIR-001");
    const CheckoutSale sale = saleOf({ { "AIR-001", 1 } });
    FFAppState state;
    proxy.failNext("POST", "/items/Orders", Fault::Slow);
    // Started before the first attempt, so that the wait below can be measured from the moment the
    // create was held.
    QElapsedTimer since;
    since.start();
    const CheckoutResult late = pay(state, sale);
    ASSERT_EQ(late.failedAt, CheckoutStep::Create);
    // Paid again before the held create lands: the look-up finds nothing yet.
    const CheckoutResult paid = pay(state, sale);
    ASSERT_TRUE(paid.paid);
    // Both creates carry the same number, which is what lets the back office turn the late one
    // away.
    EXPECT_EQ(paid.orderNumber, late.orderNumber);
    // Until the held create has surely reached the back office and been answered.
    spinUntil([&] { return since.elapsed() > proxy.lateMs + 1500; }, proxy.lateMs + 3000);
    // Counted about 4000 ms after the start (2500 held and 1500 to be answered). Counting sooner
    // could miss a second order that was still on its way.
    EXPECT_EQ(orders(paid.orderNumber).size(), 1) << "the order number is taken once";
    EXPECT_EQ(stock("AIR-001"), before - 1);
}

TEST_F(CheckoutTest, ACreateRefusedForATakenNumberGoesOnWithTheOrderHoldingIt)
{
    const CheckoutSale sale = saleOf({ { "KPS-001", 1 } });
    KeptApart record;
    // Put in by hand to fix number and time before the checkout runs, so that an order can be
    // stored under them first.
    record.kept = PendingCheckout::begin(sale.inputs.companyCode);
    // An earlier create of this sale landed after the till stopped waiting for it.
    const Json earlier
        = buildOrderDocument(sale.inputs, record.kept->orderNumber, record.kept->orderTime);
    // Sent past the checkout, so the record knows nothing of it. It has to succeed, or the number
    // would not be taken.
    ASSERT_TRUE(run(createOrderJsonCall.call(earlier, token)).succeeded());
    const CheckoutResult paid = run(checkout(record, sale, token));
    ASSERT_TRUE(paid.paid) << paid.failedStatus;
    const QList<Json> stored = orders(paid.orderNumber);
    ASSERT_EQ(stored.size(), 1);
    // The earlier document was built without sale.orderItems, so these lines show that the
    // checkout went on to fill the order it found.
    expectLines(stored.first(), sale.orderItems);
}

TEST_F(CheckoutTest, ASaleChangedBeforeTheRetryIsWhatTheOneOrderCarries)
{
    FaultProxy proxy(QUrl(infoText(info, "base_url")));
    backOfficeSettings().baseUrl = proxy.baseUrl();
    const qint64 kopiBefore = stock("KPS-001");
    const qint64 mieBefore = stock("MIE-001");
    FFAppState state;
    // Fails after the create, so an order with the first version of the sale is already stored
    // when the sale changes.
    proxy.failNext("PATCH", "/items/Orders/", Fault::Answer500);
    const CheckoutResult failed = pay(state, saleOf({ { "KPS-001", 1 } }));
    ASSERT_EQ(failed.failedAt, CheckoutStep::Fill);

    // Another line, a customer and a note before "Bayar Sekarang" again.
    CheckoutSale changed = saleOf({ { "KPS-001", 1 }, { "MIE-001", 1 } });
    const QList<Json> customers
        = dataRows(run(getCustomersCall.call("filter[deleted][_eq]=false", token)));
    // first() below needs at least one customer.
    ASSERT_FALSE(customers.isEmpty());
    const CustomersStruct customer = CustomersStruct::fromMap(customers.first());
    changed.inputs.selectedCustomer = customer.id();
    // The customer goes in as id and as a list entry, as the till holds them, since the document
    // is built from both.
    changed.inputs.customerLists = { customer };
    changed.inputs.orderNote = QStringLiteral("tanpa gula");
    const CheckoutResult paid = pay(state, changed);
    ASSERT_TRUE(paid.paid);
    EXPECT_EQ(paid.orderNumber, failed.orderNumber);

    const QList<Json> stored = orders(paid.orderNumber);
    ASSERT_EQ(stored.size(), 1);
    // Built from the changed inputs with the stored number and time: the order must hold the new
    // customer and note, not those it was created with.
    const Json document = buildOrderDocument(
        changed.inputs, paid.orderNumber, jsonText(&stored.first()["order_time"]));
    expectHolds(stored.first(), document, "the order");
    expectLines(stored.first(), changed.orderItems);
    EXPECT_EQ(proxy.count("PATCH", "/items/Orders/"), 3)
        << "the failed fill, the changed members, the fill";
    // The first attempt ended before the stock step, so both items fall once, by the lines of the
    // changed sale.
    EXPECT_EQ(stock("KPS-001"), kopiBefore - 1);
    EXPECT_EQ(stock("MIE-001"), mieBefore - 1);
}

// Like StepFault, but without a failed step, since each of these faults must stop the sale.
struct Interruption {
    const char *name;
    QByteArray method;
    QByteArray path;
    Fault fault;
};

// Prints the case's name in failure messages.
void PrintTo(const Interruption &c, std::ostream *out)
{
    *out << c.name;
}

class CheckoutAfterRestart : public CheckoutTest,
                             public ::testing::WithParamInterface<Interruption> { };

// Breaks a sale, ends the till, and lets a second till on the same folder finish it. What the
// second one knows comes from the store alone.
TEST_P(CheckoutAfterRestart, GoesOnWithTheSameOrder)
{
    QTemporaryDir folder;
    // Each call opens the folder anew, so the second till reads what was written and shares no
    // memory with the first.
    const auto openStore = [&] {
        EncryptedStore::Options options;
        options.dataDir = folder.path();
        return run(EncryptedStore::open(options));
    };
    FaultProxy proxy(QUrl(infoText(info, "base_url")));
    backOfficeSettings().baseUrl = proxy.baseUrl();
    const qint64 before = stock("KPS-001");
    const CheckoutSale sale = saleOf({ { "KPS-001", 1 } });
    const CartItemsStruct line({ .sku = "KPS-001", .qty = 1 });
    // Declared outside the block, as the number has to outlive the first till.
    QString number;
    {
        // The end of this block is the shutdown: state and store go away together.
        FFAppState till;
        run(till.initializePersistedState(openStore()));
        till.setCartItemsState({ line });
        proxy.failNext(GetParam().method, GetParam().path, GetParam().fault);
        const CheckoutResult failed = pay(till, sale);
        ASSERT_FALSE(failed.paid);
        number = failed.orderNumber;
        // Waits until the pending record is written, so the restart finds it in the folder.
        run(till.secureStorage->flush());
    }
    FFAppState restarted;
    run(restarted.initializePersistedState(openStore()));
    ASSERT_TRUE(restarted.pendingCheckout().has_value()) << "kept in the store";
    // The number is checked before paying, so a lost record shows here and not as a second order.
    EXPECT_EQ(restarted.pendingCheckout()->orderNumber, number);
    const CheckoutResult paid = pay(restarted, sale);
    ASSERT_TRUE(paid.paid);
    EXPECT_EQ(paid.orderNumber, number);
    // Counted over both tills: the restarted one goes on with the stored order and sends no create
    // of its own.
    EXPECT_EQ(proxy.count("POST", "/items/Orders"), 1);
    const QList<Json> stored = orders(number);
    ASSERT_EQ(stored.size(), 1);
    expectLines(stored.first(), sale.orderItems);
    EXPECT_EQ(stock("KPS-001"), before - 1);
}

// In each case the order is already stored when the till stops, so a single create is right for
// all three.
INSTANTIATE_TEST_SUITE_P(Steps, CheckoutAfterRestart,
    ::testing::Values(Interruption { "DuringTheCreate", "POST", "/items/Orders", Fault::LoseReply },
        Interruption { "DuringTheFill", "PATCH", "/items/Orders/", Fault::CloseAfterHeaders },
        Interruption { "DuringTheStockUpdate", "POST", "/flows/trigger/", Fault::LoseReply }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
