/*
 * Describes an item by id, SKU and image, with its product and variant nested as records of their
 * own, whose headers are therefore included here.
 */
#pragma once

#include "backend/schema/structs/products_struct.h"
#include "backend/schema/structs/variants_struct.h"
#include "backend/schema/util/record.h"

// clang-format off
#define ITEMS_STRUCT_FIELDS(F) \
    F(RecordId, id, Id, "id") \
    F(QString, sku, Sku, "sku") \
    F(RecordId, image, Image, "image") \
    F(ProductsStruct, product, Product, "product") \
    F(VariantsStruct, variant, Variant, "variant")
// clang-format on

class ItemsStruct final : public BaseStruct {
    ZD_RECORD(ItemsStruct, ITEMS_STRUCT_FIELDS)
};
