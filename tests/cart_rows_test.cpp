// Which cart rows the POS screen keeps, removes, adds and draws again when
// the cart changes: each change of a sale touches only the rows it must.
#include "till/cart_rows.h"

#include <gtest/gtest.h>

namespace {

// "B3" is a line of SKU "B" with 3 pieces; "B" alone is one piece.
QList<CartItemsStruct> lines(const QStringList &texts)
{
    QList<CartItemsStruct> cart;
    for (const QString &text : texts) {
        const qint64 qty = text.size() > 1 ? text.mid(1).toLongLong() : 1;
        cart << CartItemsStruct(
            { .sku = text.left(1), .qty = qty, .price = 1000, .subtotal = qty * 1000 });
    }
    return cart;
}

struct RowsCase {
    const char *name;
    QStringList shown;
    QStringList now;
    CartRowsChange change;
};

class CartRows : public ::testing::TestWithParam<RowsCase> { };

TEST_P(CartRows, TouchOnlyWhatChanged)
{
    const RowsCase &rows = GetParam();
    const CartRowsChange change = cartRowsChange(lines(rows.shown), lines(rows.now));
    EXPECT_EQ(change.from, rows.change.from);
    EXPECT_EQ(change.removed, rows.change.removed);
    EXPECT_EQ(change.added, rows.change.added);
    EXPECT_EQ(change.changed, rows.change.changed);
}

INSTANTIATE_TEST_SUITE_P(Changes, CartRows,
    ::testing::Values(RowsCase { "FirstLine", {}, { "A" }, { 0, 0, 1, {} } },
        RowsCase { "NewLineAtTheEnd", { "A", "B" }, { "A", "B", "C" }, { 2, 0, 1, {} } },
        RowsCase { "RepeatedLine", { "A", "B", "C" }, { "A", "B2", "C" }, { 3, 0, 0, { 1 } } },
        RowsCase { "Unchanged", { "A", "B" }, { "A", "B" }, { 2, 0, 0, {} } },
        RowsCase {
            "MiddleLineDeleted", { "A", "B", "C", "D" }, { "A", "C", "D" }, { 1, 1, 0, {} } },
        RowsCase { "FirstLineDeleted", { "A", "B", "C" }, { "B", "C" }, { 0, 1, 0, {} } },
        RowsCase { "LastLineDeleted", { "A", "B", "C" }, { "A", "B" }, { 2, 1, 0, {} } },
        RowsCase { "Cleared", { "A", "B" }, {}, { 0, 2, 0, {} } },
        RowsCase { "OtherLinesAltogether", { "A", "B" }, { "C" }, { 0, 2, 1, {} } },
        // Rows after an inserted line are made again, so none stands
        // before a row made earlier.
        RowsCase { "LineInsertedInTheMiddle", { "A", "C" }, { "A", "B", "C" }, { 1, 1, 2, {} } },
        RowsCase { "KeptLinesChangedOnBothSides", { "A", "B", "C", "D" }, { "A2", "C3", "D" },
            { 1, 1, 0, { 0, 1 } } },
        RowsCase { "SameSkuTwice", { "A", "A" }, { "A2" }, { 1, 1, 0, { 0 } } }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CartRowsChange, SaysWhetherKeptRowsMove)
{
    EXPECT_TRUE(cartRowsChange(lines({ "A", "B" }), lines({ "B" })).shiftsRows());
    EXPECT_FALSE(cartRowsChange(lines({ "A", "B" }), lines({ "A", "C" })).shiftsRows());
    EXPECT_FALSE(cartRowsChange(lines({ "A" }), lines({ "A3" })).shiftsRows());
}

} // namespace
