/*
 * Keeps the list of discounts current and applies the chosen one. Opening starts a first request
 * and ties further ones to the store's changed signal; two flags fold overlapping asks into one
 * loop, so one request runs at a time. An answer replaces the response and the offered list before
 * the redraw.
 */
#include "modal_dialog/modal_discount/modal_discount_model.h"

#include "app_state.h"
#include "auth/custom_auth/auth_util.h"
#include "ff/widgets/ff_dialog.h"

void ModalDiscountModel::open(FFDialogContent *dialog)
{
    const QPointer<FFDialogContent> alive(dialog);
    loadDiscounts(alive);
    QObject::connect(&FFAppState::instance(), &FFAppState::changed, dialog,
        [this, alive] { loadDiscounts(alive); });
}

QCoro::Task<> ModalDiscountModel::loadDiscounts(QPointer<FFDialogContent> dialog)
{
    // Three asks during one request only set the flag, so they cost one further request, not
    // three.
    if (loading_) {
        askAgain_ = true;
        co_return;
    }
    loading_ = true;
    do {
        askAgain_ = false;
        const QString token = currentAuthenticationToken().value_or(QString());
        ApiCallResponse reply = co_await fetchDiscounts(token);
        if (!dialog)
            co_return;
        discountsResponse = reply;
        offered = offeredDiscounts(FFAppState::instance(), reply);
        redraw();
    } while (askAgain_);
    loading_ = false;
}

QCoro::Task<> ModalDiscountModel::chooseDiscount(QPointer<FFDialogContent> dialog, Json discount)
{
    const std::optional<DiscountChoice> choice = discountChoice(discount);
    if (!choice)
        co_return;
    applyDiscountChoice(FFAppState::instance(), *choice);
    if (dialog)
        Q_EMIT dialog->closeRequested();
}
