/*
 * Describes one stock count by its key, its quantity and four nested records: outlet, product,
 * variant and items. A relation that arrives as a bare id leaves its field absent.
 */
#pragma once

#include "backend/schema/structs/items_struct.h"
#include "backend/schema/structs/outlets_struct.h"
#include "backend/schema/util/record.h"

// clang-format off
#define STOCKS_STRUCT_FIELDS(F) \
    F(RecordId, id, Id, "id") \
    F(OutletsStruct, outlet, Outlet, "outlet") \
    F(ProductsStruct, product, Product, "product") \
    F(VariantsStruct, variant, Variant, "variant") \
    F(qint64, stock, Stock, "stock") \
    F(ItemsStruct, items, Items, "items")
// clang-format on

class StocksStruct final : public BaseStruct {
    ZD_RECORD(StocksStruct, STOCKS_STRUCT_FIELDS)
};
