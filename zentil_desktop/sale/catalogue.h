#pragma once

// The items a till sells, held as one block of their compact form (see
// compact_records.h) with a position per item and an index of SKUs: a large
// shop's 100,000 items take a fraction of what as many records take, and the
// stored form is the held form, so a restore reads one block and indexes it.
// Immutable and implicitly shared: a copy costs nothing.

#include "backend/schema/structs/items_struct.h"

#include <QByteArray>
#include <QList>
#include <QSet>

#include <iterator>
#include <memory>
#include <optional>

class Catalogue {
public:
    Catalogue();
    explicit Catalogue(const QList<ItemsStruct> &items);

    // The catalogue a stored form holds; absent when the bytes are not one
    // (another form, or cut short).
    static std::optional<Catalogue> fromBytes(QByteArray bytes);
    // The stored form.
    const QByteArray &bytes() const;

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    // The item at a position, built on each call.
    ItemsStruct at(qsizetype position) const;
    ItemsStruct operator[](qsizetype position) const { return at(position); }
    QList<ItemsStruct> toList() const;

    // What a search compares, read in place: empty where absent.
    QByteArrayView skuBytesAt(qsizetype position) const;
    QByteArrayView productNameBytesAt(qsizetype position) const;
    QByteArrayView idBytesAt(qsizetype position) const;

    // This catalogue with `changed` put in and the items whose id is in
    // `removedIds` left out: a changed item whose id is here takes that
    // item's place, a new one goes at the end, in their order. Unchanged
    // items are copied in their compact form, not rebuilt.
    Catalogue withChanges(const QList<ItemsStruct> &changed, const QSet<QString> &removedIds) const;

    // The position of the first item with exactly this SKU.
    std::optional<qsizetype> findSku(const QString &sku) const;

    bool operator==(const Catalogue &other) const;

    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = ItemsStruct;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = ItemsStruct;

        const_iterator(const Catalogue *catalogue, qsizetype position)
            : catalogue_(catalogue)
            , position_(position)
        {
        }
        ItemsStruct operator*() const { return catalogue_->at(position_); }
        const_iterator &operator++()
        {
            ++position_;
            return *this;
        }
        bool operator==(const const_iterator &other) const { return position_ == other.position_; }

    private:
        const Catalogue *catalogue_;
        qsizetype position_;
    };
    const_iterator begin() const { return { this, 0 }; }
    const_iterator end() const { return { this, size() }; }

    struct Data;

private:
    explicit Catalogue(std::shared_ptr<const Data> data);
    std::shared_ptr<const Data> d;
};
