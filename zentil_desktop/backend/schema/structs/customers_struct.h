/*
 * Lists a customer's id, name, phone and email once, for ZD_RECORD to make the record class from.
 */
#pragma once

#include "backend/schema/util/record.h"

// clang-format off
#define CUSTOMERS_STRUCT_FIELDS(F) \
    F(RecordId, id, Id, "id") \
    F(QString, name, Name, "name") \
    F(QString, phone, Phone, "phone") \
    F(QString, email, Email, "email")
// clang-format on

class CustomersStruct final : public BaseStruct {
    ZD_RECORD(CustomersStruct, CUSTOMERS_STRUCT_FIELDS)
};
