#include "till/checkout.h"

#include "app_state.h"
#include "backend/api_requests/api_calls.h"

#include <QCoro/QCoroSignal>
#include <QLoggingCategory>

// Steps and statuses only when asked for (QT_LOGGING_RULES).
Q_LOGGING_CATEGORY(lcCheckout, "zentil.checkout", QtInfoMsg)

using namespace DirectusDevGroup;

namespace {

const QString kReadBackQuery = QStringLiteral("fields=*.*.* ");

// No reply, or a server failure: the request may have done its work.
bool outcomeUnknown(const ApiCallResponse &reply)
{
    return reply.statusCode == -1 || reply.statusCode >= 500;
}

// The back office already holds an order with this number: a create of the
// same sale got there after all (it arrived after the time limit).
bool numberTaken(const ApiCallResponse &reply)
{
    const std::optional<Json> code = reply.get(QStringLiteral("$.errors[0].extensions.code"));
    return reply.statusCode == 400 && code && *code == "RECORD_NOT_UNIQUE";
}

// One stock step at a time from this till: a stock flow that reads and then
// writes the stock rows loses a deduction when two of them overlap (the
// outbox sending while the cashier pays).
class StockStepGate final : public QObject {
    Q_OBJECT

public:
    static StockStepGate &instance()
    {
        static StockStepGate gate;
        return gate;
    }
    QCoro::Task<> enter()
    {
        while (busy_)
            co_await qCoro(this, &StockStepGate::left);
        busy_ = true;
    }
    void leave()
    {
        busy_ = false;
        Q_EMIT left();
    }

Q_SIGNALS:
    void left();

private:
    bool busy_ = false;
};

// A key at `path` of the reply, as text; none when absent, null or not a key.
std::optional<QString> keyAt(const ApiCallResponse &reply, const QString &path)
{
    const std::optional<Json> key = reply.get(path);
    if (!key || !(key->is_string() || key->is_number_integer()))
        return std::nullopt;
    const QString text = jsonText(&*key);
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

CheckoutResult failed(
    const PendingCheckout &pending, CheckoutStep step, const ApiCallResponse &reply)
{
    qCDebug(lcCheckout) << "Checkout stopped at step" << int(step) << "with status"
                        << reply.statusCode;
    const std::optional<Json> reason = reply.get(QStringLiteral("$.errors[0].message"));
    return { .paid = false,
        .failedAt = step,
        .failedStatus = reply.statusCode,
        .failedReason = reason ? jsonText(&*reason) : QString(),
        .orderNumber = pending.orderNumber,
        .orderId = pending.orderId };
}

// Looks for the order an unclear create may have stored. False when the
// back office could not tell: creating now might store the sale twice.
QCoro::Task<bool> findOrder(
    CheckoutRecord &record, PendingCheckout &pending, QString token, ApiCallResponse &reply)
{
    auto looking = getOrderCall.call(orderNumberQuery(pending.orderNumber), token);
    reply = co_await std::move(looking);
    const std::optional<Json> rows = reply.get(QStringLiteral("$.data"));
    if (!reply.succeeded() || !rows || !rows->is_array())
        co_return false;
    if (const auto id = keyAt(reply, QStringLiteral("$.data[0].id"))) {
        pending.orderId = id;
        pending.stage = CheckoutStage::Created;
    }
    pending.createUncertain = false;
    record.save(pending);
    co_return true;
}

// Creates the order. Until its answer says otherwise the create counts as
// unclear, and that is on disk before the request leaves: a till stopped
// meanwhile looks the order up instead of creating a second one.
QCoro::Task<bool> createOrder(CheckoutRecord &record, PendingCheckout &pending, Json document,
    QString token, ApiCallResponse &reply)
{
    pending.document = document;
    pending.createUncertain = true;
    record.save(pending);
    auto flushing = record.flush();
    co_await std::move(flushing);
    auto creating = createOrderJsonCall.call(std::move(document), token);
    reply = co_await std::move(creating);
    // A success without the new id says nothing of what was stored.
    const std::optional<QString> id
        = reply.succeeded() ? keyAt(reply, QStringLiteral("$.data.id")) : std::nullopt;
    if (id) {
        pending.orderId = id;
        pending.stage = CheckoutStage::Created;
    }
    pending.createUncertain
        = !id && (reply.succeeded() || outcomeUnknown(reply) || numberTaken(reply));
    record.save(pending);
    co_return id.has_value();
}

// The sale in progress keeps its checkout with it in the state store.
class SaleCheckoutRecord final : public CheckoutRecord {
public:
    explicit SaleCheckoutRecord(FFAppState &state)
        : state_(state)
    {
    }
    std::optional<PendingCheckout> load() const override { return state_.pendingCheckout(); }
    void save(const PendingCheckout &pending) override { state_.setPendingCheckout(pending); }
    void drop() override { state_.dropPendingCheckout(); }
    QCoro::Task<> flush() override
    {
        if (state_.secureStorage) {
            auto flushing = state_.secureStorage->flush();
            co_await std::move(flushing);
        }
    }

private:
    FFAppState &state_;
};

} // namespace

bool backOfficeAway(int statusCode)
{
    return statusCode == -1 || statusCode == 502 || statusCode == 503 || statusCode == 504;
}

QString orderNumberQuery(const QString &orderNumber)
{
    return QStringLiteral("filter[order_number][_eq]=") + encodeUriComponent(orderNumber)
        + QStringLiteral("&fields=id");
}

Json changedOrderMembers(const Json &held, const Json &now)
{
    Json changed = Json::object();
    for (auto it = now.begin(); it != now.end(); ++it) {
        if (it.key() == "order_number" || it.key() == "order_time")
            continue;
        const bool same
            = held.is_object() && held.contains(it.key()) && held[it.key()] == it.value();
        if (!same)
            changed[it.key()] = it.value();
    }
    return changed;
}

QCoro::Task<CheckoutResult> checkout(FFAppState &state, CheckoutSale sale, QString token)
{
    SaleCheckoutRecord record(state);
    auto checkingOut = checkout(record, std::move(sale), std::move(token));
    co_return co_await std::move(checkingOut);
}

QCoro::Task<CheckoutResult> checkout(CheckoutRecord &record, CheckoutSale sale, QString token)
{
    PendingCheckout pending
        = record.load().value_or(PendingCheckout::begin(sale.inputs.companyCode));
    Json document = buildOrderDocument(sale.inputs, pending.orderNumber, pending.orderTime);
    auto sending = sendOrder(record, std::move(pending), std::move(document),
        std::move(sale.orderItems), std::move(token));
    co_return co_await std::move(sending);
}

QCoro::Task<CheckoutResult> sendOrder(CheckoutRecord &record, PendingCheckout pending,
    Json document, QList<Json> orderItems, QString token)
{
    ApiCallResponse reply;

    // 1. The order: looked up when an earlier create may have stored it, else created.
    if (pending.stage == CheckoutStage::NotCreated && pending.createUncertain) {
        auto finding = findOrder(record, pending, token, reply);
        if (!co_await std::move(finding))
            co_return failed(pending, CheckoutStep::Create, reply);
    }
    if (pending.stage == CheckoutStage::NotCreated) {
        auto creating = createOrder(record, pending, document, token, reply);
        if (!co_await std::move(creating)) {
            if (!numberTaken(reply))
                co_return failed(pending, CheckoutStep::Create, reply);
            auto finding = findOrder(record, pending, token, reply);
            if (!co_await std::move(finding) || pending.stage == CheckoutStage::NotCreated)
                co_return failed(pending, CheckoutStep::Create, reply);
        }
    }
    const QString orderId = *pending.orderId;

    // 2. An order created by an earlier try takes the sale as it is now.
    if (pending.stage != CheckoutStage::StockUpdated && pending.document != document) {
        auto updating
            = updateOrderCall.call(orderId, changedOrderMembers(pending.document, document), token);
        reply = co_await std::move(updating);
        // On failure what it holds is not known: the next try sends every member.
        pending.document = reply.succeeded() ? document : Json();
        record.save(pending);
        if (!reply.succeeded())
            co_return failed(pending, CheckoutStep::Update, reply);
    }

    // 3. Its item lines; a fill replaces the lines it held before.
    const bool linesHeld = pending.stage == CheckoutStage::StockUpdated
        || (pending.stage == CheckoutStage::Filled && pending.filledLines == orderItems);
    if (!linesHeld) {
        auto filling = updateFillOrderItemsCall.call(orderId, orderItems, token);
        reply = co_await std::move(filling);
        pending.stage = reply.succeeded() ? CheckoutStage::Filled : CheckoutStage::Created;
        pending.filledLines = reply.succeeded() ? orderItems : QList<Json>();
        record.save(pending);
        if (!reply.succeeded())
            co_return failed(pending, CheckoutStep::Fill, reply);
    }

    // 4. The stock, once per order: the flow answers a second trigger
    // without deducting again.
    if (pending.stage == CheckoutStage::Filled) {
        auto entering = StockStepGate::instance().enter();
        co_await std::move(entering);
        auto deducting = updateStockByCheckoutCall.call(orderId, token);
        reply = co_await std::move(deducting);
        StockStepGate::instance().leave();
        if (!reply.succeeded())
            co_return failed(pending, CheckoutStep::Stock, reply);
        pending.stage = CheckoutStage::StockUpdated;
        record.save(pending);
    }

    // 5. The order as stored; whatever this read answers, the sale is paid.
    auto reading = getOrderDetailCall.call(orderId, kReadBackQuery, token);
    const ApiCallResponse readBack = co_await std::move(reading);
    record.drop();
    qCDebug(lcCheckout) << "Checkout done; read back with status" << readBack.statusCode;
    co_return CheckoutResult { .paid = true,
        .orderNumber = pending.orderNumber,
        .orderId = orderId,
        .order = readBack.get(QStringLiteral("$.data")) };
}

#include "checkout.moc"
