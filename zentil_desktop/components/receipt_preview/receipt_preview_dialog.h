#pragma once

#include "ff/core/json.h"

#include <QCoro/QCoroTask>

#include <optional>

class QWidget;

// The receipt of a stored order on screen, as the printer would lay it out,
// for a shop without a printer or one out of paper; resolves when closed.
QCoro::Task<> showReceiptPreview(QWidget *context, std::optional<Json> order);
