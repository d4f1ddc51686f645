#pragma once

// What the item picker shows of the catalogue, as pure functions of the
// records: which entries a search keeps, and the texts of one row.

#include "actions/load_outcome.h"
#include "backend/schema/structs/items_struct.h"
#include "sale/catalogue.h"

#include <QList>
#include <QString>

#include <optional>

// Positions in `items` of the entries a search shows: with SKU text, those
// whose SKU is exactly that text; else with name text, those whose product
// name is exactly it; else all. Whole-text and case-sensitive.
QList<qsizetype> filterItems(
    const Catalogue &items, const QString &skuText, const QString &nameText);

// Empty text where the item has no product or variant, or it no name.
QString productNameOf(const ItemsStruct &item);
QString variantNameOf(const ItemsStruct &item);
// The list price before any order type: the variant's price when it has
// one, else the product's, else 0.
qint64 basePrice(const ItemsStruct &item);
// Where the product's picture is: "<base>/assets/<image id>" (the id empty
// when the product has none, which the back office answers with an error).
QString productImageUrl(const QString &baseUrl, const ItemsStruct &item);

// The records of "$.data" in order, elements that are not objects dropped
// and objects that cannot be read as items counted (and logged); none when
// the body has no "data".
std::optional<ReadRecords<ItemsStruct>> itemsFromBody(const Json &body);
