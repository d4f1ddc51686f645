/*
 * Holds the id and name of the variant on an order line; nested in OrderDetailItemsStruct.
 */
#pragma once

#include "backend/schema/util/record.h"

// clang-format off
#define ORDER_DETAIL_ITEMS_VARIANT_STRUCT_FIELDS(F) \
    F(RecordId, id, Id, "id") \
    F(QString, name, Name, "name")
// clang-format on

class OrderDetailItemsVariantStruct final : public BaseStruct {
    ZD_RECORD(OrderDetailItemsVariantStruct, ORDER_DETAIL_ITEMS_VARIANT_STRUCT_FIELDS)
};
