#pragma once

#include "backend/schema/structs/printers_struct.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <optional>

// Scans for the printers this till can reach, in the order found, each by its
// name alone (product and vendor ids stay absent). Nothing when the scan
// failed as a whole; a part that failed is only logged.
QCoro::Task<std::optional<QList<PrintersStruct>>> getPrinters();
