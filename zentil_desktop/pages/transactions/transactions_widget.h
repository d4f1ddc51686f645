#pragma once

#include "backend/schema/structs/orders_struct.h"
#include "ff/widgets/ff_model.h"
#include "pages/transactions/transactions_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class FFDropDown;
class OrderListModel;
class OrderListView;
class QLineEdit;
class QStackedWidget;

// The order history: a day range, an outlet and a piece of the order number
// narrow the back office's orders; a row opens the order.
class TransactionsWidget final : public QWidget {
    Q_OBJECT

public:
    explicit TransactionsWidget(QWidget *parent = nullptr);

    // What opening an order does: its detail dialog; tests may look at the
    // id instead.
    using OrderOpener = std::function<QCoro::Task<>(QWidget *page, QString orderId)>;
    static OrderOpener &orderOpener();

    // How many order rows the list holds now.
    int shownRowCount() const;
    OrderListModel *rows() const { return rows_; }
    OrderListView *orderList() const { return list_; }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QWidget *filterBar(QWidget *parent);
    QWidget *dateField(QWidget *parent, const QString &name, const QString &hint, bool start);
    QWidget *listPanel(QWidget *parent);
    QCoro::Task<> pickDate(bool start);
    // Opens the order and, once it is closed, loads the rows again.
    QCoro::Task<> openOrder(QString orderId);
    static constexpr FFRedraws::Parts kOutletsPart = 0x1;
    static constexpr FFRedraws::Parts kRowsPart = 0x2;
    void redraw(FFRedraws::Parts parts);
    void showOutlets();
    QList<OrdersStruct> ordersToShow() const;
    void showRows();
    void openRow(int row);

    ModelHandle<TransactionsModel> model_;
    QLineEdit *searchField_ = nullptr;
    QLineEdit *startField_ = nullptr;
    QLineEdit *endField_ = nullptr;
    FFDropDown *outletDropDown_ = nullptr;
    QStackedWidget *listOrEmpty_ = nullptr;
    OrderListModel *rows_ = nullptr;
    OrderListView *list_ = nullptr;
    std::optional<QList<OrdersStruct>> shownOrders_;
    std::optional<QList<Json>> shownOutlets_;
};
