#pragma once

#include <QStyledItemDelegate>

// Where the cells of one stock row (and of the header row) are, left to right.
struct StockRowGeometry {
    QRect image;
    QRect sku;
    QRect productName;
    QRect variantName;
    QRect stock;
};
StockRowGeometry stockRowGeometry(const QRect &row);

// Draws a stock row of the Inventory screen: picture, SKU, product, variant
// and the count centred, with a thin line under it. One delegate serves every
// row, so twenty thousand rows cost no widgets.
class StockRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 56;

    explicit StockRowDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
