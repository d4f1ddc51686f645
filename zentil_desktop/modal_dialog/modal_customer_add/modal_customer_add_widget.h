#pragma once

#include "ff/widgets/ff_dialog.h"
#include "ff/widgets/ff_model.h"
#include "modal_dialog/modal_customer_add/modal_customer_add_model.h"

#include <QSize>

class QLineEdit;
class QVBoxLayout;

// The dialog that adds one customer: name, phone and email as typed, saved
// with "Simpan". The opener reloads its list when it has closed.
class ModalCustomerAddWidget final : public FFDialogContent {
    Q_OBJECT

public:
    static constexpr QSize kSize { 400, 300 };

    explicit ModalCustomerAddWidget(QWidget *parent = nullptr);

    ModalCustomerAddModel &model() const { return *model_; }

protected:
    // A click inside the dialog outside a field leaves the field.
    void mousePressEvent(QMouseEvent *event) override;

private:
    QWidget *titleBar();
    QLineEdit *addField(
        QVBoxLayout *column, const QString &name, const QString &label, QString *text);

    ModelHandle<ModalCustomerAddModel> model_;
};
