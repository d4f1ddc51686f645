#pragma once

#include "backend/schema/structs/cart_items_struct.h"
#include "ff/widgets/ff_model.h"

#include <QCoro/QCoroTask>

#include <QWidget>

class QLabel;

// A cart row's model: it holds nothing; a parent lends it through wrapWithModel.
class ListOrderItemPosModel final : public FFModel { };

// One cart line: SKU, product, variant, unit price, quantity, line subtotal
// and a delete button, which deletes the line at the row's position.
class ListOrderItemPosWidget final : public QWidget {
    Q_OBJECT

public:
    ListOrderItemPosWidget(int position, const CartItemsStruct &line, QWidget *parent = nullptr);

    ListOrderItemPosModel &model() const { return *model_; }

    // Lines before this row's went: it stands for the line at `position` now.
    void setPosition(int position);
    // The line's texts again, after its quantity or price changed.
    void showLine(const CartItemsStruct &line);

private:
    QCoro::Task<> deleteLine();

    int position_ = 0;
    ModelHandle<ListOrderItemPosModel> model_;
    QLabel *sku_ = nullptr;
    QLabel *product_ = nullptr;
    QLabel *variant_ = nullptr;
    QLabel *price_ = nullptr;
    QLabel *qty_ = nullptr;
    QLabel *subtotal_ = nullptr;
};
