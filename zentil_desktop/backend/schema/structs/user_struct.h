/*
 * Pairs a user's key and first name with a role held as key text, so an expanded role object fails
 * the read.
 */
#pragma once

#include "backend/schema/util/record.h"

// clang-format off
#define USER_STRUCT_FIELDS(F) \
    F(RecordId, id, Id, "id") \
    F(QString, firstName, FirstName, "first_name") \
    F(RecordId, role, Role, "role")
// clang-format on

class UserStruct final : public BaseStruct {
    ZD_RECORD(UserStruct, USER_STRUCT_FIELDS)
};
