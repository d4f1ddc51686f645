#pragma once

#include "custom_code/actions/send_printer.h"
#include "ff/core/json.h"
#include "ff/widgets/ff_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// One row of the success dialog's boxes: its label and the JSON path of its
// value in the stored order.
struct OrderFact {
    const char *label;
    const char *path;
};

// The three boxes: the order, its amounts, its payment.
const QList<QList<OrderFact>> &checkoutSuccessBoxes();

// The value at `path` of the order in its plain text form: texts as they are,
// numbers in plain decimal, and "null" when absent (also with no order at all).
QString orderFactText(const std::optional<Json> &order, const char *path);

// The checkout success dialog's model: it keeps nothing of its own.
class ModalCheckoutSuccessModel final : public FFModel {
public:
    // Prints the receipt of `order` on the chosen printer (printerSetName).
    QCoro::Task<PrintReport> printReceipt(std::optional<Json> order);
};
