/*
 * Holds the id and name of the outlet of an order; nested in OrderDetailStruct.
 */
#pragma once

#include "backend/schema/util/record.h"

// clang-format off
#define ORDER_DETAIL_OUTLET_STRUCT_FIELDS(F) \
    F(RecordId, id, Id, "id") \
    F(QString, name, Name, "name")
// clang-format on

class OrderDetailOutletStruct final : public BaseStruct {
    ZD_RECORD(OrderDetailOutletStruct, ORDER_DETAIL_OUTLET_STRUCT_FIELDS)
};
