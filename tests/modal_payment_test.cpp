// The payment dialog and the checkout success dialog as the cashier meets
// them, against a loopback server in place of the back office: the opening
// values, quick amounts, typed amounts, tabs, channels, notes, a total that
// cannot be paid, and a payment being sent.
#include "app_state.h"
#include "backend/api_requests/api_manager.h"
#include "backend/api_requests/backoffice_settings.h"
#include "ff/widgets/ff_debounce.h"
#include "ff/widgets/ff_dialog.h"
#include "ff/widgets/ff_theme.h"
#include "ff/widgets/ff_widgets.h"
#include "modal_dialog/modal_checkout_success/modal_checkout_success_widget.h"
#include "modal_dialog/modal_payment/modal_payment_widget.h"
#include "support/loopback_http_server.h"
#include "support/test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <gtest/gtest.h>

using namespace test_support;

namespace {

// Whether a dialog has closed; shared with the code awaiting it, which may
// resume after the test.
using Closed = std::shared_ptr<bool>;

// The task is not kept by the callers, so the coroutine runs on by itself and owns what it needs.
// `closed` is taken by value: its shared pointer keeps the flag alive if the coroutine resumes
// after the fixture is gone.
QCoro::Task<> openPayment(QWidget *window, Closed closed)
{
    // Multiplied before divided: in whole numbers, a percentage divided by 100 first would come to
    // 0 for anything below 100.
    const QSize size(
        window->width() * ModalPaymentWidget::kWidthPercent / 100, ModalPaymentWidget::kHeight);
    // The await lasts as long as the dialog is open, so the flag below turns true after closing
    // and not after showing.
    co_await showFFDialog(window, new ModalPaymentWidget, size);
    *closed = true;
}

// Counterpart of openPayment for the success dialog. An empty `order` is a valid input and stands
// for a sale without order data.
QCoro::Task<> openSuccess(QWidget *window, std::optional<Json> order, Closed closed)
{
    co_await showCheckoutSuccess(window, std::move(order));
    *closed = true;
}

// The window of the screen behind, with a field that holds the keyboard.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FFTheme::setThemeMode(ThemeMode::Light);
        // Set before any dialog opens, so that the requests a test causes go to the loopback
        // server.
        backOfficeSettings().baseUrl = server.baseUrl();
        backOfficeSettings().stockFlowId = QStringLiteral("stock-flow");
        // One reply for whatever is asked, with the fields of a created order. A test that needs
        // another outcome changes `server.reply` before it pays.
        server.reply
            = { 200, "application/json", R"({"data":{"id":"o-1","order_number":"DEMO/TRX-1"}})" };
        window = std::make_unique<QWidget>();
        window->resize(1280, 800);
        behind = new QLineEdit(window.get());
        behind->setObjectName(QStringLiteral("behind"));
        window->show();
        // Keyboard focus needs an active window; without this the wait below would run out and the
        // key presses of the tests would have no reliable target.
        window->activateWindow();
        behind->setFocus();
        spinUntil([&] { return behind->hasFocus(); }, 1000);
    }
    // The window goes with its dialogs while the test still runs, so what
    // awaits them ends now.
    void TearDown() override
    {
        // Deleting the window deletes its child widgets too, `behind` and the dialogs included.
        // From here on `window` is null and `behind` must not be used.
        deliver([&] { window.reset(); });
    }

    // Searches the whole tree below the window, so it finds controls inside a dialog as well.
    // Gives null when nothing has that name and type, or once TearDown has dropped the window.
    template <typename T = QWidget> T *named(const QString &name) const
    {
        return window ? window->findChild<T *>(name) : nullptr;
    }
    // Empty when there is no snack bar, so comparing with "" also covers the case that no message
    // was ever shown.
    QString shownMessage() const
    {
        auto *bar = named<QLabel>(QStringLiteral("snackBar"));
        return bar ? bar->text() : QString();
    }
    // The requests sent to the "back office" at `path`.
    QList<LoopbackHttpServer::Request> sentTo(const QByteArray &path) const
    {
        // Matches by prefix: a target with a query or a longer path after `path` counts too. The
        // order of arrival is kept, so first() is the earliest request.
        QList<LoopbackHttpServer::Request> found;
        for (const auto &request : server.requests) {
            if (request.target.startsWith(path))
                found << request;
        }
        return found;
    }

    // Declared before the window and therefore destroyed after it: the server is still there while
    // the dialogs go.
    LoopbackHttpServer server;
    std::unique_ptr<QWidget> window;
    QLineEdit *behind = nullptr;
    // Each test gets its own fixture object and so its own flag; a coroutine left from an earlier
    // test cannot set this one.
    Closed closed = std::make_shared<bool>(false);
};

