#pragma once

// The order history from the back office into the state store, for the
// Transactions screen: one request for the filters, its rows stored.

#include "backend/api_requests/api_manager.h"
#include "backend/schema/structs/orders_struct.h"
#include "till/transactions_query.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QList>

class FFAppState;

// The filters `state` holds now.
TransactionFilters transactionFilters(const FFAppState &state);

// The rows of an orders reply in the order given; elements that are not
// readable orders are left out. No rows for a reply without a data list.
QList<OrdersStruct> ordersFromBody(const Json &body);

// ordersFromBody on a pool thread: thousands of orders take longer to read
// than a frame lasts. The body goes with it and is freed there.
QFuture<QList<OrdersStruct>> ordersFromBodyInBackground(std::optional<Json> body);

// Requests the orders of `filters` and, when the back office answers, stores
// them in transactionList and notifies. A failed request leaves the rows
// there are, so the cashier keeps what was shown. Only the latest load
// stores: a slow answer for filters changed meanwhile is dropped.
// `state` must outlive the load.
QCoro::Task<ApiCallResponse> loadTransactions(
    FFAppState &state, TransactionFilters filters, QString token);
