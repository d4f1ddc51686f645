/*
 * Holds the id and first name of the user of an order; nested in OrderDetailStruct.
 */
#pragma once

#include "backend/schema/util/record.h"

// clang-format off
#define ORDER_DETAIL_USER_STRUCT_FIELDS(F) \
    F(RecordId, id, Id, "id") \
    F(QString, firstName, FirstName, "first_name")
// clang-format on

class OrderDetailUserStruct final : public BaseStruct {
    ZD_RECORD(OrderDetailUserStruct, ORDER_DETAIL_USER_STRUCT_FIELDS)
};