// Fills the application state with values the dialog must replace on opening. A payment amount and
// change of 7, the channel QRIS and old notes differ from the expected opening values, so a
// skipped opening step shows up.
class PaymentDialog : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // The state is one shared instance that outlives a test, so whatever a test depends on is
        // set again here.
        FFAppState &state = FFAppState::instance();
        state.dropPendingCheckout();
        state.setCartItemsState({});
        // The total behind the worked numbers in these tests: change is the cash less 123500.
        state.setCartTotal(123500);
        state.setCartPaymentAmount(7);
        state.setCartChange(7);
        state.setPaymentChannel(QStringLiteral("QRIS"));
        // Notes an earlier sale left behind.
        state.setOrderNote(QStringLiteral("catatan lama"));
        state.setPaymentNote(QStringLiteral("kartu lama"));
    }
    void TearDown() override
    {
        // The window goes first, then the waiting edits. The debouncer is shared by the tests, so
        // a tag left waiting would still be pending when the next test starts.
        DialogTest::TearDown();
        FFDebouncer::instance().cancel(
            { ModalPaymentModel::kCashTag, ModalPaymentModel::kOrderNoteTag,
                ModalPaymentModel::kOrderNote2Tag, ModalPaymentModel::kPaymentNoteTag });
    }

    // Opens the dialog and waits for its opening step.
    void open()
    {
        // The returned task is dropped on purpose: awaiting it here would block until the dialog
        // closes, and the test has yet to use it.
        openPayment(window.get(), closed);
        // The field is checked for null first because it may not exist yet. The text waited for is
        // the total from SetUp, so a test with another total must call openPayment itself and wait
        // for its own value.
        ASSERT_TRUE(spinUntil([&] {
            return cashField() && cashField()->text() == QLatin1String("123500");
        })) << "the opening step did not run";
        // The step's redraw is posted after it: the dialog as it then shows.
        drainEvents();
    }
    QLineEdit *cashField() const { return named<QLineEdit>(QStringLiteral("cashAmountField")); }
    FFButtonWidget *button(const QString &name) const { return named<FFButtonWidget>(name); }
    // Uses the label unchecked, so it may be called only while the dialog is open.
    QString change() const { return named<QLabel>(QStringLiteral("changeLabel"))->text(); }
    // Looks for any QAbstractButton, which lets the same helper press tabs, quick amounts,
    // channels and pay buttons. A wrong name fails the test instead of crashing in click.
    void press(const QString &name)
    {
        auto *target = named<QAbstractButton>(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        click(target);
    }
    // Typed into `field` (what it held replaced), then its debounce run out.
    void typeAndWait(const QString &fieldName, const QString &text, const QString &tag)
    {
        auto *field = named<QLineEdit>(fieldName);
        ASSERT_NE(field, nullptr) << fieldName.toStdString();
        // With everything selected, the first typed character replaces the old text; otherwise the
        // new text would be added to it.
        deliver([&] { field->selectAll(); });
        typeText(field, text);
        // Checked before the wait: if typing had started no debounce, the wait below would succeed
        // at once and prove nothing.
        ASSERT_TRUE(FFDebouncer::instance().isWaiting(tag));
        ASSERT_TRUE(spinUntil([&] { return !FFDebouncer::instance().isWaiting(tag); }, 6000));
        deliver([] {});
    }
    static const FFAppState &state() { return FFAppState::instance(); }
    // Whether the channel button is drawn inverted (the chosen one).
    bool inverted(const QString &name) const
    {
        // The chosen channel is recognised by its fill, which then equals the theme's primary text
        // colour. The button must exist, as it is not checked for null.
        return button(name)->options().color == FFTheme::of(window.get()).primaryText();
    }
};

