/*
 * Describes a printer by name, product id and vendor id, with both ids kept as text.
 */
#pragma once

#include "backend/schema/util/record.h"

// clang-format off
#define PRINTERS_STRUCT_FIELDS(F) \
    F(QString, name, Name, "name") \
    F(QString, productId, ProductId, "product_id") \
    F(QString, vendorId, VendorId, "vendor_id")
// clang-format on

class PrintersStruct final : public BaseStruct {
    ZD_RECORD(PrintersStruct, PRINTERS_STRUCT_FIELDS)
};
