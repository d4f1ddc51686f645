#pragma once

// The customers of the business: the search the Customers screen runs into
// the store's customer list, and saving a new one.

#include "backend/api_requests/api_manager.h"
#include "backend/schema/structs/customers_struct.h"

#include <QCoro/QCoroTask>
#include <QList>

class FFAppState;

// The query of a customers search: the name filter for a text, nothing at all
// for an empty one (the back office refuses to filter on an empty text, and
// no filter lists every customer).
QString customersQuery(const QString &search);

// The customers by name, comparing UTF-16 code units: capitals before small
// letters, an absent name as empty text.
QList<CustomersStruct> sortedByName(QList<CustomersStruct> customers);

// Loads the customers matching `search` into the store's customer list,
// which the POS screen offers too, and notifies. A failed load keeps the
// list. The reply is returned.
QCoro::Task<ApiCallResponse> searchCustomers(FFAppState &state, QString search, QString token);

// What a new customer is saved as: the texts as typed (nothing trimmed, empty
// ones as empty strings) and the business's id, empty when none is loaded.
Json newCustomerBody(
    const QString &name, const QString &phone, const QString &email, const QString &companyId);

// Saves a new customer (a newCustomerBody).
QCoro::Task<ApiCallResponse> addCustomer(Json body, QString token);
