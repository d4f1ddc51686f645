#pragma once

// What the cashier's choices on the POS screen write to the sale in the
// state store: a scanned code, the order type, clearing the cart, signing
// out. The totals are recomputed by the caller (recalculateAllGlobal).

#include "actions/actions.h"

#include <optional>

class FFAppState;

// The scanner's code into the cart, its line subtotals recomputed. A blank
// code changes nothing at all.
AddToCart scanIntoCart(FFAppState &state, const QString &code);

// The sale takes another order type (none is 0): its label goes with it and
// the lines go, since their prices were fixed for the former type.
void switchOrderType(FFAppState &state, std::optional<qint64> id);

// An empty cart: no lines, no unfinished checkout, no discount.
void clearSale(FFAppState &state);

// What a signed-out till forgets besides the cart: the customer, the user
// and the active outlet.
void forgetSession(FFAppState &state);
