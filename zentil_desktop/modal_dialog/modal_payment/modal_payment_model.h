#pragma once

#include "ff/widgets/ff_model.h"
#include "till/checkout.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class FFDialogContent;
class FFTabController;
class QLineEdit;

// The cash amount typed: a whole decimal number, optionally signed, blanks
// around it ignored; none for anything else (empty, "100.000", letters).
std::optional<qint64> parseCashAmount(const QString &text);

// The change as the dialog shows it: "Kembalian: Rp 76.500", "Kembalian: -Rp 73.500".
QString changeText(qint64 change);

// The payment channels, by the key the order stores.
namespace payment_channel {
inline const QString cash = QStringLiteral("Cash");
inline const QString debitCard = QStringLiteral("Debit-Card");
inline const QString creditCard = QStringLiteral("Credit-Card");
inline const QString transferBank = QStringLiteral("Transfer-Bank");
inline const QString qris = QStringLiteral("QRIS");
} // namespace payment_channel

// What the payment dialog keeps and does. It writes the payment fields of the
// state store directly, without the store's notification (nothing else shows
// them), and asks its dialog to redraw.
class ModalPaymentModel final : public FFModel {
public:
    // The debounce tags of the four fields.
    static inline const QString kCashTag = QStringLiteral("_model.cartPaymentAmountTextController");
    static inline const QString kOrderNoteTag
        = QStringLiteral("_model.textOrderNoteTextController");
    static inline const QString kOrderNote2Tag
        = QStringLiteral("_model.textOrderNote2TextController");
    static inline const QString kPaymentNoteTag
        = QStringLiteral("_model.textPaymentNoteTextController");

    // "Tunai" (0) or "Non Tunai" (1).
    std::unique_ptr<FFTabController> tabBarController;
    // The fields, made by the dialog.
    QPointer<QLineEdit> cartPaymentAmountField;
    QPointer<QLineEdit> textOrderNoteField;
    QPointer<QLineEdit> textOrderNote2Field;
    QPointer<QLineEdit> textPaymentNoteField;

    ModalPaymentModel();
    ~ModalPaymentModel() override;
    void dispose() override;

    // The opening step, after the dialog's first frame: cash, the cart total
    // handed over, no change. The notes start empty, in the fields and in the
    // store alike, so the order carries what the fields show.
    void open();
    void chooseTab(int tab);
    void chooseChannel(const QString &channel);
    // A quick amount, or the cart total ("Uang Pas") when none; the field
    // shows it without that counting as typing.
    void chooseQuickAmount(std::optional<qint64> amount);
    // Typing, each after its debounce.
    void cashTyped(const QString &text);
    void orderNoteTyped(const QString &tag, const QString &text);
    void paymentNoteTyped(const QString &text);

    // A negative total (a fixed discount above the cart) cannot be paid.
    bool payable() const;
    bool paying() const { return paying_; }
    // "Bayar Sekarang": what is still waiting in a debounce counts first, then
    // the item lines are built and the checkout runs, the dialog held open
    // meanwhile. None when nothing was sent (not payable, already paying).
    // The dialog owns this model: nothing here is touched once it is gone.
    QCoro::Task<std::optional<CheckoutResult>> pay(QPointer<FFDialogContent> dialog);
    // The last payment found the back office away, and the till can keep
    // the sale until it is back: "Simpan, kirim nanti" is offered.
    bool offersLater() const { return offersLater_; }
    // "Simpan, kirim nanti": the sale is completed on the till, kept in the
    // outbox. The order as the till knows it once that is on disk; none when
    // it was not offered or the store did not take it.
    QCoro::Task<std::optional<Json>> keepForLater(QPointer<FFDialogContent> dialog);

private:
    void setCashAmount(qint64 amount);

    bool paying_ = false;
    bool offersLater_ = false;
};
