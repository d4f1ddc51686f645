/*
 * Offers the back office's discounts and puts a chosen one on the sale. offeredDiscounts takes the
 * reply of fetchDiscounts and stores its rows, or falls back on those stored before.
 * discountChoice turns one row into an amount, type and id, which applyDiscountChoice writes to
 * the state through setters, without an update call.
 */
#include "till/discounts.h"

#include "app_state.h"
#include "backend/api_requests/api_calls.h"
#include "ff/core/ff_util.h"
#include "sale/custom_functions.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDiscounts, "zentil.discounts")

QCoro::Task<ApiCallResponse> fetchDiscounts(QString token)
{
    co_return co_await DirectusDevGroup::getDiscountsCall.call(token);
}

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

OfferedDiscounts offeredDiscounts(FFAppState &state, const ApiCallResponse &reply)
{
    const std::optional<Json> data = reply.get(QStringLiteral("$.data"), true);
    // An empty array is a good answer and replaces the stored list; the fallback, marked by true,
    // is for a failed reply or one whose data is no array.
    if (!reply.succeeded() || !data || !data->is_array())
        return { state.discountLists(), true };
    QList<Json> rows = discountRows(reply);
    state.setDiscountLists(rows);
    return { std::move(rows), false };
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
    // Stays empty whether the cast gives none or throws, so either way the row yields no choice
    // and no exception reaches the caller.
    std::optional<qint64> whole;
    try {
        whole = castToType<qint64>(amount ? &*amount : nullptr);
    } catch (const CastError &error) {
        qCDebug(lcDiscounts) << "Discount not chosen:" << error.what();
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
    // Worked out from the subtotal at this moment; the amount and type stored next are the terms
    // it came from.
    state.setCartDiscount(recalculateDiscount(state.cartSubtotal(), choice.amount, choice.type));
    state.setCartDiscountAmount(choice.amount);
    state.setCartDiscountType(choice.type);
    state.setSelectedDiscount(choice.id);
}
