#pragma once

#include "backend/api_requests/api_manager.h"
#include "backend/schema/structs/order_detail_struct.h"
#include "custom_code/actions/send_printer.h"
#include "ff/widgets/ff_model.h"
#include "till/order_detail.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class FFDialogContent;
class QWidget;

// One line of the facts column: the value's widget name, its label and the
// value as shown.
struct OrderDetailFact {
    QString name;
    QString label;
    QString value;

    bool operator==(const OrderDetailFact &) const = default;
};

// The three groups of facts (the order, its amounts, its payment) of `order`.
QList<QList<OrderDetailFact>> orderDetailFacts(const OrderDetailStruct &order);

// One item line as shown: the product with the line's total, the variant
// (empty without one), and the unit price times the quantity.
struct OrderDetailLine {
    QString product;
    QString subtotal;
    QString variant;
    QString priceTimesQty;

    bool operator==(const OrderDetailLine &) const = default;
};

QList<OrderDetailLine> orderDetailLines(const OrderDetailStruct &order);

// What the cancel button can do for the order as last loaded.
enum class CancelState {
    NotLoaded, // no answer yet: its status is not known
    Cancellable,
    Cancelled, // cancelled already: it cannot be cancelled again
};

class ModalOrderDetailModel final : public FFModel {
public:
    QString orderId;
    // The last order-detail answer; none until the first arrives.
    std::optional<ApiCallResponse> orderDetailResponse;

    // The order of the last answer as the back office gave it (`$.data`),
    // the one a receipt is made from.
    std::optional<Json> loadedOrder() const;
    CancelState cancelState() const;

    // Asks for the order; stores it in orderDetail and redraws, or closes the
    // dialog at once when it cannot be had. An answer whose data cannot be
    // read as an order leaves the order shown before.
    // The dialog owns this model: nothing is touched once it is gone.
    QCoro::Task<> loadOrder(QPointer<FFDialogContent> dialog);

    // Prints the receipt of the loaded order on the chosen printer; a print
    // that failed is told in a red bar.
    QCoro::Task<> printReceipt(QPointer<FFDialogContent> dialog);

    // After the cashier confirms, cancels the order in the back office, loads
    // it again to show its new status and tells how it went. An order that
    // is cancelled already, or not loaded yet, is not sent.
    QCoro::Task<> cancelOrder(QPointer<FFDialogContent> dialog);

private:
    bool cancelling_ = false;
};
