#pragma once

#include "ff/widgets/ff_model.h"

#include <QCoro/QCoroTask>

#include <QWidget>

// A cart row's model: it holds nothing; a parent lends it through wrapWithModel.
class ListOrderItemPosModel final : public FFModel { };

// One cart line: SKU, product, variant, unit price, quantity, line subtotal
// and a delete button. Reads its line from the cart at its position.
class ListOrderItemPosWidget final : public QWidget {
    Q_OBJECT

public:
    ListOrderItemPosWidget(int position, QWidget *parent = nullptr);

    ListOrderItemPosModel &model() const { return *model_; }

private:
    QCoro::Task<> deleteLine();

    int position_;
    ModelHandle<ListOrderItemPosModel> model_;
};
