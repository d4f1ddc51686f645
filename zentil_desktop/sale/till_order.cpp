/*
 * Builds the order for display from what was sent: a copy of the document, with names and item
 * lines put in as nested objects.
 */
#include "sale/till_order.h"

namespace {

Json named(const QString &id, const QString &name)
{
    return Json { { "id", toUtf8(id) }, { "name", toUtf8(name) } };
}

// Takes the item by value, so the caller's line stays as it was. An empty variant id gives a null
// variant, not an object with empty texts.
Json itemWithNames(Json item, const CartItemsStruct *line)
{
    if (!line)
        return item;
    item["product"] = named(line->product().id(), line->product().name());
    item["variant"] = line->variant().id().isEmpty()
        ? Json()
        : named(line->variant().id(), line->variant().name());
    return item;
}

} // namespace

Json tillOrder(const Json &document, const QList<Json> &orderItems, const TillOrderNames &names)
{
    Json order = document;
    order["user"] = Json { { "id", toUtf8(names.cashier.id()) },
        { "first_name", toUtf8(names.cashier.firstName()) } };
    order["company"] = names.company.toMap();
    order["outlet"] = names.outlet;
    Json items = Json::array();
    // Items and cart lines pair up by index. With three items and two lines, the third item gets
    // no line and keeps its own members.
    for (qsizetype i = 0; i < orderItems.size(); ++i)
        items.push_back(
            itemWithNames(orderItems[i], i < names.lines.size() ? &names.lines[i] : nullptr));
    order["order_items"] = std::move(items);
    return order;
}
