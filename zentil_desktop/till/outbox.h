#pragma once

#include "backend/schema/structs/orders_struct.h"
#include "sale/pending_checkout.h"
#include "till/checkout.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

class EncryptedStore;

// A sale completed on the till while the back office could not be reached,
// kept until the back office holds it.
struct OutboxEntry {
    qint64 seq = 0; // the order it was sold in
    // Its checkout so far: the order number and time it keeps for good.
    PendingCheckout pending;
    Json document; // the order document, as built when it was sold
    QList<Json> orderItems;
    Json order; // the order as the till knows it: its receipt and success dialog
    // Why the back office refused it outright; empty while it waits to be sent.
    QString refusal;

    QString serialize() const;
    static std::optional<OutboxEntry> deserialize(const QString &text);
};

// How a sending pass ended.
enum class OutboxPassEnd {
    Done, // every waiting sale was tried
    Away, // the back office could not be reached, or not understood: the rest waits
    SignInRejected, // it refused the till's sign-in (401): paused until the next
    Busy, // another pass was running
};

struct OutboxPass {
    int sent = 0;
    int refused = 0;
    OutboxPassEnd end = OutboxPassEnd::Done;
};

// The unsent sales, kept in the encrypted store entry by entry (one index
// entry names them in sale order), so nothing a till sold is lost when it
// stops, signs out or restarts.
class Outbox final : public QObject {
    Q_OBJECT

public:
    // The till's outbox, in the user's store once loaded.
    static Outbox &instance();

    // Reads what `store` keeps; none without a store (nothing can be kept).
    QCoro::Task<> load(std::shared_ptr<EncryptedStore> store);
    bool canKeep() const { return store_ != nullptr; }

    const QList<OutboxEntry> &entries() const { return entries_; }
    const OutboxEntry *find(const QString &orderNumber) const;
    // The sales still to be sent (refused ones excluded).
    qsizetype waitingCount() const;
    // When the last pass found the back office away; none after one that reached it.
    std::optional<QDateTime> lastFailure() const { return lastFailure_; }
    // The last pass met an expired sign-in: nothing goes out until a new one.
    bool signInRejected() const { return signInRejected_; }

    // Adds a sale at the end; `forget` (store keys) goes in the same write.
    // True once both are on disk: only then is the sale done.
    QCoro::Task<bool> add(OutboxEntry entry, QStringList forget = {});
    // Sends the waiting sales in sale order, each with the steps of the
    // checkout, until one finds the back office away.
    QCoro::Task<OutboxPass> sendWaiting(QString token);

Q_SIGNALS:
    // An entry came, went or was refused, or a pass ended.
    void changed();
    // A sale was added (after changed).
    void added();

private:
    friend class OutboxRecord;
    OutboxEntry *entry(qint64 seq);
    void keep(const OutboxEntry &entry);
    QCoro::Task<bool> remove(qint64 seq);
    QString indexText(const QList<OutboxEntry> &entries) const;

    std::shared_ptr<EncryptedStore> store_;
    QList<OutboxEntry> entries_;
    std::optional<QDateTime> lastFailure_;
    bool sending_ = false;
    bool signInRejected_ = false;
};

// What the POS screen says of the outbox, e.g. "3 transaksi belum terkirim ·
// gagal terakhir 10:42", or "… · login berakhir"; empty when it holds nothing.
QString outboxStatusText(const Outbox &outbox);

// The till's own status words for the order history's rows of the outbox.
inline const QString kUnsentStatus = QStringLiteral("unsent");
inline const QString kRefusedStatus = QStringLiteral("refused");

// The outbox's sales as rows of the order history, in sale order.
QList<OrdersStruct> outboxOrderRows(const Outbox &outbox);
