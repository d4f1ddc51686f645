/*
 * Carries a variant's name, its price, five order-type prices and its cost as whole numbers. A
 * missing price reads as 0, so only the has accessors tell "not set" from a real zero.
 */
#pragma once

#include "backend/schema/util/record.h"

// clang-format off
#define VARIANTS_STRUCT_FIELDS(F) \
    F(RecordId, id, Id, "id") \
    F(QString, name, Name, "name") \
    F(qint64, price, Price, "price") \
    F(qint64, orderType1Price, OrderType1Price, "order_type1_price") \
    F(qint64, orderType2Price, OrderType2Price, "order_type2_price") \
    F(qint64, orderType3Price, OrderType3Price, "order_type3_price") \
    F(qint64, orderType4Price, OrderType4Price, "order_type4_price") \
    F(qint64, orderType5Price, OrderType5Price, "order_type5_price") \
    F(qint64, cost, Cost, "cost")
// clang-format on

class VariantsStruct final : public BaseStruct {
    ZD_RECORD(VariantsStruct, VARIANTS_STRUCT_FIELDS)
};
