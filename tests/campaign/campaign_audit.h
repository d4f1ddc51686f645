#pragma once

#include "campaign/campaign_cashier.h"

#include <QMap>
#include <QStringList>

namespace campaign {

// The stock of every catalogue item at an outlet, by item id.
using StockLevels = QMap<QString, qint64>;

// What the back office holds against what the campaign sold.
struct Audit {
    int ordersStored = 0; // with the order number of one of the sales
    int duplicates = 0; // orders beyond the first of a sale
    int lost = 0; // sales with no order
    int wrongLines = 0; // sales whose one order holds other lines
    int stockMismatches = 0; // items whose stock did not fall by what was sold
    QStringList findings; // what went wrong, sale by sale
};

// Read straight from the back office, past any proxy.
StockLevels readStock(const QString &outletId, const QString &token);
QMap<QString, QList<Json>> readOrders(const QStringList &numbers, const QString &token);

Audit audit(const QList<SaleRecord> &sales, const QMap<QString, QList<Json>> &orders,
    const StockLevels &before, const StockLevels &after);

} // namespace campaign
