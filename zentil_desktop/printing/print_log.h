#pragma once

#include <QLoggingCategory>

// Printer discovery and printing: what was found, what failed and why.
Q_DECLARE_LOGGING_CATEGORY(lcPrint)
