/*
 * Requests the user, customers, company and products, and writes the customers, company and order
 * types to the state store. The fetch functions are coroutines that leave the store alone; the
 * caller hands their result to the matching store function afterwards. Customers are decoded
 * during the fetch, while the company is decoded as it is stored. The reset functions put a single
 * placeholder entry in a list.
 */
#include "till/pos_loads.h"

#include "app_state.h"
#include "backend/api_requests/api_calls.h"
#include "ff/core/ff_util.h"
#include "sale/custom_functions.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPosLoads, "zentil.pos")

using namespace DirectusDevGroup;

namespace {

QString textAt(const ApiCallResponse &reply, const QString &path)
{
    const auto value = reply.get(path);
    return jsonText(value ? &*value : nullptr);
}

} // namespace

QCoro::Task<ApiCallResponse> fetchCurrentUser(QString token)
{
    co_return co_await getMeCall.call(token);
}

UserStruct userOfReply(const ApiCallResponse &reply)
{
    return UserStruct({ .id = textAt(reply, QStringLiteral("$.data.id")),
        .firstName = textAt(reply, QStringLiteral("$.data.first_name")),
        .role = textAt(reply, QStringLiteral("$.data.role")) });
}

void resetCustomerLists(FFAppState &state)
{
    // Emptied first, so repeated resets still leave one "Walk-in" entry; the update comes last,
    // once the list is complete.
    state.deleteCustomerLists();
    state.addToCustomerLists(CustomersStruct({ .name = QStringLiteral("Walk-in") }));
    state.update(StoreArea::Lists);
}

QCoro::Task<CustomersLoad> fetchCustomers(QString token)
{
    const QString query = QStringLiteral("filter[deleted][_eq]=false");
    CustomersLoad load;
    load.response = co_await getCustomersCall.call(query, token);
    load.outcome.failed = failedToLoad(load.response);
    const auto data = load.response.get(QStringLiteral("$.data"));
    if (!load.response.succeeded() || !data || !data->is_array())
        co_return load;
    ReadRecords<CustomersStruct> customers
        = readRecordList<CustomersStruct>(*data, LoadedData::Customers);
    // Set before the check below, so the count reaches the caller even when no customers do. With
    // three records and none readable, customers stays unset and the count is 3; an empty data
    // list gives an empty customer list and a count of 0, and that list does replace the stored
    // one.
    load.outcome.unreadableRecords = customers.unreadable;
    // Not one customer readable: a broken reply, treated as a failed one.
    if (customers.records.isEmpty() && customers.unreadable > 0)
        co_return load;
    load.customers = std::move(customers.records);
    co_return load;
}

bool storeCustomers(FFAppState &state, CustomersLoad &load)
{
    if (!load.customers)
        return false;
    state.update(StoreArea::Lists, [&] { state.setCustomerLists(std::move(*load.customers)); });
    // A moved-from optional still counts as holding a value. Without the reset, a second call
    // would store the emptied list over the real one.
    load.customers.reset();
    return true;
}

void resetOrderTypeLists(FFAppState &state)
{
    state.deleteOrderTypeLists();
    state.addToOrderTypeLists(OrderTypeStruct({ .label = QStringLiteral("-"), .id = 0 }));
    state.update(StoreArea::Lists);
}

QCoro::Task<ApiCallResponse> fetchCompany(QString token)
{
    co_return co_await getCompanyCall.call(token);
}

LoadOutcome storeCompanyAndOrderTypes(FFAppState &state, const ApiCallResponse &reply)
{
    LoadOutcome outcome { LoadedData::Company };
    outcome.failed = failedToLoad(reply);
    // Returns before anything is written, which is what keeps both the company and the order types
    // on a failed reply.
    if (!reply.succeeded())
        return outcome;
    if (const auto record = reply.get(QStringLiteral("$.data[0]"))) {
        // An unreadable record keeps the stored company; its order types,
        // read one by one below, are still offered.
        if (!record->is_object())
            qCWarning(lcPosLoads) << "The company reply holds no record";
        else if (auto company = readRecord<CompanyStruct>(*record, LoadedData::Company))
            state.setCompany(std::move(*company));
        else
            outcome.unreadableRecords = 1;
    }
    // The types replace the kept ones only now that the company answered.
    QList<OrderTypeStruct> types { OrderTypeStruct({ .label = QStringLiteral("-"), .id = 0 }) };
    // The number in the field name is also the type's id, so a gap does not renumber the rest:
    // with only labels 1 and 3 offered, the stored ids are 0, 1 and 3.
    for (int n = 1; n <= 5; ++n) {
        const auto value = reply.get(QStringLiteral("$.data[0].order_type_label%1").arg(n));
        // A type the company has not named is not set up: not offered.
        const auto label = offeredOrderTypeLabel(value ? &*value : nullptr);
        if (!label)
            continue;
        types.append(OrderTypeStruct({ .label = *label, .id = n }));
    }
    state.setOrderTypeLists(std::move(types));
    // One update after both setters covers the company and its order types.
    state.update(StoreArea::Lists);
    return outcome;
}

QCoro::Task<ApiCallResponse> fetchProducts(QString token)
{
    co_return co_await getProductsCall.call(token);
}
