#pragma once

#include <QListView>
#include <QStyledItemDelegate>

#include <functional>

// Draws an order row: four equal columns (order number, customer, total,
// status) with a thin line under it. One delegate serves every row, so
// thousands of orders cost no widgets.
class OrderRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 46;

    explicit OrderRowDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The list of orders: a press on a row, or Enter, Return or Space on the
// current one, opens that row (no splash, no hover colour).
class OrderListView final : public QListView {
    Q_OBJECT

public:
    explicit OrderListView(std::function<void(int row)> open, QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::function<void(int row)> open_;
};
