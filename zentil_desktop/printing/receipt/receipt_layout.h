#pragma once

// The customer receipt of one stored order as ESC/POS bytes for a 58 mm
// printer, from the order as the back office returns it with its user,
// company, outlet and item lines expanded. Pure: nothing is printed here.

#include "ff/core/json.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct ReceiptBuild {
    enum class Outcome {
        Unusable, // not an order at all: nothing to print, the print answers no
        BuildFailed, // a required text or object is missing: nothing is printed
        Ready,
    };
    Outcome outcome = Outcome::Unusable;
    QByteArray bytes; // only when Ready
    // English, for the debug log. Unusable: the whole log line ("Order data is
    // null or not a map", "Order data is missing required fields").
    // BuildFailed: the cause, to follow "Error printing: "; it names the
    // member (e.g. "order_items[0].product.name is missing or not a text"),
    // never its value.
    QString error;
};

// nullptr stands for an absent order.
ReceiptBuild buildReceipt(const Json *order);

// The members without which an order is unusable ("company", "order_items")
// that are absent or null, in that order.
QStringList missingRequiredMembers(const Json &order);

// "Test Printer is OK" centred and bold, "Zentil" centred, then a cut.
QByteArray testPageBytes();
