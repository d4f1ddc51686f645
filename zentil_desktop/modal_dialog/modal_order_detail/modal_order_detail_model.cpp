/*
 * Turns an order into the label texts and item lines the dialog shows, and runs its load, print
 * and cancel requests. Each answer to a load goes first into orderDetailResponse, which decides
 * the cancel button and feeds the receipt; only an answer that reads as an order goes on to the
 * app state, from which the screen is drawn. The dialog owns the model, so loadOrder and
 * cancelOrder check their QPointer after every wait before they touch a member again. cancelOrder
 * ends by running loadOrder, so the new status reaches the screen by the same path as the first
 * load.
 */
#include "modal_dialog/modal_order_detail/modal_order_detail_model.h"

#include "app_state.h"
#include "auth/custom_auth/auth_util.h"
#include "ff/core/ff_util.h"
#include "ff/widgets/ff_alert_dialog.h"
#include "ff/widgets/ff_dialog.h"
#include "ff/widgets/ff_snackbar.h"
#include "ff/widgets/ff_theme.h"

namespace {

const QString kRp = QStringLiteral("Rp");

QString money(qint64 amount)
{
    return formatNumber(amount, kRp);
}

// The question before a cancel; "Ya" is its second answer.
constexpr int kYes = 1;

QCoro::Task<int> askToCancel(QWidget *dialog)
{
    return showAlertDialog(dialog, QStringLiteral("Konfirmasi pembatalan"),
        QStringLiteral("Yakin membatalkan transaksi order?"),
        { QStringLiteral("Cancel"), QStringLiteral("Ya") });
}

// Without a token this is an empty string; the callers go on with their request instead of
// stopping here.
QString token()
{
    return currentAuthenticationToken().value_or(QString());
}

} // namespace

// The names are keys: the widget creates one label per name and looks it up again on every redraw.
// The set of names must therefore stay the same for every order, an empty one included; only the
// values may vary.
QList<QList<OrderDetailFact>> orderDetailFacts(const OrderDetailStruct &order)
{
    return {
        {
            { QStringLiteral("orderTime"), QStringLiteral("Tanggal transaksi"), order.orderTime() },
            { QStringLiteral("customerName"), QStringLiteral("Pelanggan"), order.customerName() },
            { QStringLiteral("outletName"), QStringLiteral("Outlet"), order.outlet().name() },
            { QStringLiteral("cashierName"), QStringLiteral("Kasir"), order.user().firstName() },
            { QStringLiteral("status"), QStringLiteral("Status"), order.status() },
        },
        {
            { QStringLiteral("subtotal"), QStringLiteral("Subtotal"), money(order.subtotal()) },
            { QStringLiteral("discountAmount"), QStringLiteral("Diskon"),
                money(order.discountAmount()) },
            { QStringLiteral("serviceCharge"), QStringLiteral("Service charge"),
                money(order.serviceCharge()) },
            { QStringLiteral("tax"), QStringLiteral("Pajak"), money(order.tax()) },
            { QStringLiteral("total"), QStringLiteral("Total"), money(order.total()) },
        },
        {
            { QStringLiteral("paymentChannel"), QStringLiteral("Metode pembayaran"),
                order.paymentChannel() },
            // The amount handed over reads as a plain number, without "Rp".
            { QStringLiteral("cashCollected"), QStringLiteral("Total pembayaran"),
                QString::number(order.cashCollected()) },
            { QStringLiteral("change"), QStringLiteral("Kembalian"), money(order.change()) },
            { QStringLiteral("paymentNote"), QStringLiteral("Catatan pembayaran"),
                order.paymentNote() },
        },
    };
}

QList<OrderDetailLine> orderDetailLines(const OrderDetailStruct &order)
{
    QList<OrderDetailLine> lines;
    for (const OrderDetailItemsStruct &item : order.orderItems()) {
        // The line total is taken from the item, not worked out here. Only the last text is
        // composed: the price through money(), then " x " and the quantity, so a quantity of 2
        // ends in " x 2".
        lines.append(OrderDetailLine {
            .product = item.product().name(),
            .subtotal = money(item.subtotal()),
            .variant = item.variant().name(),
            .priceTimesQty
            = money(item.price()) + QStringLiteral(" x ") + QString::number(item.qty()),
        });
    }
    return lines;
}

