#pragma once

#include "ff/widgets/ff_dialog.h"
#include "ff/widgets/ff_model.h"
#include "modal_dialog/modal_payment/modal_payment_model.h"

class FFButtonWidget;
class QGridLayout;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QVBoxLayout;

// The payment dialog: "Tunai" with the cash amount, quick amounts and the
// order note; "Non Tunai" with the channels and the two notes; "Bayar
// Sekarang" on both. Opened centred, 40 % of the window wide and 500 high;
// Esc or a click outside closes it, but not while a payment is being sent.
// A payment that succeeds closes it and opens the checkout success dialog;
// one that finds the back office away offers "Simpan, kirim nanti".
class ModalPaymentWidget final : public FFDialogContent {
    Q_OBJECT

public:
    explicit ModalPaymentWidget(QWidget *parent = nullptr);

    ModalPaymentModel &model() const { return *model_; }

    static constexpr int kHeight = 500;
    static constexpr int kWidthPercent = 40;

protected:
    // A click inside the dialog takes the keyboard focus from the fields.
    void mousePressEvent(QMouseEvent *event) override;

private:
    // The tab, the change, the channels and the pay buttons, from the store.
    void showPayment();
    QWidget *buildCashPage();
    QWidget *buildNonCashPage();
    QLineEdit *addField(QVBoxLayout *column, QWidget *page, const QString &name,
        const QString &label, const QString &hint);
    void addPayFooter(QVBoxLayout *column, QWidget *page, const QString &suffix);

    ModelHandle<ModalPaymentModel> model_;
    QStackedWidget *pages_ = nullptr;
    QLabel *changeLabel_ = nullptr;
    QList<std::pair<FFButtonWidget *, QString>> channelButtons_;
    QList<FFButtonWidget *> payButtons_;
    QList<FFButtonWidget *> laterButtons_;
    QList<QLabel *> blockedReasons_;
};
