/*
 * Fetches the orders that match a set of filters and puts them in the app state. The filters are
 * read from that same state beforehand, and the response handed back lets the caller tell success
 * from failure.
 */
#include "pages/transactions/transactions_load.h"

#include "actions/load_outcome.h"
#include "app_state.h"
#include "auth/custom_auth/auth_util.h"
#include "backend/api_requests/api_calls.h"

#include <exception>

TransactionFilters currentTransactionFilters()
{
    const FFAppState &state = FFAppState::instance();
    return TransactionFilters { state.filterDateStart(), state.filterDateEnd(),
        state.filterOutlet(), state.filterOrderNumber() };
}

QList<OrdersStruct> ordersFromBody(const Json &body)
{
    QList<OrdersStruct> orders;
    const auto data = body.is_object() ? body.find("data") : body.end();
    if (!body.is_object() || data == body.end() || !data->is_array())
        return orders;
    for (const Json &element : *data) {
        // The try sits inside the loop, so a row that throws is logged and left out while the
        // others are still read.
        try {
            if (auto order = OrdersStruct::maybeFromMap(element))
                orders.append(std::move(*order));
        } catch (const std::exception &error) {
            qCWarning(lcLoads) << "Order row not read:" << error.what();
        }
    }
    return orders;
}

// The filters come by value: the coroutine outlives the call expression, and a reference could
// dangle.
QCoro::Task<ApiCallResponse> loadTransactions(TransactionFilters filters)
{
    const QString token = currentAuthenticationToken().value_or(QString());
    ApiCallResponse response
        = co_await DirectusDevGroup::getOrderCall.call(transactionsQuery(filters), token);
    // A failed request keeps the stored orders. A successful one without a readable list replaces
    // them with an empty list.
    if (!response.succeeded())
        co_return response;
    QList<OrdersStruct> orders = response.jsonBody ? ordersFromBody(*response.jsonBody)
                                                   : QList<OrdersStruct> {};
    FFAppState::instance().update(
        [&] { FFAppState::instance().setTransactionList(std::move(orders)); });
    co_return response;
}
