/*
 * Fetches one order, reads the reply's "$.data" as a record and puts it into the app state;
 * cancelling is a separate request that leaves the stored order as it is.
 */
#include "till/order_detail.h"

#include "actions/load_outcome.h"
#include "app_state.h"
#include "backend/api_requests/api_calls.h"

#include <exception>

QCoro::Task<ApiCallResponse> fetchOrderDetail(QString orderId, QString token)
{
    const QString fields = QString::fromLatin1(kOrderDetailFields);
    co_return co_await DirectusDevGroup::getOrderDetailCall.call(orderId, fields, token);
}

// A reply without "$.data" gives none silently; the warning is written only when reading throws.
std::optional<OrderDetailStruct> orderDetailOf(const ApiCallResponse &response)
{
    const std::optional<Json> data = response.get(QStringLiteral("$.data"));
    try {
        return data ? OrderDetailStruct::maybeFromMap(*data) : std::nullopt;
    } catch (const std::exception &error) {
        qCWarning(lcLoads) << "Order detail not read:" << error.what();
        return std::nullopt;
    }
}

void storeOrderDetail(FFAppState &state, OrderDetailStruct order)
{
    state.update(StoreArea::Records, [&] { state.setOrderDetail(std::move(order)); });
}

QCoro::Task<ApiCallResponse> requestOrderCancel(QString orderId, QString token)
{
    co_return co_await DirectusDevGroup::cancelOrderCall.call(orderId, token);
}
