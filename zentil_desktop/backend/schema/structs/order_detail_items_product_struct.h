/*
 * Holds the id and name of the product on an order line; nested in OrderDetailItemsStruct.
 */
#pragma once

#include "backend/schema/util/record.h"

// clang-format off
#define ORDER_DETAIL_ITEMS_PRODUCT_STRUCT_FIELDS(F) \
    F(RecordId, id, Id, "id") \
    F(QString, name, Name, "name")
// clang-format on

class OrderDetailItemsProductStruct final : public BaseStruct {
    ZD_RECORD(OrderDetailItemsProductStruct, ORDER_DETAIL_ITEMS_PRODUCT_STRUCT_FIELDS)
};