TEST_F(PaymentDialog, OpensOnCashWithTheTotalHandedOverAndEmptyNotes)
{
    open();
    EXPECT_EQ(state().cartPaymentAmount(), 123500);
    EXPECT_EQ(state().cartChange(), 0);
    EXPECT_EQ(state().paymentChannel(), "Cash");
    EXPECT_EQ(state().orderNote(), "") << "what the empty fields show is what the order carries";
    EXPECT_EQ(state().paymentNote(), "");
    EXPECT_EQ(change(), "Kembalian: Rp 0");
    EXPECT_EQ(cashField()->placeholderText(), "nominal : 100000");
    EXPECT_EQ(named<QStackedWidget>(QStringLiteral("paymentPages"))->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), cashField()) << "the cashier types the cash at once";
    EXPECT_FALSE(named(QStringLiteral("payBlockedReason"))->isVisible());
    QStringList quick;
    // The first button carries words instead of an amount, as it stands for the exact total; the
    // others show their amount with dots between the thousands.
    for (int i = 0; i < 6; ++i)
        quick << button(QStringLiteral("quickAmount%1").arg(i))->text();
    EXPECT_EQ(
        quick, QStringList({ "Uang Pas", "50.000", "100.000", "200.000", "300.000", "500.000" }));
}

// One quick amount case. `button` is the number at the end of the object name, `change` is
// `amount` less the total of 123500 and goes negative when the cash is short, and `changeShown` is
// the label's text for it.
struct Quick {
    const char *name;
    int button;
    qint64 amount;
    qint64 change;
    const char *changeShown;
};

// GoogleTest finds this overload through the namespace of Quick and prints the case's name in
// messages instead of the raw bytes of the struct.
void PrintTo(const Quick &c, std::ostream *out)
{
    *out << c.name;
}

class QuickAmount : public PaymentDialog, public ::testing::WithParamInterface<Quick> { };

TEST_P(QuickAmount, SetsTheCashAndTheChangeWithoutADebounce)
{
    open();
    // The dialog already opens on 123500, so pressing "Uang Pas" alone would not show that the
    // button does anything. Going to 50000 first makes the second press a real change.
    press(QStringLiteral("quickAmount1")); // something else first
    press(QStringLiteral("quickAmount%1").arg(GetParam().button));
    EXPECT_EQ(state().cartPaymentAmount(), GetParam().amount);
    EXPECT_EQ(state().cartChange(), GetParam().change);
    EXPECT_EQ(cashField()->text(), QString::number(GetParam().amount));
    // The cursor stands behind the last digit, so further typing continues the number.
    EXPECT_EQ(cashField()->cursorPosition(), cashField()->text().size());
    EXPECT_EQ(change(), GetParam().changeShown);
    EXPECT_FALSE(FFDebouncer::instance().isWaiting(ModalPaymentModel::kCashTag)) << "no typed edit";
    EXPECT_TRUE(button(QStringLiteral("payNowButton"))->isEnabled())
        << "cash short of the total is accepted";
}

// Worked from the total: 50000 - 123500 = -73500, shown with the minus before "Rp"; 200000 -
// 123500 = 76500; 500000 - 123500 = 376500. The lambda makes the names part of the test names, so
// they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Buttons, QuickAmount,
    ::testing::Values(Quick { "UangPas", 0, 123500, 0, "Kembalian: Rp 0" },
        Quick { "Short", 1, 50000, -73500, "Kembalian: -Rp 73.500" },
        Quick { "Over", 3, 200000, 76500, "Kembalian: Rp 76.500" },
        Quick { "Largest", 5, 500000, 376500, "Kembalian: Rp 376.500" }),
    [](const auto &info) { return std::string(info.param.name); });

// First a valid amount, 150000 - 123500 = 26500, then four texts that must leave both numbers
// alone. Even "150.000", the way the quick buttons write amounts, is not accepted when typed.
TEST_F(PaymentDialog, ATypedAmountCountsAfterItsDebounceWhenItIsAWholeNumber)
{
    open();
    typeAndWait(
        QStringLiteral("cashAmountField"), QStringLiteral("150000"), ModalPaymentModel::kCashTag);
    EXPECT_EQ(state().cartPaymentAmount(), 150000);
    EXPECT_EQ(state().cartChange(), 26500);
    EXPECT_EQ(change(), "Kembalian: Rp 26.500");
    for (const QString text : { "150.000", "", "seratus", "1e5" }) {
        SCOPED_TRACE(text.toStdString());
        // Typing an empty text would press no key and start no debounce, which typeAndWait treats
        // as a failure. A single space stands in for it and is no number either.
        typeAndWait(QStringLiteral("cashAmountField"), text.isEmpty() ? QStringLiteral(" ") : text,
            ModalPaymentModel::kCashTag);
        EXPECT_EQ(state().cartPaymentAmount(), 150000) << "not a whole number: left as it was";
        EXPECT_EQ(state().cartChange(), 26500);
    }
}

