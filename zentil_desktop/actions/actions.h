#pragma once

#include "backend/schema/structs/items_struct.h"
#include "sale/custom_functions.h"

#include <QCoro/QCoroTask>

class FFAppState;

// Recomputes every cart total from the cart lines, in a fixed order:
// subtotal, discount, subtotal after discount with the service charge, tax,
// total. Listeners are notified once, when all five are set.
QCoro::Task<> recalculateAllGlobal();
void recalculateTotals(FFAppState &state);

// What became of an item offered to the cart.
enum class AddToCart {
    Added,
    // Only spaces, or nothing: a stray Enter, not a code.
    BlankCode,
    // No catalogue item has exactly this SKU.
    NotFound,
    // The item has no price for the chosen order type.
    NoPrice,
};
// The short line the cashier is shown for it; none when there is nothing to say.
std::optional<QString> addToCartMessage(AddToCart result);

// Puts an item into the cart under the SKU key: a known SKU raises its line's
// quantity, a new one becomes a line priced for the current order type, unless
// the item has no price for it (then nothing changes). The line subtotals are
// then recomputed; the caller recomputes the totals.
AddToCart addItemToCart(FFAppState &state, const QString &sku, const ItemsStruct &item);
// The scanner's path: the first catalogue item with exactly this SKU (the code
// as typed, untrimmed). A blank code, an unknown SKU or a missing price change
// nothing.
AddToCart addScannedCodeToCart(FFAppState &state, const QString &code);

// What the order document takes from the state store, as it stands now.
OrderDocumentInputs orderDocumentInputs(const FFAppState &state);

// A till that has chosen no printer yet starts with the one its settings
// name; a choice made on the printer settings screen always wins.
void chooseDefaultPrinter(FFAppState &state, const QString &defaultPrinter);
