#pragma once

#include "backend/schema/structs/cart_items_struct.h"
#include "components/list_order_item_pos/list_order_item_pos_widget.h"

#include <QScrollArea>

#include <optional>

class QVBoxLayout;

// The cart lines of the POS screen, a row each. The rows follow the cart
// change by change: a scan adds or draws again one row, and a deleted line
// takes its row alone, however many lines the cart holds.
class PosCartPanel final : public QScrollArea {
    Q_OBJECT

public:
    // The rows' models come from `models`; they ask `redraws` for redraws.
    PosCartPanel(FFDynamicModels<ListOrderItemPosModel> *models, FFRedraws *redraws,
        QWidget *parent = nullptr);

    // The rows show `cart` already (a sale's choices change without its lines).
    bool shows(const QList<CartItemsStruct> &cart) const;
    void showCart(const QList<CartItemsStruct> &cart);
    bool hasFocusInRows() const;

private:
    struct Row {
        ModelScope *scope = nullptr;
        ListOrderItemPosWidget *line = nullptr;
        QString modelKey;
    };

    void removeRows(qsizetype from, qsizetype count);
    void addRows(const QList<CartItemsStruct> &cart, qsizetype from, qsizetype count);
    void renumberFrom(qsizetype from);

    FFDynamicModels<ListOrderItemPosModel> *models_;
    FFRedraws *redraws_;
    QWidget *content_ = nullptr;
    QVBoxLayout *column_ = nullptr;
    QList<Row> rows_;
    std::optional<QList<CartItemsStruct>> shown_;
    // Names each row's model: positions move, a row's model does not.
    quint64 rowsMade_ = 0;
};
