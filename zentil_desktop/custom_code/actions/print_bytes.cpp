/*
 * Hands ready bytes to the printer hub and maps the outcome to a report.
 */
#include "custom_code/actions/print_bytes.h"

#include "printing/print_log.h"
#include "printing/printer_hub.h"

QCoro::Task<PrintReport> printReadyBytes(QString printerName, QByteArray bytes)
{
    auto printing = printerHub().printBytes(printerName, bytes);
    const PrintOutcome outcome = co_await std::move(printing);
    if (outcome.ok())
        co_return PrintReport { .answer = true, .failure = std::nullopt };
    qCDebug(lcPrint).noquote() << "Error printing:" << printFailureName(outcome.failure)
                               << QString::fromStdString(outcome.detail);
    // The answer stays true after a failed print; only the failure text tells the caller that the
    // print did not succeed.
    co_return PrintReport { .answer = true, .failure = printFailureMessage(outcome.failure) };
}
