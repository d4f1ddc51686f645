#pragma once

// The business's outlets as the back-office screens keep them in
// FFAppState::outletLists: the elements of an outlets reply's data list; and
// as the outlet picker lists them.

#include "backend/api_requests/api_manager.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <optional>

class FFAppState;

QCoro::Task<ApiCallResponse> fetchOutlets(QString token);

// The elements of "$.data" in order; none when the request failed or its
// body holds no data list, so the outlets stored before stay.
std::optional<QList<Json>> outletListOf(const ApiCallResponse &response);

// Stores the outlets of `response` in outletLists; false (the outlets stored
// before stay) when it has none.
bool storeOutletLists(FFAppState &state, const ApiCallResponse &response);

// An outlet as the picker lists it: "$.id" and "$.name" as text ("null" when missing).
struct OutletChoice {
    QString id;
    QString name;
};

// The outlets of a GetOutletsCall reply; none when it carries no "data" list.
QList<OutletChoice> outletChoices(const ApiCallResponse &reply);
// The picker's list: none when the reply carries no "data" list, which the
// picker shows as a failure to load.
std::optional<QList<OutletChoice>> pickableOutlets(const ApiCallResponse &reply);

// Makes `outlet` the till's active outlet, written through to the user's store.
void chooseActiveOutlet(FFAppState &state, const OutletChoice &outlet);
