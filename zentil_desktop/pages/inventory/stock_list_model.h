#pragma once

#include "backend/schema/structs/stocks_struct.h"

#include <QAbstractListModel>

// The rows of the Inventory screen: the shown entries of the stock list, by
// their positions in it, so a SKU search over twenty thousand rows copies none.
class StockListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        SkuRole = Qt::UserRole + 1,
        ProductNameRole,
        VariantNameRole,
        StockRole, // the count with thousands grouping
        ImageUrlRole, // empty when the product has no picture
        ObjectNameRole, // "stockRow<i>", for tests and accessibility
    };

    explicit StockListModel(QObject *parent = nullptr);

    void show(const QList<StocksStruct> &stocks, QList<qsizetype> shown);
    const StocksStruct &stockAt(int row) const;
    // Rows showing the picture at `url` are drawn again.
    void imageChanged(const QString &url);

    int rowCount(const QModelIndex &parent = {}) const override;
    // DecorationRole gives the picture to draw: loaded, error image, or null while loading.
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<StocksStruct> stocks_;
    QList<qsizetype> shown_;
};
