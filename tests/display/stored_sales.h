#pragma once

// What the back office holds of the sales a test drove, read over its REST
// interface: with the cashier's token, and the admin's sign-in for what
// only the back office's own flows see.
#include "ff/core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace display_test {

struct StoredOrder {
    QString id;
    QString number;
    QString note;
    qint64 total = 0;
    qsizetype lines = 0; // its item lines
    qint64 quantity = 0; // over all its lines
};

// The orders whose note starts with `prefix`, with their lines. Absent with
// `error` set when a request fails.
std::optional<QList<StoredOrder>> ordersNotedFrom(
    const Json &backOfficeInfo, const QString &prefix, QString *error);

// The orders noted exactly `note`, with their lines.
std::optional<QList<StoredOrder>> ordersNoted(
    const Json &backOfficeInfo, const QString &note, QString *error);

// Whether the stock flow has run for the order: it keeps a row for it in
// Stock_Deductions, and the checkout then only reads the order back.
std::optional<bool> stockDeducted(
    const Json &backOfficeInfo, const QString &orderId, QString *error);

} // namespace display_test
