/*
 * Copies the names from the hub's discovery into the app's own printer structs, logging each error
 * and each name on the way.
 */
#include "custom_code/actions/get_printers.h"

#include "printing/print_log.h"
#include "printing/printer_hub.h"

QCoro::Task<std::optional<QList<PrintersStruct>>> getPrinters()
{
    const PrinterDiscovery discovery = co_await printerHub().listPrinters();
    // Errors are logged before the check below, so a scan that failed as a whole leaves its
    // reasons in the log too.
    for (const QString &error : discovery.errors)
        qCWarning(lcPrint).noquote() << "Error during discovery: " + error;
    if (!discovery.printers)
        co_return std::nullopt;
    QList<PrintersStruct> printers;
    for (const PrinterEntry &printer : *discovery.printers) {
        qCDebug(lcPrint).noquote() << printer.name;
        printers.append(PrintersStruct({ .name = printer.name }));
    }
    co_return printers;
}
