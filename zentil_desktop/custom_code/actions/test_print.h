#pragma once

#include "custom_code/actions/send_printer.h"

// Prints the test page on the named printer; always answers yes, and says
// when the page did not come out.
QCoro::Task<PrintReport> testPrint(QString printerName);