// Spaces around the number and a leading sign are accepted; separators, exponents and letters are
// not. The last text has twenty digits and exceeds the largest 64-bit value, 9223372036854775807,
// so it gives no value instead of a wrapped one.
TEST(CashAmount, IsAWholeDecimalNumberOptionallySigned)
{
    EXPECT_EQ(parseCashAmount(" 150000 "), 150000);
    EXPECT_EQ(parseCashAmount("-5"), -5);
    EXPECT_EQ(parseCashAmount("+7"), 7);
    for (const QString text :
        { "", " ", "150.000", "150,000", "1e5", "12a", "99999999999999999999" })
        EXPECT_FALSE(parseCashAmount(text).has_value()) << text.toStdString();
}

TEST_F(PaymentDialog, TabsAndChannelsChooseThePaymentChannel)
{
    open();
    // Moves the cash away from its opening value, so the check after the channel presses would
    // notice a reset to the total.
    press(QStringLiteral("quickAmount3"));
    // Opening the second tab already chooses its first channel; the cashier need not press a
    // channel button for Debit-Card.
    press(QStringLiteral("tab1"));
    EXPECT_EQ(state().paymentChannel(), "Debit-Card");
    EXPECT_EQ(named<QStackedWidget>(QStringLiteral("paymentPages"))->currentIndex(), 1);
    EXPECT_TRUE(inverted(QStringLiteral("channelButton0")));
    EXPECT_FALSE(inverted(QStringLiteral("channelButton3")));

    press(QStringLiteral("channelButton3"));
    EXPECT_EQ(state().paymentChannel(), "QRIS");
    EXPECT_TRUE(inverted(QStringLiteral("channelButton3")));
    EXPECT_FALSE(inverted(QStringLiteral("channelButton0")));
    for (const auto &[name, channel] :
        { std::pair { "channelButton1", "Credit-Card" }, { "channelButton2", "Transfer-Bank" } }) {
        press(QString::fromLatin1(name));
        EXPECT_EQ(state().paymentChannel(), channel);
    }
    EXPECT_EQ(state().cartPaymentAmount(), 200000) << "the channels leave the cash amount";
    EXPECT_EQ(state().cartChange(), 76500);

    // Going back to the first tab chooses Cash again, although Transfer-Bank was the last channel
    // pressed.
    press(QStringLiteral("tab0"));
    EXPECT_EQ(state().paymentChannel(), "Cash");
    EXPECT_EQ(named<QStackedWidget>(QStringLiteral("paymentPages"))->currentIndex(), 0);
}

// The two tabs each have an order note field, and both write the same value, so the last edit
// wins: "dibungkus" replaces "tanpa gula". The payment note is kept apart and leaves the order
// note as it is.
TEST_F(PaymentDialog, BothOrderNoteFieldsWriteTheOrderNote)
{
    open();
    typeAndWait(QStringLiteral("orderNoteField"), QStringLiteral("tanpa gula"),
        ModalPaymentModel::kOrderNoteTag);
    EXPECT_EQ(state().orderNote(), "tanpa gula");
    press(QStringLiteral("tab1"));
    typeAndWait(QStringLiteral("orderNote2Field"), QStringLiteral("dibungkus"),
        ModalPaymentModel::kOrderNote2Tag);
    EXPECT_EQ(state().orderNote(), "dibungkus");
    typeAndWait(QStringLiteral("paymentNoteField"), QStringLiteral("BCA 1234"),
        ModalPaymentModel::kPaymentNoteTag);
    EXPECT_EQ(state().paymentNote(), "BCA 1234");
    EXPECT_EQ(state().orderNote(), "dibungkus");
}

