#pragma once

#include "ff/core/json.h"

#include <QCoro/QCoroTask>

#include <optional>

class FFAppState;
class Outbox;

// Completes the sale in `state`, whose checkout found the back office away,
// on the till: it goes into `outbox` with the order number and time its
// checkout began with, and the sale's pending checkout goes in the same write.
// The order as the till knows it once that is on disk; none when the store
// did not take it (nothing changed then). Both must outlive the task.
QCoro::Task<std::optional<Json>> keepUnsent(FFAppState &state, Outbox &outbox);
