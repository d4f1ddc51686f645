/*
 * Searches customers into the store's list and sends new ones to the back office. searchCustomers
 * takes its filter from customersQuery and writes the list only after a successful reply.
 * addCustomer sends the body it is given, as newCustomerBody builds it, and does not touch the
 * list.
 */
#include "till/customers.h"

#include "actions/load_outcome.h"
#include "app_state.h"
#include "backend/api_requests/api_calls.h"

#include <algorithm>

QString customersQuery(const QString &search)
{
    // A customer deleted in the back office is gone from the till, as on the POS screen.
    const QString notDeleted = QStringLiteral("filter[deleted][_eq]=false");
    if (search.isEmpty())
        return notDeleted;
    // Encoding keeps a typed & or = inside the name: "A&B" goes out as A%26B instead of starting
    // another parameter.
    return notDeleted + QStringLiteral("&filter[name][_contains]=") + encodeUriComponent(search);
}

// Customers of the same name keep their incoming order. "Zoe" comes before "adam", since Z is 90
// and a is 97.
QList<CustomersStruct> sortedByName(QList<CustomersStruct> customers)
{
    // QString's operator< compares UTF-16 code units.
    std::stable_sort(customers.begin(), customers.end(),
        [](const CustomersStruct &a, const CustomersStruct &b) { return a.name() < b.name(); });
    return customers;
}

QCoro::Task<ApiCallResponse> searchCustomers(FFAppState &state, QString search, QString token)
{
    const QString query = customersQuery(search);
    ApiCallResponse reply = co_await DirectusDevGroup::getCustomersCall.call(query, token);
    if (!reply.succeeded())
        co_return reply;
    const std::optional<Json> data = reply.get(QStringLiteral("$.data[:]"), true);
    // Where the path yields nothing, an empty array is read, so a successful reply without
    // customers clears the list instead of keeping the former matches.
    ReadRecords<CustomersStruct> customers
        = readRecordList<CustomersStruct>(data.value_or(Json::array()), LoadedData::Customers);
    state.update(StoreArea::Lists, [&] { state.setCustomerLists(std::move(customers.records)); });
    co_return reply;
}

Json newCustomerBody(
    const QString &name, const QString &phone, const QString &email, const QString &companyId)
{
    Json body = Json::object();
    body["name"] = name.toStdString();
    body["phone"] = phone.toStdString();
    body["email"] = email.toStdString();
    body["company"] = companyId.toStdString();
    return body;
}

QCoro::Task<ApiCallResponse> addCustomer(Json body, QString token)
{
    co_return co_await DirectusDevGroup::addCustomerCall.call(std::move(body), token);
}
