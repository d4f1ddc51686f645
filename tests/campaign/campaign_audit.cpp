#include "campaign/campaign_audit.h"

#include "support/checkout_fixture.h"

namespace campaign {

using namespace test_support;

namespace {

// Orders are read this many numbers at a time.
constexpr qsizetype kNumbersPerRead = 50;

bool holds(const Json &stored, const Json &expected)
{
    for (auto it = expected.begin(); it != expected.end(); ++it)
        if (!stored.contains(it.key()) || jsonText(&stored[it.key()]) != jsonText(&it.value()))
            return false;
    return true;
}

bool sameLines(const Json &order, QList<Json> expected)
{
    QList<Json> lines;
    if (order.contains("order_items") && order["order_items"].is_array())
        for (const Json &line : order["order_items"])
            lines << line;
    if (lines.size() != expected.size())
        return false;
    const auto byProduct = [](const Json &a, const Json &b) { return lineKey(a) < lineKey(b); };
    std::sort(lines.begin(), lines.end(), byProduct);
    std::sort(expected.begin(), expected.end(), byProduct);
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!holds(lines[i], expected[i]))
            return false;
    return true;
}

QString finding(const SaleRecord &sale, const QString &what)
{
    return QStringLiteral("sale %1 (order %2, %3 presses): %4\n    requests: %5")
        .arg(sale.index)
        .arg(sale.orderNumber)
        .arg(sale.presses)
        .arg(what, sale.requests.join(QStringLiteral(", ")));
}

void auditSale(const SaleRecord &sale, const QList<Json> &stored, Audit &result)
{
    result.ordersStored += int(stored.size());
    if (stored.isEmpty()) {
        ++result.lost;
        result.findings << finding(sale, QStringLiteral("no order stored"));
    } else if (stored.size() > 1) {
        result.duplicates += int(stored.size()) - 1;
        result.findings << finding(sale, QStringLiteral("%1 orders stored").arg(stored.size()));
    } else if (!sameLines(stored.first(), sale.lines)) {
        ++result.wrongLines;
        result.findings << finding(sale, QStringLiteral("its order holds other lines"));
    }
    if (sale.end == SaleEnd::Stuck)
        result.findings << finding(sale, QStringLiteral("the cashier gave up"));
    if (sale.renumbered)
        result.findings << finding(sale, QStringLiteral("a press changed its order number"));
}

} // namespace

StockLevels readStock(const QString &outletId, const QString &token)
{
    StockLevels levels;
    const auto reply = run(getStocksCall.call("fields=*.*&filter[outlet][_eq]="
            + encodeUriComponent(outletId) + "&filter[deleted][_eq]=false",
        token));
    for (const Json &row : dataRows(reply)) {
        const auto stock = StocksStruct::fromMap(row);
        levels[stock.items().id()] = stock.stock();
    }
    return levels;
}

QMap<QString, QList<Json>> readOrders(const QStringList &numbers, const QString &token)
{
    QMap<QString, QList<Json>> orders;
    for (qsizetype from = 0; from < numbers.size(); from += kNumbersPerRead) {
        QStringList batch;
        for (const QString &number : numbers.mid(from, kNumbersPerRead))
            batch << encodeUriComponent(number);
        const auto reply = run(getOrderCall.call(QStringLiteral("filter[order_number][_in]=")
                + batch.join(QLatin1Char(',')) + QStringLiteral("&fields=*,order_items.*"),
            token));
        for (const Json &order : dataRows(reply))
            orders[jsonText(&order["order_number"])] << order;
    }
    return orders;
}

Audit audit(const QList<SaleRecord> &sales, const QMap<QString, QList<Json>> &orders,
    const StockLevels &before, const StockLevels &after)
{
    Audit result;
    QMap<QString, qint64> sold;
    for (const SaleRecord &sale : sales) {
        auditSale(sale, orders.value(sale.orderNumber), result);
        for (auto it = sale.qtyByItem.begin(); it != sale.qtyByItem.end(); ++it)
            sold[it.key()] += it.value();
    }
    for (auto it = before.begin(); it != before.end(); ++it) {
        const qint64 fell = it.value() - after.value(it.key(), it.value());
        if (fell != sold.value(it.key())) {
            ++result.stockMismatches;
            result.findings << QStringLiteral("item %1: stock fell by %2, %3 sold")
                                   .arg(it.key())
                                   .arg(fell)
                                   .arg(sold.value(it.key()));
        }
    }
    return result;
}

} // namespace campaign
