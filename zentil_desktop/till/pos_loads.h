#pragma once

// What the POS screen asks of the back office as it opens: the user check,
// the customers, the company with its order types and the products. Each is
// a request that returns its answer and a function that writes it to the
// store, so the screen can stop between the two once it has gone.

#include "actions/load_outcome.h"
#include "backend/api_requests/api_manager.h"
#include "backend/schema/structs/customers_struct.h"
#include "backend/schema/structs/user_struct.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <optional>

class FFAppState;

// The signed-in user as the back office knows them.
QCoro::Task<ApiCallResponse> fetchCurrentUser(QString token);
// The user of a "me" reply: its id, first name and role as text.
UserStruct userOfReply(const ApiCallResponse &reply);

// The customer list of a till that has none yet: only "Walk-in".
void resetCustomerLists(FFAppState &state);

struct CustomersLoad {
    ApiCallResponse response;
    // The readable customers; none when the reply holds no data list, or not
    // one readable customer (a broken reply, treated as a failed one).
    std::optional<QList<CustomersStruct>> customers;
    LoadOutcome outcome { LoadedData::Customers };
};
// The customers not deleted in the back office.
QCoro::Task<CustomersLoad> fetchCustomers(QString token);
// Replaces the customer list with the loaded one; false when there is none.
bool storeCustomers(FFAppState &state, CustomersLoad &load);

// The order types of a till that has none yet: only "-" (no type).
void resetOrderTypeLists(FFAppState &state);
QCoro::Task<ApiCallResponse> fetchCompany(QString token);
// Stores the company of a successful reply and offers "-" and the order
// types it names, in order, in place of the kept ones; a failed reply keeps
// both as they were.
LoadOutcome storeCompanyAndOrderTypes(FFAppState &state, const ApiCallResponse &reply);

QCoro::Task<ApiCallResponse> fetchProducts(QString token);
