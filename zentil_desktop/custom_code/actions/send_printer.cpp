/*
 * Builds a receipt from order data and passes its bytes on to printReadyBytes only when the build
 * came out ready.
 */
#include "custom_code/actions/send_printer.h"

#include "custom_code/actions/print_bytes.h"
#include "printing/print_log.h"
#include "printing/receipt/receipt_layout.h"

QCoro::Task<PrintReport> sendPrinter(QString printerName, std::optional<Json> order)
{
    // An absent order goes in as a null pointer, and buildReceipt settles the outcome.
    const ReceiptBuild receipt = buildReceipt(order ? &*order : nullptr);
    switch (receipt.outcome) {
    case ReceiptBuild::Outcome::Unusable:
        qCDebug(lcPrint).noquote() << receipt.error;
        co_return PrintReport { .answer = false,
            .failure = QStringLiteral("Data nota tidak lengkap") };
    // The cashier sees the same text as for unusable data; only the answer differs, true here.
    case ReceiptBuild::Outcome::BuildFailed:
        qCDebug(lcPrint).noquote() << "Error printing:" << receipt.error;
        co_return PrintReport { .answer = true,
            .failure = QStringLiteral("Data nota tidak lengkap") };
    case ReceiptBuild::Outcome::Ready:
        break;
    }
    auto printing = printReadyBytes(printerName, receipt.bytes);
    co_return co_await std::move(printing);
}
