/*
 * Keeps a list of items as one byte block and answers lookups from offsets into it. Every
 * construction ends in fromBytes, which walks the block once to check it and note where each
 * record starts, then notes the SKUs and builds the hash index over them. After that the Data is
 * shared as const, so copies of a catalogue can use it together. Item reads decode a record on
 * demand, while the byte views point straight into the block. A change never edits the block:
 * withChanges writes a new one and indexes it afresh.
 */
#include "sale/catalogue.h"

#include "sale/compact_records.h"

#include <QHashFunctions>

#include <bit>
#include <vector>

namespace {

// The stored form's first bytes: another form (or version) is not read as this one.
constexpr QByteArrayView kMagic("ZCATLG01");

using ItemFields = ItemsStruct::Fields;

} // namespace

// Filled by fromBytes in a fixed order: bytes and starts first, then noteSku for each position,
// then indexSkus, since each step reads what the one before it stored. starts and skus run in
// parallel, one entry per item.
struct Catalogue::Data {
    // The whole stored form with its magic, so the offsets below count from the magic's first
    // byte.
    QByteArray bytes;
    // Where each item's record starts in bytes.
    std::vector<quint32> starts;
    // Where each item's SKU is in bytes, read once: the index compares them.
    struct Span {
        quint32 start = 0;
        quint32 size = 0;
    };
    std::vector<Span> skus;
    // Open addressing over the SKUs' bytes: position + 1, 0 for a free slot.
    std::vector<quint32> skuSlots;

    // The reader begins at the item's record but is bounded by the end of the block, not of the
    // record, so a caller must read no more than that one record.
    compact::Reader readerAt(qsizetype position) const
    {
        const qsizetype start = starts[std::size_t(position)];
        return compact::Reader(QByteArrayView(bytes).sliced(start));
    }

    QByteArrayView skuAt(qsizetype position) const
    {
        const Span span = skus[std::size_t(position)];
        return QByteArrayView(bytes).sliced(span.start, span.size);
    }

    // Records where the SKU of the item just read is.
    void noteSku(qsizetype position)
    {
        // Appends to skus, so it has to be called once per position, in ascending order, or the
        // entries no longer line up with starts.
        compact::Reader in = readerAt(position);
        QByteArrayView sku;
        if (compact::seekField<ItemsStruct>(in, &ItemFields::sku))
            in.textBytes(sku);
        // An absent SKU leaves the view null and is stored as start 0, size 0, which skuAt gives
        // back as an empty view. Subtracting from a null pointer would give a meaningless offset.
        skus.push_back(
            { quint32(sku.isNull() ? 0 : sku.data() - bytes.constData()), quint32(sku.size()) });
    }

    // The mask replaces a modulo and is right only because the slot count is a power of two.
    std::size_t slotOf(QByteArrayView sku) const { return qHash(sku) & (skuSlots.size() - 1); }

    // Indexed in order: the first item with a SKU keeps it.
    void indexSkus()
    {
        // At least twice as many slots as items, rounded up to a power of two: 100 items get 256
        // slots, none get 16. So a free slot always remains, which is what ends the probing here
        // and in find.
        skuSlots.assign(std::bit_ceil(std::max<std::size_t>(16, starts.size() * 2)), 0);
        for (std::size_t position = 0; position < starts.size(); ++position) {
            const QByteArrayView sku = skuAt(qsizetype(position));
            for (std::size_t slot = slotOf(sku);; slot = (slot + 1) & (skuSlots.size() - 1)) {
                if (skuSlots[slot] == 0) {
                    skuSlots[slot] = quint32(position + 1);
                    break;
                }
                if (skuAt(skuSlots[slot] - 1) == sku)
                    break;
            }
        }
    }

    // Probes in the same order as indexSkus. A free slot proves the SKU absent, because entries
    // are never taken out of the table and the insertion would have used that slot.
    std::optional<qsizetype> find(QByteArrayView sku) const
    {
        for (std::size_t slot = slotOf(sku);; slot = (slot + 1) & (skuSlots.size() - 1)) {
            if (skuSlots[slot] == 0)
                return std::nullopt;
            if (skuAt(skuSlots[slot] - 1) == sku)
                return skuSlots[slot] - 1;
        }
    }
};

// Goes through the list constructor so that an empty catalogue also has a Data, holding just the
// magic, and the methods need no null check.
Catalogue::Catalogue()
    : Catalogue(QList<ItemsStruct>())
{
}

Catalogue::Catalogue(const QList<ItemsStruct> &items)
{
    QByteArray bytes(kMagic.data(), kMagic.size());
    compact::Writer out(bytes);
    for (const ItemsStruct &item : items)
        compact::write(out, item);
    d = fromBytes(std::move(bytes))->d;
}

Catalogue::Catalogue(std::shared_ptr<const Data> data)
    : d(std::move(data))
{
}

