#pragma once

#include "ff/widgets/ff_dialog.h"
#include "ff/widgets/ff_model.h"
#include "modal_dialog/modal_checkout_success/modal_checkout_success_model.h"

#include <QCoro/QCoroTask>

class QGridLayout;

// The checkout success dialog: the stored order's facts, amounts and payment
// on the left, and on a panel in the success colour the receipt and the way
// back to the POS screen. It changes nothing in the state store.
class ModalCheckoutSuccessWidget final : public FFDialogContent {
    Q_OBJECT

public:
    // `order`: the stored order as read back, absent when that read failed;
    // or the sale as the till keeps it until the back office has it, marked
    // "Belum terkirim" with `unsentNote` under it.
    explicit ModalCheckoutSuccessWidget(std::optional<Json> order,
        std::optional<QString> unsentNote = std::nullopt, QWidget *parent = nullptr);

    ModalCheckoutSuccessModel &model() const { return *model_; }
    // The two-column grid of the panel's buttons; a further action takes the
    // next free cell.
    QGridLayout *actionsGrid() const { return actions_; }

    static constexpr QSize kSize { 900, 500 };

private:
    QWidget *buildFacts();
    QWidget *buildBox(const QList<OrderFact> &facts, int box);
    QWidget *buildPanel();

    ModelHandle<ModalCheckoutSuccessModel> model_;
    std::optional<Json> order_;
    std::optional<QString> unsentNote_;
    QGridLayout *actions_ = nullptr;
};

// Opens the dialog over the window of `context` (a click outside does not
// close it) and resolves once "Kembali ke POS" has closed it.
QCoro::Task<> showCheckoutSuccess(
    QWidget *context, std::optional<Json> order, std::optional<QString> unsentNote = std::nullopt);

// What the dialog says under "Belum terkirim" of a sale just kept.
inline const QString kSentWhenBackNote = QStringLiteral("Dikirim otomatis saat server tersedia");
