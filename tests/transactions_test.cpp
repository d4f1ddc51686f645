// The rows of the Transactions screen's list: the cells of each order read
// from a reply, in the order given.
#include "pages/transactions/order_list_model.h"
#include "till/transactions_load.h"

#include <gtest/gtest.h>

namespace {

// Feeds orders read from a JSON reply into the list's model and compares, row by row, the text of
// each cell, the order id and the object name.
TEST(TransactionsRows, CellsOfEachOrderInTheOrderGiven)
{
    // The later entries leave fields out: a missing name gives an empty cell, a missing total Rp0,
    // and a missing or unknown status a dash. The numeric id 44 comes back as text.
    const QList<OrdersStruct> orders = ordersFromBody(Json::parse(R"({"data": [
        {"id": "u1", "order_number": "A01", "customer_name": "Budi", "total": 15000, "status": "completed"},
        {"id": "u2", "order_number": "A02", "customer_name": "Sari", "total": 2500000, "status": "pending"},
        {"id": "u3", "order_number": "A03", "total": 0, "status": "cancel"},
        {"id": 44, "status": "refunded"},
        {}
    ]})"));
    const QList<QStringList> expected {
        { "A01", "Budi", "Rp15.000", "Lunas", "u1" },
        { "A02", "Sari", "Rp2.500.000", "Belum lunas", "u2" },
        { "A03", "", "Rp0", "Dibatalkan", "u3" },
        { "", "", "Rp0", "-", "44" },
        { "", "", "Rp0", "-", "" },
    };
    OrderListModel rows;
    rows.show(orders);
    ASSERT_EQ(rows.rowCount(), expected.size());
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QModelIndex index = rows.index(row);
        QStringList cells;
        for (int c = 0; c < OrderListModel::kCells; ++c)
            cells << index.data(OrderListModel::cellRole(c)).toString();
        // The id is no cell of the list, so it is added as a fifth text for the comparison.
        cells << rows.orderIdAt(row);
        EXPECT_EQ(cells, expected[row]) << row;
        EXPECT_EQ(index.data(OrderListModel::ObjectNameRole).toString(),
            QStringLiteral("transactionRow%1").arg(row));
    }
    // One past the last row gives an empty id.
    EXPECT_EQ(rows.orderIdAt(rows.rowCount()), "");
    // A new list replaces the old rows and is not added to them.
    rows.show({});
    EXPECT_EQ(rows.rowCount(), 0);
}

} // namespace
