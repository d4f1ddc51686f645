// The cart's stored text as it is written at each change: the same text as
// the whole list encoded anew, whichever way the list changed.
#include "store/persisted_values.h"

#include "backend/schema/structs/cart_items_struct.h"

#include <gtest/gtest.h>

namespace {

// "B3" is a line of SKU "B" with 3 pieces; "B" alone is one piece.
QList<CartItemsStruct> lines(const QStringList &texts)
{
    QList<CartItemsStruct> cart;
    for (const QString &text : texts) {
        const qint64 qty = text.size() > 1 ? text.mid(1).toLongLong() : 1;
        cart << CartItemsStruct({ .sku = text.left(1),
            .qty = qty,
            .price = 1000,
            .subtotal = qty * 1000,
            .product = ProductsStruct({ .name = "Kopi \"Susu\", Aren" }) });
    }
    return cart;
}

struct Changes {
    const char *name;
    QList<QStringList> steps;
};

class RecordListTextsTest : public ::testing::TestWithParam<Changes> { };

TEST_P(RecordListTextsTest, WritesWhatTheWholeListEncodesTo)
{
    persisted::RecordListTexts<CartItemsStruct> texts;
    for (const QStringList &step : GetParam().steps) {
        const QList<CartItemsStruct> cart = lines(step);
        EXPECT_EQ(texts.encode(cart), persisted::Codec<QList<CartItemsStruct>>::encode(cart))
            << step.join(' ').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Carts, RecordListTextsTest,
    ::testing::Values(
        Changes { "Scans", { {}, { "A" }, { "A", "B" }, { "A", "B2" }, { "A2", "B2" } } },
        Changes {
            "MiddleLineDeleted", { { "A", "B", "C", "D" }, { "A", "C", "D" }, { "A", "D" } } },
        Changes { "FirstAndLastDeleted", { { "A", "B", "C" }, { "B", "C" }, { "B" } } },
        Changes { "ClearedAndScannedAgain", { { "A", "B" }, {}, { "B" } } },
        Changes {
            "LineInsertedAndReordered", { { "A", "C" }, { "A", "B", "C" }, { "C", "B", "A" } } },
        Changes { "SameSkuTwice", { { "A", "A2" }, { "A2", "A" }, { "A2" } } }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
