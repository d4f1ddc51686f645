/*
 * Turns a list of orders into the rows and cell texts a list view asks for. show() replaces the
 * whole list at once, and data() then picks one text per call by role number, sending the status
 * word through orderStatusLabel(). Lookups by a row outside the list give an empty id or a null
 * pointer, so callers may pass a row they have not checked.
 */
#include "pages/transactions/order_list_model.h"

#include "ff/core/ff_util.h"
#include "till/outbox.h"

QString orderStatusLabel(const QString &status)
{
    if (status == QLatin1String("pending"))
        return QStringLiteral("Belum lunas");
    if (status == QLatin1String("completed"))
        return QStringLiteral("Lunas");
    if (status == QLatin1String("cancel"))
        return QStringLiteral("Dibatalkan");
    if (status == kUnsentStatus)
        return QStringLiteral("Belum terkirim");
    if (status == kRefusedStatus)
        return QStringLiteral("Ditolak server");
    return QStringLiteral("-");
}

OrderListModel::OrderListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void OrderListModel::show(const QList<OrdersStruct> &orders)
{
    beginResetModel();
    // The swap has to stand between the two reset calls, which make attached views drop the
    // indexes they hold into the old rows.
    orders_ = orders;
    endResetModel();
}

QString OrderListModel::orderIdAt(int row) const
{
    return row >= 0 && row < orders_.size() ? orders_[row].id() : QString();
}

// The pointer goes into orders_ itself, so it must not be kept past the next show().
const OrdersStruct *OrderListModel::orderAt(int row) const
{
    return row >= 0 && row < orders_.size() ? &orders_[row] : nullptr;
}

int OrderListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is one of the rows, and rows have no children.
    return parent.isValid() ? 0 : int(orders_.size());
}

QVariant OrderListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // Texts are made when a row is drawn, so only the rows on screen cost any.
    const OrdersStruct &order = orders_[index.row()];
    switch (role) {
    case FirstCellRole:
        return order.orderNumber();
    case FirstCellRole + 1:
        return order.customerName();
    case FirstCellRole + 2:
        return formatNumber(order.total(), QStringLiteral("Rp"));
    case FirstCellRole + 3:
        return orderStatusLabel(order.status());
    case OrderIdRole:
        return order.id();
    case ObjectNameRole:
        return QStringLiteral("transactionRow%1").arg(index.row());
    default:
        return {};
    }
}