TEST_F(PaymentDialog, TabReachesEveryControlOfEitherTabAndEnterPresses)
{
    open();
    // Presses Tab `steps` times and notes the name of the control reached each time; an empty
    // entry means that nothing had the focus.
    const auto walk = [](int steps) {
        QStringList seen;
        for (int i = 0; i < steps; ++i) {
            pressKeyOnFocus(Qt::Key_Tab);
            seen << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                 : QString());
        }
        return seen;
    };
    // Starts from the cash field, which has the focus on opening, and comes back to it on the
    // eleventh Tab: the first tab is a closed ring of eleven controls. Adding or moving a control
    // changes this list.
    EXPECT_EQ(walk(11),
        QStringList({ "quickAmount0", "quickAmount1", "quickAmount2", "quickAmount3",
            "quickAmount4", "quickAmount5", "orderNoteField", "payNowButton", "tab0", "tab1",
            "cashAmountField" }));
    pressKeyOnFocus(Qt::Key_Tab);
    pressKeyOnFocus(Qt::Key_Return); // "Uang Pas"
    EXPECT_EQ(state().cartPaymentAmount(), 123500);
    pressKeyOnFocus(Qt::Key_Tab);
    pressKeyOnFocus(Qt::Key_Space); // "50.000"
    EXPECT_EQ(state().cartPaymentAmount(), 50000);

    // Focus is put on the tab directly, so that the next walk has a known start. Its eight steps
    // pass no control of the cash page, which is hidden by then.
    deliver([&] { named(QStringLiteral("tab1"))->setFocus(); });
    pressKeyOnFocus(Qt::Key_Return);
    EXPECT_EQ(state().paymentChannel(), "Debit-Card");
    EXPECT_EQ(walk(8),
        QStringList({ "channelButton0", "channelButton1", "channelButton2", "channelButton3",
            "paymentNoteField", "orderNote2Field", "payNowButton2", "tab0" }));
}

TEST_F(PaymentDialog, ANegativeTotalCannotBePaidAndSaysWhy)
{
    FFAppState::instance().setCartTotal(-3000);
    // Not open(), which waits for 123500 and would fail with this total.
    openPayment(window.get(), closed);
    ASSERT_TRUE(
        spinUntil([&] { return cashField() && cashField()->text() == QLatin1String("-3000"); }));
    // Each tab has its own pay button and reason; the names of the second tab's pair end in "2".
    for (const QString suffix : { "", "2" }) {
        EXPECT_FALSE(button(QStringLiteral("payNowButton") + suffix)->isEnabled());
        EXPECT_EQ(named<QLabel>(QStringLiteral("payBlockedReason") + suffix)->text(),
            "Total negatif: diskon melebihi belanja");
    }
    // Only the first tab's reason is checked for being visible, since the other one lies on the
    // page that is not shown.
    EXPECT_TRUE(named(QStringLiteral("payBlockedReason"))->isVisible());
    click(button(QStringLiteral("payNowButton")));
    // Tried in code as well as by mouse: QAbstractButton::click() does nothing on a disabled
    // button, so neither way may start a payment.
    deliver([&] { button(QStringLiteral("payNowButton"))->click(); });
    EXPECT_TRUE(server.requests.isEmpty()) << "nothing is sent";
}

TEST_F(PaymentDialog, AnAmountTypedAndPaidAtOnceIsTheOneCharged)
{
    open();
    // Does not use typeAndWait, because the payment has to start while the edit is still waiting
    // for its debounce. If the pending text were not taken over, the order would carry 123500 with
    // change 0 instead of 150000 with 26500.
    deliver([&] { cashField()->selectAll(); });
    typeText(cashField(), QStringLiteral("150000"));
    deliver([&] { button(QStringLiteral("payNowButton"))->setFocus(); });
    pressKeyOnFocus(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return named(QStringLiteral("checkoutSuccess")) != nullptr; }));
    // The order is read from the request body, so this checks what was sent and not just what the
    // state holds.
    const auto created = sentTo("/items/Orders");
    ASSERT_FALSE(created.isEmpty());
    const auto order = parseJson(QString::fromUtf8(created.first().body));
    ASSERT_TRUE(order.has_value());
    EXPECT_EQ((*order)["cash_collected"], 150000);
    EXPECT_EQ((*order)["change"], 26500);
    EXPECT_EQ((*order)["payment_channel"], "Cash");
    EXPECT_TRUE(spinUntil([&] { return *closed; })) << "the payment dialog closed";
    EXPECT_EQ(named(QStringLiteral("paymentDialog")), nullptr);
}

