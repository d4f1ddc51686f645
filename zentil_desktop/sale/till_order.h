#pragma once

#include "backend/schema/structs/cart_items_struct.h"
#include "backend/schema/structs/company_struct.h"
#include "backend/schema/structs/user_struct.h"
#include "ff/core/json.h"

#include <QList>

// What the till knows of a sale besides its order document and lines: the
// names a receipt prints where the back office would give them.
struct TillOrderNames {
    CompanyStruct company;
    // The outlet as the outlet list holds it; its id alone when not listed.
    Json outlet;
    UserStruct cashier;
    // The cart lines the order items were made from, in the same order.
    QList<CartItemsStruct> lines;
};

// The order as the till knows it, in the shape the back office gives it back
// (relations as objects), so the success dialog and the receipt read it as
// they read a stored order.
Json tillOrder(const Json &document, const QList<Json> &orderItems, const TillOrderNames &names);
