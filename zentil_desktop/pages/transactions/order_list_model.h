#pragma once

#include "backend/schema/structs/orders_struct.h"

#include <QAbstractListModel>
#include <QList>

// The status word of an order as the list shows it: "Belum lunas", "Lunas",
// "Dibatalkan", for a sale the till still keeps "Belum terkirim" or "Ditolak
// server", or "-" for any other word and for none.
QString orderStatusLabel(const QString &status);

// The rows of the Transactions screen, one per order in the order given.
// Each row has four cells: order number, customer name, total in rupiah and
// status label.
class OrderListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    static constexpr int kCells = 4;
    enum Role {
        FirstCellRole = Qt::UserRole + 1, // the cells are FirstCellRole + 0..3
        OrderIdRole = FirstCellRole + kCells, // empty text when the order has none
        ObjectNameRole, // "transactionRow<i>", for tests and accessibility
    };
    static int cellRole(int cell) { return FirstCellRole + cell; }

    explicit OrderListModel(QObject *parent = nullptr);

    void show(const QList<OrdersStruct> &orders);
    QString orderIdAt(int row) const;
    const OrdersStruct *orderAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<OrdersStruct> orders_;
};
