/*
 * Runs the printer page's scan, choice and test print as coroutines that share their results
 * through FFAppState. Each gets the page as a QPointer and checks it after the await, so a page
 * closed meanwhile is left alone. The chosen name is written by choosePrinter and read again by
 * printTestPage.
 */
#include "pages/printer_setting/printer_setting_model.h"

#include "app_state.h"
#include "custom_code/actions/connect_printer.h"
#include "custom_code/actions/get_printers.h"
#include "custom_code/actions/test_print.h"
#include "ff/widgets/ff_snackbar.h"
#include "ff/widgets/ff_theme.h"
#include "printing/printer_hub.h"

QCoro::Task<> PrinterSettingModel::scanPrinters(QPointer<QWidget> page)
{
    auto scanning = getPrinters();
    std::optional<QList<PrintersStruct>> found = co_await std::move(scanning);
    if (!page)
        co_return;
    // A failed scan empties this member but not the store's list. A scan that finds nothing is
    // still a success, and its empty list replaces the stored one.
    printers = found;
    if (!found)
        co_return;
    FFAppState &state = FFAppState::instance();
    state.update(StoreArea::Lists, [&] { state.setPrinterLists(*found); });
}

QCoro::Task<> PrinterSettingModel::choosePrinter(QPointer<QWidget> page, PrintersStruct printer)
{
    const QString name = printer.name();
    FFAppState &state = FFAppState::instance();
    state.update(StoreArea::Lists, [&] { state.setPrinterSetName(name); });
    auto connecting = connectPrinter(name);
    const PrintOutcome outcome = co_await std::move(connecting);
    if (!page)
        co_return;
    if (!outcome.ok())
        showFailureSnackBar(page, printFailureMessage(outcome.failure));
    else
        showSuccessSnackBar(page, QStringLiteral("Printer berhasil di set"));
}

QCoro::Task<> PrinterSettingModel::printTestPage(QPointer<QWidget> page)
{
    auto printing = testPrint(FFAppState::instance().printerSetName());
    const PrintReport report = co_await std::move(printing);
    if (page && report.failure)
        showFailureSnackBar(page, *report.failure);
}
