#pragma once

// What the demo back office holds, read over its REST interface with the
// cashier's token (not through the application), and the totals a cart of
// it must show.
#include "ff/core/json.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace display_test {

struct DemoDiscount {
    QString name;
    qint64 amount = 0;
    QString type;
};

struct DemoData {
    QString companyName;
    qint64 tax = 0; // percent
    qint64 serviceCharge = 0; // percent
    QStringList outletNames;
    // Unit price for the order type "-": the variant's when the item has one.
    QMap<QString, qint64> priceBySku;
    QList<DemoDiscount> discounts;
};

// Reads the company DEMO, its outlets, items and discounts. Absent with
// `error` set when a request fails.
std::optional<DemoData> readDemoData(const Json &backOfficeInfo, QString *error);

struct CartLine {
    QString sku;
    qint64 qty = 0;
};

struct Totals {
    qint64 subtotal = 0;
    qint64 discount = 0;
    qint64 serviceCharge = 0;
    qint64 tax = 0;
    qint64 total = 0;
};

// The cart's totals by the till's pricing rules: a percentage of an amount
// drops the fraction; service charge and tax are taken on the subtotal after
// the discount.
Totals expectedTotals(
    const DemoData &demo, const QList<CartLine> &cart, const DemoDiscount *discount = nullptr);

// The rows of `collection` whose `field` equals `value`, with the members
// named in `fields` (comma separated). Absent with `error` set when the
// request fails.
std::optional<QList<Json>> itemsWhere(const Json &backOfficeInfo, const QString &collection,
    const char *field, const QString &value, const QString &fields, QString *error);

// The "data" list a GET of `path` answers, asked with `token` (the
// cashier's when empty). Absent with `error` set on any failure.
std::optional<Json> getData(
    const Json &backOfficeInfo, const QString &path, QString *error, const QString &token = {});

// The orders the back office holds under this order number (its order
// number, total and payment channel). Absent with `error` set when the
// request fails.
std::optional<QList<Json>> ordersNumbered(
    const Json &backOfficeInfo, const QString &number, QString *error);

// Money as the till shows it: "Rp" and the digits grouped by three with ".".
QString rupiah(qint64 amount);

} // namespace display_test
