#pragma once

#include "printing/connection/printer_connection.h"

#include <QCoro/QCoroTask>
#include <QString>

// Connects to the printer of that name and disconnects again: whether it is
// there and ready, so the settings screen can tell the cashier. Every print
// connects again by name on its own.
QCoro::Task<PrintOutcome> connectPrinter(QString printerName);
