#pragma once

#include "ff/json.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// custom_code/actions/send_printer.h
struct PrintReport { bool answer = false; std::optional<QString> failure; }; // failure: short Indonesian line for the cashier
QCoro::Task<PrintReport> sendPrinter(QString printerName, std::optional<Json> order);
