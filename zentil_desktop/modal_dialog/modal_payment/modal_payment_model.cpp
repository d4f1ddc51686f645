/*
 * Holds the state behind the payment dialog: the channel, the cash handed over, the notes, and the
 * steps that pay a sale or keep it for later. Typed values reach the app state only after a pause,
 * through debounced callbacks that pay() flushes first and dispose() cancels. pay() builds the
 * order items from the cart and runs the checkout; when that fails because the back office is
 * away, it sets offersLater_, without which keepForLater() does nothing. paying_ is shared by
 * both, so that only one of them runs at a time.
 */
#include "modal_dialog/modal_payment/modal_payment_model.h"

#include "actions/actions.h"
#include "app_state.h"
#include "auth/custom_auth/auth_util.h"
#include "backend/api_requests/api_manager.h"
#include "ff/core/ff_util.h"
#include "ff/core/ff_waits.h"
#include "ff/widgets/ff_debounce.h"
#include "ff/widgets/ff_dialog.h"
#include "ff/widgets/ff_tab_controller.h"
#include "sale/custom_functions.h"
#include "till/outbox.h"
#include "till/unsent_sale.h"

#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Used both to flush before paying and to cancel on dispose. A new debounced field needs its tag
// here; otherwise its last text could miss the payment, or its callback could run after the model
// is gone.
const QStringList &debounceTags()
{
    static const QStringList tags { ModalPaymentModel::kCashTag, ModalPaymentModel::kOrderNoteTag,
        ModalPaymentModel::kOrderNote2Tag, ModalPaymentModel::kPaymentNoteTag };
    return tags;
}

// A back office the outbox found away a moment ago gets a short try: the
// cashier waits at most this long per request before "Simpan, kirim nanti"
// is offered, instead of the full time limit.
constexpr int kShortTryMs = 3000;
constexpr qint64 kRecentlyAwaySecs = 120;

bool backOfficeRecentlyAway()
{
    const Outbox &outbox = Outbox::instance();
    const std::optional<QDateTime> failed = outbox.lastFailure();
    // Needs a sale still waiting as well as a fresh failure: one 119 seconds old counts, one 120
    // seconds old does not.
    return outbox.waitingCount() > 0 && failed
        && failed->secsTo(QDateTime::currentDateTime()) < kRecentlyAwaySecs;
}

// The client's time limit lowered while it lives, when `lower` says so.
class ShortTry final {
public:
    explicit ShortTry(bool lower)
        : kept_(ApiManager::instance().timeLimitMs())
    {
        // std::min only ever lowers the limit: 30000 becomes 3000, while 2000 stays 2000.
        if (lower)
            ApiManager::instance().setTimeLimitMs(std::min(kept_, kShortTryMs));
    }
    // Restores the limit on every way out of the scope, including an exception or the destruction
    // of a waiting coroutine.
    ~ShortTry() { ApiManager::instance().setTimeLimitMs(kept_); }
    // A copy would put the limit back a second time, at a moment of its own.
    ShortTry(const ShortTry &) = delete;
    ShortTry &operator=(const ShortTry &) = delete;

private:
    const int kept_;
};

// A typed value counts once the cashier has paused this long after the last key.
int typingPauseMs()
{
    return int(FFWaits::current().typingPause.count());
}

} // namespace

