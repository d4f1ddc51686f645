/*
 * Supplies the checkout success dialog with its table of labels and JSON paths, the lookup that
 * turns one path into display text, and the receipt printing. The widget walks the table and calls
 * the lookup once per row, so a new row needs only a new entry here.
 */
#include "modal_dialog/modal_checkout_success/modal_checkout_success_model.h"

#include "app_state.h"
#include "ff/core/ff_util.h"

const QList<QList<OrderFact>> &checkoutSuccessBoxes()
{
    // Each path must start with "$.", because the widget drops those two characters when it names
    // the value's label.
    static const QList<QList<OrderFact>> boxes {
        {
            { "No order", "$.order_number" },
            { "Tanggal transaksi", "$.order_time" },
            { "Pelanggan", "$.customer_name" },
            { "Kasir", "$.user.first_name" },
            { "Outlet", "$.outlet.name" },
            { "Status", "$.status" },
        },
        {
            { "Subtotal", "$.original_subtotal" },
            { "Diskon", "$.discount_amount" },
            { "Service charge", "$.service_charge" },
            { "Pajak", "$.tax" },
            { "Total", "$.total" },
        },
        {
            { "Metode pembayaran", "$.payment_channel" },
            { "Jumlah pembayaran", "$.cash_collected" },
            { "Kembalian", "$.change" },
        },
    };
    return boxes;
}

QString orderFactText(const std::optional<Json> &order, const char *path)
{
    // No order and no value at the path end in the same text, so every row is still shown after a
    // failed read.
    if (!order)
        return jsonText(nullptr);
    const std::optional<Json> value = getJsonField(*order, QString::fromLatin1(path));
    return jsonText(value ? &*value : nullptr);
}

QCoro::Task<PrintReport> ModalCheckoutSuccessModel::printReceipt(std::optional<Json> order)
{
    // The printer's name is read at each call, so a newly chosen printer applies to the next
    // print.
    auto printing = sendPrinter(FFAppState::instance().printerSetName(), std::move(order));
    co_return co_await std::move(printing);
}
