#pragma once

#include "custom_code/actions/send_printer.h"

#include <QByteArray>

// Sends ready bytes to the named printer through the till's printers and
// turns the outcome into a report; a failure goes to the debug log as
// "Error printing: " and its detail.
QCoro::Task<PrintReport> printReadyBytes(QString printerName, QByteArray bytes);
