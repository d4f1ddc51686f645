#pragma once

#include "backend/schema/structs/customers_struct.h"
#include "ff/widgets/ff_model.h"
#include "pages/customers/customers_model.h"

#include <QWidget>

#include <optional>

class QLineEdit;
class QStackedWidget;
class QVBoxLayout;

// The business's customers by name, a search by name on Enter and the way to
// add one. The list is the store's, shared with the POS screen's customer choice.
class CustomersWidget final : public QWidget {
    Q_OBJECT

public:
    explicit CustomersWidget(QWidget *parent = nullptr);

    CustomersModel &model() const { return *model_; }

protected:
    // A tap outside a field leaves it.
    void mousePressEvent(QMouseEvent *event) override;

private:
    QWidget *searchBar(QWidget *parent);
    QWidget *listArea(QWidget *parent);
    void showCustomers();
    void showRows(const QList<CustomersStruct> &customers);
    QWidget *customerRow(const CustomersStruct &customer, int index);
    void search();
    QCoro::Task<> addCustomer();

    ModelHandle<CustomersModel> model_;
    QLineEdit *searchField_ = nullptr;
    QStackedWidget *listStack_ = nullptr;
    QVBoxLayout *rows_ = nullptr;
    std::optional<QList<CustomersStruct>> shownCustomers_;
};
