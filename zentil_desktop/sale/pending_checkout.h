#pragma once

#include "ff/core/json.h"

#include <QList>
#include <QString>

#include <optional>

// How far a checkout has come with the back office; each stage includes the
// ones before it.
enum class CheckoutStage {
    NotCreated = 0,
    Created = 1, // the order exists: its id is known
    Filled = 2, // it holds filledLines
    StockUpdated = 3, // the stock flow has run for it
};

// A checkout begun and not yet ended well. A sale keeps one order number and
// order time from the first "Bayar Sekarang" until the checkout succeeds, so
// a retry, even after a restart, goes on with the same order instead of
// storing a second one.
struct PendingCheckout {
    QString orderNumber;
    QString orderTime;
    // Known once the create answered with it or the order was found by its number.
    std::optional<QString> orderId;
    // The order document the back office holds for it (as sent); null when
    // that is not known (an update whose outcome is unknown).
    Json document;
    // The item lines it holds, from stage Filled on.
    QList<Json> filledLines;
    CheckoutStage stage = CheckoutStage::NotCreated;
    // A create was sent and its outcome is unknown (no reply, a 5xx, a reply
    // without the new id): the order may exist, so look it up before creating.
    bool createUncertain = false;

    // A new checkout: its order number and order time drawn now.
    static PendingCheckout begin(const QString &companyCode);

    QString serialize() const;
    // Absent when the text is not one that serialize wrote.
    static std::optional<PendingCheckout> deserialize(const QString &text);

    bool operator==(const PendingCheckout &) const = default;
};