std::optional<Catalogue> Catalogue::fromBytes(QByteArray bytes)
{
    // Offsets are held in 32 bits, so a larger block could not be addressed.
    if (!bytes.startsWith(kMagic) || bytes.size() > qsizetype(UINT32_MAX))
        return std::nullopt;
    auto data = std::make_shared<Data>();
    compact::Reader in(QByteArrayView(bytes).sliced(kMagic.size()));
    while (!in.atEnd()) {
        // An offset is kept rather than a pointer, and is taken while bytes still owns the block,
        // before the move below.
        data->starts.push_back(quint32(in.position() - bytes.constData()));
        // One bad record refuses the whole block. This check is what lets the later reads ignore
        // their result.
        if (!compact::skip<ItemsStruct>(in))
            return std::nullopt;
    }
    data->bytes = std::move(bytes);
    data->skus.reserve(data->starts.size());
    for (std::size_t position = 0; position < data->starts.size(); ++position)
        data->noteSku(qsizetype(position));
    data->indexSkus();
    return Catalogue(std::move(data));
}

const QByteArray &Catalogue::bytes() const
{
    return d->bytes;
}

qsizetype Catalogue::size() const
{
    return qsizetype(d->starts.size());
}

ItemsStruct Catalogue::at(qsizetype position) const
{
    compact::Reader in = d->readerAt(position);
    ItemsStruct item;
    compact::read(in, item); // checked whole when the catalogue was made
    return item;
}

QList<ItemsStruct> Catalogue::toList() const
{
    QList<ItemsStruct> items;
    items.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        items.append(at(i));
    return items;
}

QByteArrayView Catalogue::skuBytesAt(qsizetype position) const
{
    return d->skuAt(position);
}

QByteArrayView Catalogue::idBytesAt(qsizetype position) const
{
    compact::Reader in = d->readerAt(position);
    QByteArrayView id;
    if (compact::seekField<ItemsStruct>(in, &ItemFields::id))
        in.textBytes(id);
    return id;
}

QByteArrayView Catalogue::productNameBytesAt(qsizetype position) const
{
    compact::Reader in = d->readerAt(position);
    QByteArrayView name;
    // The first seek leaves the reader at the start of the nested product record, which is where
    // the second seek must begin. The view returned points into the block and lives only as long
    // as a catalogue that shares it.
    if (compact::seekField<ItemsStruct>(in, &ItemFields::product)
        && compact::seekField<ProductsStruct>(in, &ProductsStruct::Fields::name))
        in.textBytes(name);
    return name;
}

Catalogue Catalogue::withChanges(
    const QList<ItemsStruct> &changed, const QSet<QString> &removedIds) const
{
    QHash<QByteArray, qsizetype> changedById;
    for (qsizetype i = 0; i < changed.size(); ++i) {
        if (changed[i].hasId())
            changedById.insert(changed[i].id().toUtf8(), i);
    }
    QSet<QByteArray> removed;
    for (const QString &id : removedIds)
        removed.insert(id.toUtf8());
    QByteArray bytes(kMagic.data(), kMagic.size());
    bytes.reserve(d->bytes.size());
    compact::Writer out(bytes);
    std::vector<bool> placed(std::size_t(changed.size()), false);
    for (qsizetype position = 0; position < size(); ++position) {
        const QByteArray id = idBytesAt(position).toByteArray();
        // Removal is tested before replacement, so an id that is both changed and removed is
        // dropped; the last loop leaves it out as well.
        if (removed.contains(id))
            continue;
        const auto replacement = changedById.constFind(id);
        if (replacement != changedById.constEnd()) {
            // Its first place; a second item with the same id would be stale.
            if (!placed[std::size_t(*replacement)])
                compact::write(out, changed[*replacement]);
            placed[std::size_t(*replacement)] = true;
            continue;
        }
        // A record ends where the next begins, or at the end of the block. With starts 8, 50 and
        // 90, position 1 copies bytes 50 to 89.
        const qsizetype start = d->starts[std::size_t(position)];
        const qsizetype end = position + 1 < size()
            ? qsizetype(d->starts[std::size_t(position + 1)])
            : d->bytes.size();
        bytes.append(QByteArrayView(d->bytes).sliced(start, end - start));
    }
    // What found no place above goes to the end, including changed items without an id, which can
    // match nothing.
    for (qsizetype i = 0; i < changed.size(); ++i) {
        if (!placed[std::size_t(i)]
            && !(changed[i].hasId() && removedIds.contains(changed[i].id())))
            compact::write(out, changed[i]);
    }
    return *fromBytes(std::move(bytes));
}

std::optional<qsizetype> Catalogue::findSku(const QString &sku) const
{
    // The index compares UTF-8 bytes, so the match is exact, with case and spaces counting.
    return d->find(sku.toUtf8());
}

bool Catalogue::operator==(const Catalogue &other) const
{
    // Catalogues sharing one Data are equal at once; otherwise the stored forms are compared, so
    // the order of the items counts too.
    return d == other.d || d->bytes == other.d->bytes;
}
