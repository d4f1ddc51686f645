#include "till/item_list_entries.h"

#include "ff/core/ff_util.h"

namespace {

// Through the fields: the accessors copy whole nested records, which adds up
// over a catalogue of tens of thousands.
const ProductsStruct *productOf(const ItemsStruct &item)
{
    const auto &product = item.fields().product;
    return product ? &*product : nullptr;
}

const VariantsStruct *variantOf(const ItemsStruct &item)
{
    const auto &variant = item.fields().variant;
    return variant ? &*variant : nullptr;
}

const QString &emptyText()
{
    static const QString empty;
    return empty;
}

const QString &textOrEmpty(const std::optional<QString> &text)
{
    return text ? *text : emptyText();
}

const QString &productNameRef(const ItemsStruct &item)
{
    const ProductsStruct *product = productOf(item);
    return product ? textOrEmpty(product->fields().name) : emptyText();
}

// Read in place: a search over 100,000 items builds none of them.
template <typename Keep> QList<qsizetype> positionsWhere(const Catalogue &items, Keep keep)
{
    QList<qsizetype> shown;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (keep(i))
            shown.append(i);
    }
    return shown;
}

} // namespace

QList<qsizetype> filterItems(
    const Catalogue &items, const QString &skuText, const QString &nameText)
{
    if (!skuText.isEmpty()) {
        const QByteArray sku = skuText.toUtf8();
        return positionsWhere(items, [&](qsizetype i) { return items.skuBytesAt(i) == sku; });
    }
    if (!nameText.isEmpty()) {
        const QByteArray name = nameText.toUtf8();
        return positionsWhere(
            items, [&](qsizetype i) { return items.productNameBytesAt(i) == name; });
    }
    return positionsWhere(items, [](qsizetype) { return true; });
}

QString productNameOf(const ItemsStruct &item)
{
    return productNameRef(item);
}

QString variantNameOf(const ItemsStruct &item)
{
    const VariantsStruct *variant = variantOf(item);
    return variant ? variant->name() : QString();
}

qint64 basePrice(const ItemsStruct &item)
{
    const VariantsStruct *variant = variantOf(item);
    if (variant && variant->hasPrice())
        return variant->price();
    const ProductsStruct *product = productOf(item);
    return product ? product->price() : 0;
}

QString productImageUrl(const QString &baseUrl, const ItemsStruct &item)
{
    // No picture is no address: asking for "/assets/" alone fails every time.
    const ProductsStruct *product = productOf(item);
    if (!product || product->image().isEmpty())
        return QString();
    return baseUrl + QStringLiteral("/assets/") + product->image();
}

std::optional<ReadRecords<ItemsStruct>> itemsFromBody(const Json &body)
{
    const std::vector<const Json *> found = getJsonFieldNodes(body, QStringLiteral("$.data"));
    if (found.empty() || found.front()->is_null())
        return std::nullopt;
    const Json &data = *found.front();
    // A single value reads as a list of one, as the reader's list form does.
    if (!data.is_array())
        return readRecordList<ItemsStruct>(Json::array({ data }), LoadedData::Catalogue);
    return readRecordList<ItemsStruct>(data, LoadedData::Catalogue);
}
