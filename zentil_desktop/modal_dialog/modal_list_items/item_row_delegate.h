#pragma once

#include <QStyledItemDelegate>

// Where the parts of one item row are, left to right.
struct ItemRowGeometry {
    QRect image;
    QRect sku;
    QRect productName;
    QRect variantName;
    QRect price;
    QRect button;
};
ItemRowGeometry itemRowGeometry(const QRect &row);

// Draws an item row of the picker, its "Tambah ke keranjang" button
// included, and reports clicks on the button by row. One delegate serves
// every row, so a catalogue of any size costs no widgets. The SKU opens as
// read-only text on a click so that it can be selected and copied.
class ItemRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 64;

    explicit ItemRowDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const override { }
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;

Q_SIGNALS:
    void addToCartClicked(int row);
    void skuClicked(const QModelIndex &index);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

private:
    void paintTexts(
        QPainter *painter, const ItemRowGeometry &parts, const QModelIndex &index) const;
    void paintButton(QPainter *painter, const QRect &box) const;
};
