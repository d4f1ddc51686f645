/*
 * Asks the printer hub to check one printer by name, logs the result at a level that fits, and
 * returns the outcome unchanged to the caller.
 */
#include "custom_code/actions/connect_printer.h"

#include "printing/print_log.h"
#include "printing/printer_hub.h"

QCoro::Task<PrintOutcome> connectPrinter(QString printerName)
{
    PrintOutcome outcome = co_await printerHub().checkPrinter(printerName);
    if (outcome.ok())
        qCDebug(lcPrint).noquote() << "Printer ready:" << printerName;
    else
        qCWarning(lcPrint).noquote()
            << "Error connecting printer: " + QString::fromStdString(outcome.detail);
    co_return outcome;
}
