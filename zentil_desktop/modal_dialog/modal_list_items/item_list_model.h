#pragma once

#include "sale/catalogue.h"

#include <QAbstractListModel>

// The rows of the item picker: the shown entries of a catalogue, by their
// positions in it, so a search over tens of thousands of items copies none.
class ItemListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        SkuRole = Qt::UserRole + 1,
        ProductNameRole,
        VariantNameRole,
        PriceRole, // the base price as plain digits
        ImageUrlRole,
        ObjectNameRole, // "itemRow<i>", for tests and accessibility
    };

    explicit ItemListModel(QObject *parent = nullptr);

    void show(const Catalogue &catalogue, QList<qsizetype> shown);
    // Built from the catalogue's compact form on each call.
    ItemsStruct itemAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    // DecorationRole gives the picture to draw: loaded, error image, or null while loading.
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    Catalogue catalogue_;
    QList<qsizetype> shown_;
};
