/*
 * Loads the order history in two awaited steps, the request and then the decoding on a pool
 * thread, and stores the rows afterwards. A counter shared by all calls decides after each step
 * whether the load is still the newest.
 */
#include "till/transactions_load.h"

#include "actions/load_outcome.h"
#include "app_state.h"
#include "backend/api_requests/api_calls.h"
#include "till/read_in_background.h"

#include <QCoro/QCoroFuture>

#include <exception>

TransactionFilters transactionFilters(const FFAppState &state)
{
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
        // Caught per element, so one bad row costs only itself: of ten elements, one that throws
        // and one that gives no order leave eight.
        try {
            if (auto order = OrdersStruct::maybeFromMap(element))
                orders.append(std::move(*order));
        } catch (const std::exception &error) {
            qCWarning(lcLoads) << "Order row not read:" << error.what();
        }
    }
    return orders;
}

QFuture<QList<OrdersStruct>> ordersFromBodyInBackground(std::optional<Json> body)
{
    return readInBackground<QList<OrdersStruct>>(
        std::move(body), [](const std::optional<Json> &read) {
            return read ? ordersFromBody(*read) : QList<OrdersStruct> {};
        });
}

QCoro::Task<ApiCallResponse> loadTransactions(
    FFAppState &state, TransactionFilters filters, QString token)
{
    // One list in the store, so one latest load for the whole till.
    static int latestLoad = 0;
    // If load 1 is still waiting when load 2 starts, latestLoad becomes 2 and load 1 stores
    // nothing when it resumes.
    const int load = ++latestLoad;
    ApiCallResponse response
        = co_await DirectusDevGroup::getOrderCall.call(transactionsQuery(filters), token);
    if (!response.succeeded() || load != latestLoad)
        co_return response;
    // Takes the body out and leaves the response without one, so after this point the caller gets
    // a response with no jsonBody.
    std::optional<Json> body = std::exchange(response.jsonBody, std::nullopt);
    QList<OrdersStruct> orders = co_await ordersFromBodyInBackground(std::move(body));
    // Checked again because a newer load may have started during the decoding.
    if (load != latestLoad)
        co_return response;
    state.update(StoreArea::Records, [&] { state.setTransactionList(std::move(orders)); });
    co_return response;
}