std::optional<Json> ModalOrderDetailModel::loadedOrder() const
{
    if (!orderDetailResponse)
        return std::nullopt;
    return orderDetailResponse->get(QStringLiteral("$.data"));
}

CancelState ModalOrderDetailModel::cancelState() const
{
    if (!orderDetailResponse || !orderDetailResponse->succeeded())
        return CancelState::NotLoaded;
    const std::optional<Json> status = orderDetailResponse->get(QStringLiteral("$.data.status"));
    // The type is tested before the text is read, so a missing or non-text status counts as not
    // cancelled and the order stays Cancellable.
    const bool cancelled = status && status->is_string() && status->get<std::string>() == "cancel";
    return cancelled ? CancelState::Cancelled : CancelState::Cancellable;
}

QCoro::Task<> ModalOrderDetailModel::loadOrder(QPointer<FFDialogContent> dialog)
{
    ApiCallResponse response = co_await fetchOrderDetail(orderId, token());
    if (!dialog)
        co_return;
    // Kept before the success check, so after a failed answer cancelState() gives NotLoaded.
    orderDetailResponse = response;
    if (!response.succeeded()) {
        Q_EMIT dialog->closeRequested();
        co_return;
    }
    std::optional<OrderDetailStruct> order = orderDetailOf(response);
    if (!order) {
        // Kept on screen: the order shown before. The buttons follow the answer.
        redraw();
        co_return;
    }
    storeOrderDetail(FFAppState::instance(), std::move(*order));
    redraw();
}

QCoro::Task<> ModalOrderDetailModel::printReceipt(QPointer<FFDialogContent> dialog)
{
    // Taken before the wait: the failure bar belongs to the window and can still appear when the
    // dialog has closed during printing.
    const QPointer<QWidget> window = dialog ? dialog->window() : nullptr;
    auto printing = sendPrinter(FFAppState::instance().printerSetName(), loadedOrder());
    const PrintReport report = co_await std::move(printing);
    if (report.failure && window)
        showFailureSnackBar(window, *report.failure);
}

QCoro::Task<> ModalOrderDetailModel::cancelOrder(QPointer<FFDialogContent> dialog)
{
    if (!dialog || cancelling_ || cancelState() != CancelState::Cancellable)
        co_return;
    const int answer = co_await askToCancel(dialog);
    // The dialog may have gone while the question was open, and any answer but "Ya" leaves the
    // order as it is.
    if (!dialog || answer != kYes)
        co_return;
    // Checked again: the order may have been loaded anew behind the question.
    if (cancelling_ || cancelState() != CancelState::Cancellable)
        co_return;
    // Set only after the question, so a second question answered with "Ya" stops at the check
    // above. From here on, each path that leaves the dialog alive must clear this flag and release
    // the hold, or no further cancel would start.
    cancelling_ = true;
    const QPointer<QWidget> window = dialog->window();
    dialog->setHeldOpen(true);
    ApiCallResponse reply = co_await requestOrderCancel(orderId, token());
    if (!dialog)
        co_return;
    if (!reply.succeeded()) {
        cancelling_ = false;
        dialog->setHeldOpen(false);
        showFailureSnackBar(window, QStringLiteral("Gagal membatalkan order"));
        co_return;
    }
    co_await loadOrder(dialog);
    // Comes before the dialog check because the cancel has already gone through, whether or not
    // the dialog outlived the reload.
    if (window)
        showSuccessSnackBar(window, QStringLiteral("Order dibatalkan"));
    if (!dialog)
        co_return;
    // Released only after the reload, so no second cancel can start while the old status is still
    // the loaded one.
    cancelling_ = false;
    dialog->setHeldOpen(false);
    redraw();
}
