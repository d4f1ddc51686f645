/*
 * Pairs a label with an id, which is a qint64 here and not a RecordId.
 */
#pragma once

#include "backend/schema/util/record.h"

// clang-format off
#define ORDER_TYPE_STRUCT_FIELDS(F) \
    F(QString, label, Label, "label") \
    F(qint64, id, Id, "id")
// clang-format on

class OrderTypeStruct final : public BaseStruct {
    ZD_RECORD(OrderTypeStruct, ORDER_TYPE_STRUCT_FIELDS)
};
