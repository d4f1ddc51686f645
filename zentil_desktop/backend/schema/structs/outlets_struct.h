/*
 * Holds an outlet's id and name, listed once for ZD_RECORD.
 */
#pragma once

#include "backend/schema/util/record.h"

// clang-format off
#define OUTLETS_STRUCT_FIELDS(F) \
    F(RecordId, id, Id, "id") \
    F(QString, name, Name, "name")
// clang-format on

class OutletsStruct final : public BaseStruct {
    ZD_RECORD(OutletsStruct, OUTLETS_STRUCT_FIELDS)
};
