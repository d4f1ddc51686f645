#include "custom_code/actions/send_printer.h"

// TEMPORARY: replaced when printing lands
QCoro::Task<PrintReport> sendPrinter(QString, std::optional<Json>) { co_return PrintReport { false, QStringLiteral("Printer belum tersedia") }; }
