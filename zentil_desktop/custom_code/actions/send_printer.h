#pragma once

#include "ff/core/json.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// What a print came to. `answer` is the action's yes or no: no only when the
// order data cannot be a receipt at all. `failure` is the short line the
// cashier is shown when nothing came out of the printer.
struct PrintReport {
    bool answer = false;
    std::optional<QString> failure;
};

// Prints the customer receipt of a stored order (as the back office returns
// it, with user, company, outlet and lines expanded) on the named printer.
QCoro::Task<PrintReport> sendPrinter(QString printerName, std::optional<Json> order);
