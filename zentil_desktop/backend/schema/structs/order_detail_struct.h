/*
 * Describes one order in full, at the top of a small tree of records: it nests the user, the
 * outlet and a vector of order lines, and each line nests its own product and variant. Amounts are
 * qint64, so they hold no fractions. The statuses, order type, booking and order time are plain
 * text, which this list neither parses nor checks. Subtotal, tax, discount and total are separate
 * fields beside the lines, with no rule here that makes them agree.
 */
#pragma once

#include "backend/schema/structs/order_detail_items_struct.h"
#include "backend/schema/structs/order_detail_outlet_struct.h"
#include "backend/schema/structs/order_detail_user_struct.h"
#include "backend/schema/util/record.h"

// clang-format off
#define ORDER_DETAIL_STRUCT_FIELDS(F) \
    F(RecordId, id, Id, "id") \
    F(QString, orderNumber, OrderNumber, "order_number") \
    F(QString, customerName, CustomerName, "customer_name") \
    F(QString, customerPhone, CustomerPhone, "customer_phone") \
    F(QString, customerType, CustomerType, "customer_type") \
    F(OrderDetailUserStruct, user, User, "user") \
    F(qint64, discount, Discount, "discount") \
    F(QString, paymentChannel, PaymentChannel, "payment_channel") \
    F(qint64, serviceCharge, ServiceCharge, "service_charge") \
    F(qint64, subtotal, Subtotal, "subtotal") \
    F(qint64, tax, Tax, "tax") \
    F(qint64, total, Total, "total") \
    F(qint64, cashCollected, CashCollected, "cash_collected") \
    F(QString, note, Note, "note") \
    F(QString, status, Status, "status") \
    F(QString, paymentStatus, PaymentStatus, "payment_status") \
    F(QString, paymentNote, PaymentNote, "payment_note") \
    F(QString, source, Source, "source") \
    F(QString, booking, Booking, "booking") \
    F(OrderDetailOutletStruct, outlet, Outlet, "outlet") \
    F(qint64, change, Change, "change") \
    F(QString, orderType, OrderType, "order_type") \
    F(QString, orderTime, OrderTime, "order_time") \
    F(qint64, originalSubtotal, OriginalSubtotal, "original_subtotal") \
    F(qint64, discountAmount, DiscountAmount, "discount_amount") \
    F(std::vector<OrderDetailItemsStruct>, orderItems, OrderItems, "order_items")
// clang-format on

class OrderDetailStruct final : public BaseStruct {
    ZD_RECORD(OrderDetailStruct, ORDER_DETAIL_STRUCT_FIELDS)
};
