/*
 * Describes one line of an order, with its product and variant as small nested records of id and
 * name. Quantity and amounts are whole numbers, and subtotal and total cost are fields of their
 * own, not worked out here from price, cost and qty.
 */
#pragma once

#include "backend/schema/structs/order_detail_items_product_struct.h"
#include "backend/schema/structs/order_detail_items_variant_struct.h"
#include "backend/schema/util/record.h"

// clang-format off
#define ORDER_DETAIL_ITEMS_STRUCT_FIELDS(F) \
    F(RecordId, id, Id, "id") \
    F(OrderDetailItemsProductStruct, product, Product, "product") \
    F(OrderDetailItemsVariantStruct, variant, Variant, "variant") \
    F(qint64, cost, Cost, "cost") \
    F(qint64, price, Price, "price") \
    F(qint64, qty, Qty, "qty") \
    F(qint64, subtotal, Subtotal, "subtotal") \
    F(QString, note, Note, "note") \
    F(qint64, discountAmount, DiscountAmount, "discount_amount") \
    F(qint64, totalCost, TotalCost, "total_cost")
// clang-format on

class OrderDetailItemsStruct final : public BaseStruct {
    ZD_RECORD(OrderDetailItemsStruct, ORDER_DETAIL_ITEMS_STRUCT_FIELDS)
};
