/*
 * Holds the sales the back office has not taken yet, in a list in memory and one by one in the
 * encrypted store, and sends them in order. A new sale is numbered and written together with the
 * index, and loading rebuilds the list from that index. A pass runs each sale without a refusal
 * through sendOrder, while an OutboxRecord writes the checkout's progress back into the entry.
 * Paid sales are removed; refused ones stay with their reason and later passes skip them. Loading
 * with a store must come first: without one, adding returns false and a pass ends as Busy.
 */
#include "till/outbox.h"

#include "store/encrypted_store.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcOutbox, "zentil.outbox", QtInfoMsg)

namespace {

const QString kIndexKey = QStringLiteral("zentil_outbox");

QString entryKey(qint64 seq)
{
    return QStringLiteral("zentil_outbox_%1").arg(seq);
}

// The replace handler writes invalid UTF-8 as U+FFFD; the default strict one would throw, and the
// sale would not be written.
QString compact(const Json &json)
{
    return toQString(json.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// The reply a refusal is told by: its status and the back office's reason.
QString refusalText(const CheckoutResult &result)
{
    const QString status = QStringLiteral("Ditolak (%1)").arg(result.failedStatus);
    return result.failedReason.isEmpty() ? status
                                         : status + QStringLiteral(": ") + result.failedReason;
}

// Only a 4xx says the back office will not take the sale. No reply, a 5xx,
// or a 2xx it could not read (a body cut short: the order may be stored)
// says nothing of it: the sale waits for the next pass.
bool refusedOutright(int status)
{
    return status >= 400 && status <= 499;
}

} // namespace

// An outbox entry's checkout, kept in the entry. It is removed by the pass
// that sent it, once the whole checkout has answered.
class OutboxRecord final : public CheckoutRecord {
public:
    OutboxRecord(Outbox &outbox, qint64 seq)
        : outbox_(outbox)
        , seq_(seq)
    {
    }
    std::optional<PendingCheckout> load() const override
    {
        // Looked up by number on each call, because the list can change between the steps of a
        // checkout. An entry that has been removed loads as none.
        const OutboxEntry *entry = outbox_.entry(seq_);
        return entry ? std::optional(entry->pending) : std::nullopt;
    }
    void save(const PendingCheckout &pending) override
    {
        // For an entry already removed this does nothing, so a late save cannot bring its key back
        // into the store.
        if (OutboxEntry *entry = outbox_.entry(seq_)) {
            entry->pending = pending;
            outbox_.keep(*entry);
        }
    }
    void drop() override { }
    QCoro::Task<> flush() override
    {
        auto flushing = outbox_.store_->flush();
        co_await std::move(flushing);
    }

private:
    Outbox &outbox_;
    qint64 seq_;
};

// The pending checkout is nested as a string in its own format. The member names and JSON types
// here must match the checks in deserialize(), or entries written by one are rejected by the
// other.
QString OutboxEntry::serialize() const
{
    Json items = Json::array();
    for (const Json &item : orderItems)
        items.push_back(item);
    const Json object
        = { { "seq", seq }, { "pending", toUtf8(pending.serialize()) }, { "document", document },
              { "order_items", items }, { "order", order }, { "refusal", toUtf8(refusal) } };
    return compact(object);
}

std::optional<OutboxEntry> OutboxEntry::deserialize(const QString &text)
{
    const std::optional<Json> object = parseJson(text);
    if (!object || !object->is_object())
        return std::nullopt;
    const Json &o = *object;
    const auto has = [&o](const char *name, Json::value_t type) {
        return o.contains(name) && o[name].type() == type;
    };
    // Checked before any get<>(), which would throw on a wrong type. A single missing or mistyped
    // member rejects the whole entry.
    if (!o.contains("seq") || !o["seq"].is_number_integer()
        || !has("pending", Json::value_t::string) || !has("document", Json::value_t::object)
        || !has("order_items", Json::value_t::array) || !has("order", Json::value_t::object)
        || !has("refusal", Json::value_t::string))
        return std::nullopt;
    const auto pending = PendingCheckout::deserialize(toQString(o["pending"].get<std::string>()));
    if (!pending)
        return std::nullopt;
    OutboxEntry entry;
    entry.seq = o["seq"].get<qint64>();
    entry.pending = *pending;
    entry.document = o["document"];
    for (const Json &item : o["order_items"])
        entry.orderItems.append(item);
    entry.order = o["order"];
    entry.refusal = toQString(o["refusal"].get<std::string>());
    return entry;
}

Outbox &Outbox::instance()
{
    static Outbox outbox;
    return outbox;
}

QCoro::Task<> Outbox::load(std::shared_ptr<EncryptedStore> store)
{
    store_ = std::move(store);
    // Emptied before the store is tested, so loading without a store leaves none of the earlier
    // entries in the list.
    entries_.clear();
    if (!store_)
        co_return;
    auto readingIndex = store_->read(kIndexKey);
    const std::optional<QString> index = co_await std::move(readingIndex);
    const std::optional<Json> seqs = index ? parseJson(*index) : std::nullopt;
    if (!seqs || !seqs->is_array())
        co_return;
    // An index of [3,5] gives the keys zentil_outbox_3 and zentil_outbox_5; elements that are not
    // integers are skipped.
    QStringList keys;
    for (const Json &seq : *seqs)
        if (seq.is_number_integer())
            keys << entryKey(seq.get<qint64>());
    auto readingEntries = store_->readMany(keys);
    const auto texts = co_await std::move(readingEntries);
    // Walking `keys` rather than `texts` keeps the sale order of the index in the list.
    for (const QString &key : keys) {
        const std::optional<QString> &text = texts.at(key);
        if (auto entry = text ? OutboxEntry::deserialize(*text) : std::nullopt)
            entries_.append(std::move(*entry));
        else
            qCWarning(lcOutbox) << "unsent sale" << key << "cannot be read; it stays in the store";
    }
    Q_EMIT changed();
}

const OutboxEntry *Outbox::find(const QString &orderNumber) const
{
    for (const OutboxEntry &entry : entries_)
        if (entry.pending.orderNumber == orderNumber)
            return &entry;
    return nullptr;
}

qsizetype Outbox::waitingCount() const
{
    return std::count_if(entries_.begin(), entries_.end(),
        [](const OutboxEntry &entry) { return entry.refusal.isEmpty(); });
}

OutboxEntry *Outbox::entry(qint64 seq)
{
    for (OutboxEntry &entry : entries_)
        if (entry.seq == seq)
            return &entry;
    return nullptr;
}

QString Outbox::indexText(const QList<OutboxEntry> &entries) const
{
    Json seqs = Json::array();
    for (const OutboxEntry &entry : entries)
        seqs.push_back(entry.seq);
    return compact(seqs);
}

// Rewrites the entry alone: the index holds only numbers, which a saved step or a refusal does not
// change. The lambda captures a copy, so it does not depend on the list element still being there.
// A store must be loaded.
void Outbox::keep(const OutboxEntry &entry)
{
    store_->writeEncoded(entryKey(entry.seq), [entry] { return entry.serialize(); });
}

QCoro::Task<bool> Outbox::add(OutboxEntry entry, QStringList forget)
{
    if (!store_)
        co_return false;
    // Counted from the last number, not from the list's size: with 3 and 5 left, the next is 6,
    // where the size would give 3 again.
    entry.seq = entries_.isEmpty() ? 1 : entries_.last().seq + 1;
    const qint64 seq = entry.seq;
    // In the list at once, so that an index written meanwhile (a sale sent)
    // names it too: the store writes in call order, the last index wins.
    entries_.append(entry);
    QList<EncryptedStore::Change> changes { { entryKey(seq), entry.serialize() },
        { kIndexKey, indexText(entries_) } };
    for (const QString &key : forget)
        changes.append({ key, std::nullopt });
    auto writing = store_->writeTogether(std::move(changes));
    if (!co_await std::move(writing)) {
        // Not on disk: not kept, and the caller says so.
        entries_.removeIf([seq](const OutboxEntry &kept) { return kept.seq == seq; });
        co_return false;
    }
    Q_EMIT changed();
    Q_EMIT added();
    co_return true;
}

QCoro::Task<bool> Outbox::remove(qint64 seq)
{
    // Taken out of the list first, since indexText() builds the new index from what is left.
    entries_.removeIf([seq](const OutboxEntry &entry) { return entry.seq == seq; });
    auto writing = store_->writeTogether(
        { { entryKey(seq), std::nullopt }, { kIndexKey, indexText(entries_) } });
    co_return co_await std::move(writing);
}

QCoro::Task<OutboxPass> Outbox::sendWaiting(QString token)
{
    OutboxPass pass;
    if (sending_ || !store_) {
        pass.end = OutboxPassEnd::Busy;
        co_return pass;
    }
    // Set before the first co_await, so a call made while this pass is suspended ends as Busy
    // instead of sending the same sales twice.
    sending_ = true;
    // The numbers are fixed up front: a sale added while the pass is suspended waits for the next
    // one.
    QList<qint64> waiting;
    for (const OutboxEntry &entry : entries_)
        if (entry.refusal.isEmpty())
            waiting << entry.seq;
    for (const qint64 seq : waiting) {
        const OutboxEntry *found = entry(seq);
        if (!found)
            continue;
        // Lives in this coroutine's frame, so it stays valid while sendOrder is awaited.
        OutboxRecord record(*this, seq);
        auto sending = sendOrder(record, found->pending, found->document, found->orderItems, token);
        const CheckoutResult result = co_await std::move(sending);
        // The order of these tests matters: 401 also lies within 400 to 499, so testing
        // refusedOutright() first would mark a sale as refused over an expired sign-in.
        if (result.paid) {
            auto removing = remove(seq);
            co_await std::move(removing);
            ++pass.sent;
        } else if (result.failedStatus == 401) {
            pass.end = OutboxPassEnd::SignInRejected;
        } else if (!refusedOutright(result.failedStatus)) {
            pass.end = OutboxPassEnd::Away;
        } else if (OutboxEntry *refused = entry(seq)) {
            // Refused outright: it stops here, and never holds up the ones behind it.
            refused->refusal = refusalText(result);
            // Stored as well, so that the sale is still refused after a reload.
            keep(*refused);
            ++pass.refused;
            qCInfo(lcOutbox) << "unsent sale" << seq << "refused with status"
                             << result.failedStatus;
        }
        Q_EMIT changed();
        // A refusal leaves the end at Done and the loop goes on; Away and SignInRejected leave
        // this sale and those behind it waiting.
        if (pass.end != OutboxPassEnd::Done)
            break;
    }
    signInRejected_ = pass.end == OutboxPassEnd::SignInRejected;
    // Away is tested first, so a pass that sent two sales and then lost the back office still
    // records a failure. A pass that settled nothing and did not end as Away keeps the earlier
    // time.
    if (pass.end == OutboxPassEnd::Away)
        lastFailure_ = QDateTime::currentDateTime();
    else if (pass.sent > 0 || pass.refused > 0)
        lastFailure_.reset();
    sending_ = false;
    Q_EMIT changed();
    co_return pass;
}

// With three waiting, one refused and a failure at 10:42 this gives "3 transaksi belum terkirim ·
// gagal terakhir 10:42 · 1 ditolak server". A rejected sign-in takes the place of the failure
// time, and neither shows when nothing waits.
QString outboxStatusText(const Outbox &outbox)
{
    QStringList parts;
    if (const qsizetype waiting = outbox.waitingCount())
        parts << QStringLiteral("%1 transaksi belum terkirim").arg(waiting);
    if (outbox.signInRejected() && !parts.isEmpty())
        parts << QStringLiteral("login berakhir");
    else if (const auto failed = outbox.lastFailure(); failed && !parts.isEmpty())
        parts << QStringLiteral("gagal terakhir %1").arg(failed->toString(QStringLiteral("HH:mm")));
    if (const qsizetype refused = outbox.entries().size() - outbox.waitingCount())
        parts << QStringLiteral("%1 ditolak server").arg(refused);
    return parts.join(QStringLiteral(" · "));
}

QList<OrdersStruct> outboxOrderRows(const Outbox &outbox)
{
    QList<OrdersStruct> rows;
    for (const OutboxEntry &entry : outbox.entries()) {
        OrdersStruct row = OrdersStruct::fromMap(entry.order);
        // Replaces whatever status the kept order carries, as only the refusal tells where the
        // sale stands here.
        row.setStatus(entry.refusal.isEmpty() ? kUnsentStatus : kRefusedStatus);
        rows << row;
    }
    return rows;
}
