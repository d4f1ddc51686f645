#include "till/cart_rows.h"

#include <algorithm>

namespace {

qsizetype sameFromFront(const QList<CartItemsStruct> &shown, const QList<CartItemsStruct> &now)
{
    const qsizetype most = std::min(shown.size(), now.size());
    qsizetype same = 0;
    while (same < most && shown[same].sku() == now[same].sku())
        ++same;
    return same;
}

qsizetype sameFromBack(
    const QList<CartItemsStruct> &shown, const QList<CartItemsStruct> &now, qsizetype front)
{
    const qsizetype most = std::min(shown.size(), now.size()) - front;
    qsizetype same = 0;
    while (same < most && shown[shown.size() - 1 - same].sku() == now[now.size() - 1 - same].sku())
        ++same;
    return same;
}

// Kept rows from `row` of the shown lines and `line` of the lines now, on.
void addChanged(QList<qsizetype> &changed, const QList<CartItemsStruct> &shown, qsizetype row,
    const QList<CartItemsStruct> &now, qsizetype line, qsizetype count)
{
    for (qsizetype i = 0; i < count; ++i) {
        if (shown[row + i] != now[line + i])
            changed << line + i;
    }
}

} // namespace

CartRowsChange cartRowsChange(
    const QList<CartItemsStruct> &shown, const QList<CartItemsStruct> &now)
{
    const qsizetype front = sameFromFront(shown, now);
    qsizetype back = sameFromBack(shown, now, front);
    // A row that came before kept ones would stand before them out of the
    // order rows were made in: those after it are made again instead.
    if (now.size() - front - back > 0)
        back = 0;
    CartRowsChange change;
    change.from = front;
    change.removed = shown.size() - front - back;
    change.added = now.size() - front - back;
    addChanged(change.changed, shown, 0, now, 0, front);
    addChanged(change.changed, shown, shown.size() - back, now, now.size() - back, back);
    return change;
}
