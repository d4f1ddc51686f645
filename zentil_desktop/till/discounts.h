#pragma once

// The business's discounts: the list the discount dialog offers and what
// choosing one writes to the sale.

#include "backend/api_requests/api_manager.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <optional>

class FFAppState;

QCoro::Task<ApiCallResponse> fetchDiscounts(QString token);

// The discounts of a GetDiscountsCall reply, in its order; none when it
// carries no "data" list.
QList<Json> discountRows(const ApiCallResponse &reply);

// The discounts to offer after `reply`: its rows, kept in `state` for a till
// that cannot reach the back office later; the kept ones when it failed.
struct OfferedDiscounts {
    QList<Json> rows;
    bool fromLastLoad = false; // the reply failed: these are the kept ones
};
OfferedDiscounts offeredDiscounts(FFAppState &state, const ApiCallResponse &reply);

// A discount's member as the list shows it: its JSON text, "null" when missing.
QString discountText(const Json &discount, const char *member);

// What choosing a discount stores.
struct DiscountChoice {
    qint64 amount = 0;
    QString type;
    QString id;
};
// None when the discount's amount is not a whole number: it cannot be chosen.
std::optional<DiscountChoice> discountChoice(const Json &discount);
// Puts the discount on the cart: its rupiah value for the current subtotal,
// and its amount and type (written through to the user's store) and id.
void applyDiscountChoice(FFAppState &state, const DiscountChoice &choice);
