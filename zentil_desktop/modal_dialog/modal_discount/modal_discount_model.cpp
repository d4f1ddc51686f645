#include "modal_dialog/modal_discount/modal_discount_model.h"

#include "app_state.h"
#include "auth/custom_auth/auth_util.h"
#include "backend/api_requests/api_calls.h"
#include "ff/core/ff_util.h"
#include "ff/widgets/ff_dialog.h"
#include "ff/widgets/ff_log.h"
#include "sale/custom_functions.h"

QList<Json> discountRows(const ApiCallResponse &reply)
{
    QList<Json> rows;
    const std::optional<Json> data = reply.get(QStringLiteral("$.data"), true);
    if (!data || !data->is_array())
        return rows;
    for (const Json &discount : *data)
        rows.append(discount);
    return rows;
}

QString discountText(const Json &discount, const char *member)
{
    const std::optional<Json> value
        = getJsonField(discount, QStringLiteral("$.") + QLatin1String(member));
    return jsonText(value ? &*value : nullptr);
}

std::optional<DiscountChoice> discountChoice(const Json &discount)
{
    const std::optional<Json> amount = getJsonField(discount, QStringLiteral("$.amount"));
    std::optional<qint64> whole;
    try {
        whole = castToType<qint64>(amount ? &*amount : nullptr);
    } catch (const CastError &error) {
        qCDebug(lcUi) << "Discount not chosen:" << error.what();
    }
    if (!whole)
        return std::nullopt;
    return DiscountChoice {
        .amount = *whole,
        .type = discountText(discount, "type"),
        .id = discountText(discount, "id"),
    };
}

void applyDiscountChoice(FFAppState &state, const DiscountChoice &choice)
{
    state.setCartDiscount(recalculateDiscount(state.cartSubtotal(), choice.amount, choice.type));
    state.setCartDiscountAmount(choice.amount);
    state.setCartDiscountType(choice.type);
    state.setSelectedDiscount(choice.id);
}

QCoro::Task<> ModalDiscountModel::loadDiscounts(QPointer<FFDialogContent> dialog)
{
    if (loading_) {
        askAgain_ = true;
        co_return;
    }
    loading_ = true;
    do {
        askAgain_ = false;
        const QString token = currentAuthenticationToken().value_or(QString());
        ApiCallResponse reply = co_await DirectusDevGroup::getDiscountsCall.call(token);
        if (!dialog)
            co_return;
        discountsResponse = reply;
        rebuild();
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
