#include "pages/customers/customers_model.h"

#include "actions/load_outcome.h"
#include "app_state.h"
#include "auth/custom_auth/auth_util.h"
#include "backend/api_requests/api_calls.h"

#include <algorithm>

QString customersQuery(const QString &search)
{
    // A customer deleted in the back office is gone from the till, as on the POS screen.
    const QString notDeleted = QStringLiteral("filter[deleted][_eq]=false");
    if (search.isEmpty())
        return notDeleted;
    return notDeleted + QStringLiteral("&filter[name][_contains]=") + encodeUriComponent(search);
}

QList<CustomersStruct> sortedByName(QList<CustomersStruct> customers)
{
    // QString's operator< compares UTF-16 code units.
    std::stable_sort(customers.begin(), customers.end(),
        [](const CustomersStruct &a, const CustomersStruct &b) { return a.name() < b.name(); });
    return customers;
}

QCoro::Task<> CustomersModel::geCustomerLists(QPointer<QWidget> page)
{
    const QString query = customersQuery(searchText);
    const QString token = currentAuthenticationToken().value_or(QString());
    ApiCallResponse reply = co_await DirectusDevGroup::getCustomersCall.call(query, token);
    if (!reply.succeeded())
        co_return;
    const std::optional<Json> data = reply.get(QStringLiteral("$.data[:]"), true);
    ReadRecords<CustomersStruct> customers
        = readRecordList<CustomersStruct>(data.value_or(Json::array()), LoadedData::Customers);
    FFAppState &state = FFAppState::instance();
    state.setCustomerLists(std::move(customers.records));
    state.update();
    if (page)
        rebuild();
}
