#pragma once

#include "backend/schema/structs/products_struct.h"
#include "backend/schema/structs/variants_struct.h"
#include "backend/schema/util/record.h"

// clang-format off
#define CART_ITEMS_STRUCT_FIELDS(F) \
    F(QString, sku, Sku, "sku") \
    F(qint64, qty, Qty, "qty") \
    F(qint64, price, Price, "price") \
    F(qint64, subtotal, Subtotal, "subtotal") \
    F(RecordId, itemId, ItemId, "itemId") \
    F(ProductsStruct, product, Product, "product") \
    F(VariantsStruct, variant, Variant, "variant") \
    F(qint64, cost, Cost, "cost") \
    F(qint64, discountAmount, DiscountAmount, "discount_amount") \
    F(QString, note, Note, "note")
// clang-format on

// One line of the cart being rung up; lines are told apart by their SKU.
class CartItemsStruct final : public BaseStruct {
    ZD_RECORD(CartItemsStruct, CART_ITEMS_STRUCT_FIELDS)

public:
    // qty := qty (absent as 0) + 1; returns the new quantity.
    qint64 incrementQty()
    {
        f_.qty = qty() + 1;
        return *f_.qty;
    }
};
