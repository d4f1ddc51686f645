#pragma once

// How the POS screen's cart rows follow the cart: the rows of lines still
// there stay, and only what changed is removed, added or drawn again, so a
// scan costs the same in a cart of 200 lines as in an empty one.

#include "backend/schema/structs/cart_items_struct.h"

#include <QList>

// From the lines the rows show to the lines the cart holds now. Rows are
// matched to lines by SKU from the front and, when rows only go, from the
// back too; the rows between go and new ones take their place. New rows
// only ever come after every kept row, so rows stay in the order they were
// made (the order Tab follows).
struct CartRowsChange {
    // Rows before this position stay where they are.
    qsizetype from = 0;
    // Shown rows that go, from `from` on.
    qsizetype removed = 0;
    // New rows that come at `from`.
    qsizetype added = 0;
    // Kept rows whose line changed, by their position in the cart now.
    QList<qsizetype> changed;

    // Kept rows after the change stand at other positions than before.
    bool shiftsRows() const { return removed != added; }
    bool operator==(const CartRowsChange &) const = default;
};

CartRowsChange cartRowsChange(
    const QList<CartItemsStruct> &shown, const QList<CartItemsStruct> &now);