TEST_F(PaymentDialog, WhileAPaymentIsSentNeitherEscNorAClickOutsideClosesIt)
{
    // The server accepts the request but does not answer, so the payment stays in progress until
    // the time limit ends it.
    server.reply.silent = true;
    // ApiManager is shared, so its limit is kept here and put back once the payment has ended.
    const int timeLimit = ApiManager::instance().timeLimitMs();
    ApiManager::instance().setTimeLimitMs(1500);
    open();
    press(QStringLiteral("quickAmount3"));
    press(QStringLiteral("payNowButton"));
    // Held across the whole payment; the pointer stays valid because the dialog must not close in
    // that time.
    FFButtonWidget *pay = button(QStringLiteral("payNowButton"));
    ASSERT_TRUE(pay->isBusy()) << "the pay button shows its spinner";
    EXPECT_TRUE(pay->findChild<QWidget *>(QStringLiteral("busySpinner"))->isVisible());
    pressKeyOnFocus(Qt::Key_Escape);
    // The point lies near the corner of the dialog's overlay, outside the payment box.
    click(openDialog(window.get()), QPoint(5, 5));
    EXPECT_FALSE(*closed);
    EXPECT_NE(named(QStringLiteral("paymentDialog")), nullptr);

    // Waits well beyond the limit of 1500 set above, so a slow run is not mistaken for a payment
    // that never ends.
    ASSERT_TRUE(spinUntil([&] { return !pay->isBusy(); }, 10000));
    ApiManager::instance().setTimeLimitMs(timeLimit);
    EXPECT_EQ(shownMessage(), "Order Gagal");
    EXPECT_EQ(named<QLabel>(QStringLiteral("snackBar"))->palette().color(QPalette::Window),
        QColor(0xFFFF5963));
    EXPECT_FALSE(*closed) << "the dialog stays open with its values";
    EXPECT_EQ(state().cartPaymentAmount(), 200000);
    EXPECT_EQ(cashField()->text(), "200000");

    pressKeyOnFocus(Qt::Key_Escape);
    EXPECT_TRUE(spinUntil([&] { return *closed; })) << "closable again once the payment has ended";
}

// ---- the checkout success dialog ---------------------------------------------

class SuccessDialog : public DialogTest { };

QString shown(QWidget *window, const char *value)
{
    auto *label = window->findChild<QLabel *>(QString::fromLatin1(value));
    return label ? label->text() : QStringLiteral("<none>");
}

TEST_F(SuccessDialog, ShowsEveryValueInPlainText)
{
    // The customer name contains markup, to show that it appears letter by letter. `user` and
    // `outlet` are nested objects whose inner fields get labels of their own, and `change` is
    // null, which must read "null" and not 0 or empty.
    const Json order = {
        { "order_number", "DEMO/TRX-050324/Q7K2Z" },
        { "order_time", "05 Mar 2024 14:07" },
        { "customer_name", "<b>Budi</b>" },
        { "user", { { "first_name", "Kasir" } } },
        { "outlet", { { "name", "Outlet Pusat" } } },
        { "status", "pending" },
        { "original_subtotal", 150000 },
        { "discount_amount", 10 },
        { "service_charge", 6750 },
        { "tax", 15592 },
        { "total", 157342 },
        { "payment_channel", "Debit-Card" },
        { "cash_collected", 160000 },
        { "change", nullptr },
    };
    openSuccess(window.get(), order, closed);
    ASSERT_TRUE(spinUntil([&] { return named(QStringLiteral("checkoutSuccess")) != nullptr; }));
    QWidget *w = window.get();
    EXPECT_EQ(shown(w, "value_order_number"), "DEMO/TRX-050324/Q7K2Z");
    EXPECT_EQ(shown(w, "value_order_time"), "05 Mar 2024 14:07");
    EXPECT_EQ(shown(w, "value_customer_name"), "<b>Budi</b>");
    EXPECT_EQ(named<QLabel>(QStringLiteral("value_customer_name"))->textFormat(), Qt::PlainText);
    EXPECT_EQ(shown(w, "value_user_first_name"), "Kasir");
    EXPECT_EQ(shown(w, "value_outlet_name"), "Outlet Pusat");
    EXPECT_EQ(shown(w, "value_status"), "pending");
    // Amounts appear here as they stand in the order, without "Rp" or dots.
    EXPECT_EQ(shown(w, "value_original_subtotal"), "150000");
    EXPECT_EQ(shown(w, "value_discount_amount"), "10");
    EXPECT_EQ(shown(w, "value_total"), "157342");
    EXPECT_EQ(shown(w, "value_payment_channel"), "Debit-Card");
    EXPECT_EQ(shown(w, "value_cash_collected"), "160000");
    EXPECT_EQ(shown(w, "value_change"), "null");
    EXPECT_EQ(named<QLabel>(QStringLiteral("successTitle"))->text(), "Transaksi berhasil");
    EXPECT_EQ(named(QStringLiteral("checkoutSuccess"))->size(), ModalCheckoutSuccessWidget::kSize);
}