// Accepts only whole digits with an optional sign, after trimming: " 150000 " gives 150000, while
// an empty text, "150.000" and "12a" give nothing. A number too large for qint64 passes the
// pattern but fails the conversion, and gives nothing too.
std::optional<qint64> parseCashAmount(const QString &text)
{
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    const QString trimmed = text.trimmed();
    if (!whole.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 amount = trimmed.toLongLong(&ok);
    return ok ? std::optional(amount) : std::nullopt;
}

QString changeText(qint64 change)
{
    const QString grouped = formatNumber(change, std::nullopt);
    // The minus is moved in front of the currency: a grouped text of "-500" becomes "Kembalian:
    // -Rp 500".
    const bool negative = grouped.startsWith(QLatin1Char('-'));
    return QStringLiteral("Kembalian: %1Rp %2")
        .arg(negative ? QStringLiteral("-") : QString(), negative ? grouped.mid(1) : grouped);
}

ModalPaymentModel::ModalPaymentModel()
    : tabBarController(std::make_unique<FFTabController>(2))
{
}

// Defined here, where FFTabController is a complete type, as the unique_ptr needs in order to
// delete it.
ModalPaymentModel::~ModalPaymentModel() = default;

void ModalPaymentModel::dispose()
{
    // Typing left waiting dies with the dialog.
    FFDebouncer::instance().cancel(debounceTags());
}

// Starts each payment afresh as cash for the exact total, so the change is 0 and nothing remains
// of the previous sale's notes.
void ModalPaymentModel::open()
{
    FFAppState &state = FFAppState::instance();
    state.setPaymentChannel(payment_channel::cash);
    state.setCartPaymentAmount(state.cartTotal());
    state.setCartChange(0);
    state.setOrderNote(QString());
    state.setPaymentNote(QString());
    if (cartPaymentAmountField)
        cartPaymentAmountField->setText(QString::number(state.cartTotal()));
    redraw();
}

void ModalPaymentModel::chooseTab(int tab)
{
    // Any tab but the first starts on the debit card; chooseChannel() can then set another
    // channel.
    FFAppState::instance().setPaymentChannel(
        tab == 0 ? payment_channel::cash : payment_channel::debitCard);
    redraw();
}

void ModalPaymentModel::chooseChannel(const QString &channel)
{
    FFAppState::instance().setPaymentChannel(channel);
    redraw();
}

// The change is not held at zero: for a total of 120000, cash of 150000 gives 30000 and cash of
// 100000 gives -20000. It does not redraw, so callers do that once they have finished.
void ModalPaymentModel::setCashAmount(qint64 amount)
{
    FFAppState &state = FFAppState::instance();
    state.setCartPaymentAmount(amount);
    state.setCartChange(amount - state.cartTotal());
}

void ModalPaymentModel::chooseQuickAmount(std::optional<qint64> amount)
{
    // No amount means the exact total, which makes the change 0.
    const qint64 cash = amount.value_or(FFAppState::instance().cartTotal());
    setCashAmount(cash);
    if (cartPaymentAmountField) {
        // setText is no edit: it starts no debounce (textEdited stays silent).
        cartPaymentAmountField->setText(QString::number(cash));
        cartPaymentAmountField->setCursorPosition(int(cartPaymentAmountField->text().size()));
    }
    redraw();
}

void ModalPaymentModel::cashTyped(const QString &text)
{
    // Cancelled with the dialog (dispose), so `this` is alive when it fires.
    FFDebouncer::instance().debounce(kCashTag, typingPauseMs(), [this, text] {
        // Text that is not a whole amount changes nothing: the last valid amount and its change
        // stay in force.
        if (const auto amount = parseCashAmount(text)) {
            setCashAmount(*amount);
            redraw();
        }
    });
}

// The tag comes from the caller, so each note field has its own pause, though both write the same
// order note and the last to fire wins.
void ModalPaymentModel::orderNoteTyped(const QString &tag, const QString &text)
{
    FFDebouncer::instance().debounce(tag, typingPauseMs(), [this, text] {
        FFAppState::instance().setOrderNote(text);
        redraw();
    });
}

void ModalPaymentModel::paymentNoteTyped(const QString &text)
{
    FFDebouncer::instance().debounce(kPaymentNoteTag, typingPauseMs(), [this, text] {
        FFAppState::instance().setPaymentNote(text);
        redraw();
    });
}

bool ModalPaymentModel::payable() const
{
    // A total of 0 can be paid; only a negative one is refused.
    return FFAppState::instance().cartTotal() >= 0;
}

QCoro::Task<std::optional<CheckoutResult>> ModalPaymentModel::pay(QPointer<FFDialogContent> dialog)
{
    // A cashier who types 150000 and presses at once pays 150000.
    FFDebouncer::instance().flush(debounceTags());
    if (paying_ || !payable() || !dialog)
        co_return std::nullopt;
    paying_ = true;
    dialog->setHeldOpen(true);
    FFAppState &state = FFAppState::instance();
    // 1. The item lines, from a copy of the cart.
    const QString companyId = state.company().id();
    // Must precede the making of the sale below, which takes its lines from state.orderItems().
    state.setOrderItems(
        generateOrderItems(state.outletActive(), companyId, state.CartItemsState()));
    redraw();
    // 2-5. The order, its lines, the stock and the read-back.
    CheckoutSale sale { orderDocumentInputs(state), state.orderItems() };
    const QString token = currentAuthenticationToken().value_or(QString());
    CheckoutResult result;
    {
        // The block limits the lowered time limit to the checkout; it is restored before the
        // result is looked at.
        const ShortTry shortTry(backOfficeRecentlyAway());
        auto paying = checkout(state, std::move(sale), token);
        result = co_await std::move(paying);
    }
    if (!dialog)
        co_return std::nullopt;
    paying_ = false;
    // Keeping the sale is offered only when all three hold: it is unpaid, the failure means the
    // back office is away, and the outbox can keep it. Each attempt sets this anew, so an offer
    // from an earlier failure does not linger.
    offersLater_
        = !result.paid && backOfficeAway(result.failedStatus) && Outbox::instance().canKeep();
    dialog->setHeldOpen(false);
    redraw();
    co_return result;
}

QCoro::Task<std::optional<Json>> ModalPaymentModel::keepForLater(QPointer<FFDialogContent> dialog)
{
    if (paying_ || !offersLater_ || !dialog)
        co_return std::nullopt;
    paying_ = true;
    dialog->setHeldOpen(true);
    auto keeping = keepUnsent(FFAppState::instance(), Outbox::instance());
    std::optional<Json> order = co_await std::move(keeping);
    if (!dialog)
        co_return std::nullopt;
    paying_ = false;
    // Once the sale is kept the offer ends, so the same sale is not kept twice. If keeping failed,
    // the offer stays and can be tried again.
    offersLater_ = !order;
    dialog->setHeldOpen(false);
    co_return order;
}
