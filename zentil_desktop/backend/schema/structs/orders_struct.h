/*
 * A short form of an order: id, order number, customer name, total and status, without the lines
 * that OrderDetailStruct nests.
 */
#pragma once

#include "backend/schema/util/record.h"

// clang-format off
#define ORDERS_STRUCT_FIELDS(F) \
    F(RecordId, id, Id, "id") \
    F(QString, orderNumber, OrderNumber, "order_number") \
    F(QString, customerName, CustomerName, "customer_name") \
    F(qint64, total, Total, "total") \
    F(QString, status, Status, "status")
// clang-format on

class OrdersStruct final : public BaseStruct {
    ZD_RECORD(OrdersStruct, ORDERS_STRUCT_FIELDS)
};
