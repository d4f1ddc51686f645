#pragma once

#include "store/store_opening.h"

#include <QString>

#include <optional>

// What the cashier is told, once at start, when the till's own data could not
// be used as it was.
struct StoreTroubleAlert {
    QString title;
    QString text;
};

// Nothing when the store opened as it was.
std::optional<StoreTroubleAlert> storeTroubleAlert(const StoreOpening &opening);