TEST_F(SuccessDialog, WithoutAnOrderEveryValueReadsNull)
{
    openSuccess(window.get(), std::nullopt, closed);
    ASSERT_TRUE(spinUntil([&] { return named(QStringLiteral("checkoutSuccess")) != nullptr; }));
    int values = 0;
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->objectName().startsWith(QLatin1String("value_")))
            continue;
        // Counted because the loop would also pass if it found no labels. The 14 matches the
        // values in the order of the test above, nested ones included.
        ++values;
        EXPECT_EQ(label->text(), "null") << label->objectName().toStdString();
    }
    EXPECT_EQ(values, 14);
}

TEST_F(SuccessDialog, OnlyKembaliKePosClosesItAndTheKeyboardGoesBack)
{
    openSuccess(window.get(), Json { { "order_number", "X" } }, closed);
    ASSERT_TRUE(spinUntil([&] { return named(QStringLiteral("checkoutSuccess")) != nullptr; }));
    // This dialog ignores both the click outside and Esc, unlike the payment dialog, which Esc
    // closes when no payment is running.
    click(openDialog(window.get()), QPoint(5, 5));
    pressKeyOnFocus(Qt::Key_Escape);
    for (const char *name : { "printOrderButton", "transactionDetailButton" })
        click(named(QString::fromLatin1(name)));
    EXPECT_FALSE(*closed);
    EXPECT_EQ(shownMessage(), "") << "these two change nothing on screen";
    EXPECT_EQ(shown(window.get(), "value_order_number"), "X");

    // By keyboard: Tab to "Kembali ke POS", Enter.
    for (int i = 0;
         i < 4 && QApplication::focusWidget()->objectName() != QLatin1String("backToPosButton");
         ++i)
        pressKeyOnFocus(Qt::Key_Tab);
    // The loop above gives up after four Tabs whether or not it arrived, so this check is needed
    // before Enter is pressed.
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "backToPosButton");
    pressKeyOnFocus(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return *closed; }));
    // `behind` had the focus before the dialog opened, as SetUp arranged.
    EXPECT_TRUE(spinUntil([&] { return behind->hasFocus(); }, 1000))
        << "the keyboard is back where it was";
}

TEST_F(SuccessDialog, CetakNotaTellsTheCashierWhyNothingPrinted)
{
    openSuccess(window.get(), Json { { "order_number", "X" } }, closed);
    ASSERT_TRUE(spinUntil([&] { return named(QStringLiteral("checkoutSuccess")) != nullptr; }));
    click(named(QStringLiteral("printReceiptButton")));
    ASSERT_TRUE(spinUntil(
        [&] { return !named<FFButtonWidget>(QStringLiteral("printReceiptButton"))->isBusy(); }));
    // Whether printing works depends on the machine, so the expected text comes from making the
    // same kind of call directly. If it reports a failure, the cashier must have seen that text;
    // if not, no message may show.
    const PrintReport report
        = run(sendPrinter(FFAppState::instance().printerSetName(), Json::object()));
    EXPECT_EQ(shownMessage(), report.failure.value_or(QString()));
    EXPECT_FALSE(*closed);
}

} // namespace
