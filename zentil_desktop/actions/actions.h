#pragma once

#include "backend/schema/structs/items_struct.h"
#include "ff/custom_functions.h"

#include <QCoro/QCoroTask>

class FFAppState;

// Recomputes every cart total from the cart lines, in a fixed order:
// subtotal, discount, subtotal after discount with the service charge, tax,
// total. Listeners are notified after each of the five steps.
QCoro::Task<> recalculateAllGlobal();
void recalculateTotals(FFAppState &state);

// Puts an item into the cart under the SKU key: a known SKU raises its line's
// quantity, a new one becomes a line priced for the current order type. The
// line subtotals are then recomputed; the caller recomputes the totals.
void addItemToCart(FFAppState &state, const QString &sku, const ItemsStruct &item);
// The scanner's path: the first catalogue item with exactly this SKU; false
// (and nothing changed) when the catalogue has none.
bool addScannedCodeToCart(FFAppState &state, const QString &code);

// What the order document takes from the state store, as it stands now.
OrderDocumentInputs orderDocumentInputs(const FFAppState &state);
