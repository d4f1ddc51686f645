#pragma once

#include "ff/widgets/ff_dialog.h"
#include "ff/widgets/ff_model.h"
#include "modal_dialog/modal_order_detail/modal_order_detail_model.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QSize>

#include <optional>

class FFButtonWidget;
class QLabel;
class QVBoxLayout;

// One stored order in full: its facts, amounts, payment and item lines, with
// the receipt ("Print Nota", "Lihat Nota") and the cancel ("Batalkan") in its
// header. It shows the order in the state store, the one opened before until
// this one's answer arrives.
class ModalOrderDetailWidget final : public FFDialogContent {
    Q_OBJECT

public:
    explicit ModalOrderDetailWidget(QString orderId, QWidget *parent = nullptr);

    ModalOrderDetailModel &model() const { return *model_; }

    static constexpr QSize kSize { 1000, 600 };

private:
    QWidget *buildHeader();
    QWidget *buildFacts();
    QWidget *buildGroup(const QList<OrderDetailFact> &facts, QWidget *parent);
    QWidget *buildLines();
    QWidget *buildLine(const OrderDetailLine &line, int index, QWidget *parent);
    void showOrder();
    void showLines(const QList<OrderDetailLine> &lines);
    void showCancelState();

    ModelHandle<ModalOrderDetailModel> model_;
    QLabel *orderNumber_ = nullptr;
    QHash<QString, QLabel *> values_;
    QVBoxLayout *lines_ = nullptr;
    FFButtonWidget *cancelButton_ = nullptr;
    std::optional<QList<OrderDetailLine>> shownLines_;
};

// Opens the order's detail over the window of `context` (a click outside or
// Esc closes it) and resolves once it has closed.
QCoro::Task<> showOrderDetail(QWidget *context, QString orderId);
