#pragma once

#include "backend/schema/structs/printers_struct.h"
#include "ff/widgets/ff_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>

#include <optional>

class QWidget;

class PrinterSettingModel final : public FFModel {
public:
    // The printers of the last scan on this visit; none before one or after
    // a failed one.
    std::optional<QList<PrintersStruct>> printers;

    // Looks for printers; a scan that fails keeps the list as it was.
    QCoro::Task<> scanPrinters(QPointer<QWidget> page);
    // Chooses the printer and tries it at once, telling the cashier whether
    // it answered: the name is kept either way.
    QCoro::Task<> choosePrinter(QPointer<QWidget> page, PrintersStruct printer);
    // Prints the test page on the chosen printer; a failure is told.
    QCoro::Task<> printTestPage(QPointer<QWidget> page);
};
