#pragma once

// The business's outlets as the back-office screens keep them in
// FFAppState::outletLists: the elements of an outlets reply's data list.

#include "backend/api_requests/api_manager.h"

#include <QList>

#include <optional>

// The elements of "$.data" in order; none when the request failed or its
// body holds no data list, so the outlets stored before stay.
std::optional<QList<Json>> outletListOf(const ApiCallResponse &response);
