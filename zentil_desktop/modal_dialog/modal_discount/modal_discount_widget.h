#pragma once

#include "ff/widgets/ff_dialog.h"
#include "ff/widgets/ff_model.h"
#include "modal_dialog/modal_discount/modal_discount_model.h"

class QScrollArea;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

// The discount dialog of the cart panel: lists the company's discounts and
// puts the chosen one on the cart. Opened at 700 x 300 through showFFDialog;
// the opener recomputes the totals when it has closed.
class ModalDiscountWidget final : public FFDialogContent {
    Q_OBJECT

public:
    explicit ModalDiscountWidget(QWidget *parent = nullptr);

    ModalDiscountModel &model() const { return *model_; }

protected:
    // A click inside the dialog takes the keyboard focus from any field.
    void mousePressEvent(QMouseEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildList();
    // Shows the rows of the model's latest answer; the spinner until the first.
    void showRows();
    QWidget *buildRow(const Json &discount, int index);

    ModelHandle<ModalDiscountModel> model_;
    QStackedWidget *body_ = nullptr;
    QLabel *lastLoadNote_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QWidget *rowsBox_ = nullptr;
    QVBoxLayout *rowsColumn_ = nullptr;
    std::optional<QList<Json>> shownRows_;
};
