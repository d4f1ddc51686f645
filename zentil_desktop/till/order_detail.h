#pragma once

// One order of the history as the order detail dialog shows it, and its
// cancellation in the back office.

#include "backend/api_requests/api_manager.h"
#include "backend/schema/structs/order_detail_struct.h"

#include <QCoro/QCoroTask>

#include <optional>

class FFAppState;

// The fields asked for: the order with its user, outlet and company, and its
// lines with their product and variant.
inline constexpr const char *kOrderDetailFields = "fields=*.*,order_items.*.*";

QCoro::Task<ApiCallResponse> fetchOrderDetail(QString orderId, QString token);

// The order of a successful answer; none (logged) when its data cannot be
// read as an order.
std::optional<OrderDetailStruct> orderDetailOf(const ApiCallResponse &response);

// Replaces orderDetail with `order` and notifies.
void storeOrderDetail(FFAppState &state, OrderDetailStruct order);

QCoro::Task<ApiCallResponse> requestOrderCancel(QString orderId, QString token);
