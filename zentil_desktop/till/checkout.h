#pragma once

#include "sale/custom_functions.h"
#include "sale/pending_checkout.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <optional>

class FFAppState;

// What a sale stores: the members of its order document and its item lines.
struct CheckoutSale {
    OrderDocumentInputs inputs;
    QList<Json> orderItems;
};

// The back-office step a checkout stopped at.
enum class CheckoutStep {
    Create, // the order could not be created, or found after an unclear create
    Update, // the order could not be brought to the changed sale
    Fill, // its item lines
    Stock, // the stock flow
};

// No reply, the time limit, or a gateway that could not reach the server
// behind it: the back office is away, not refusing.
bool backOfficeAway(int statusCode);

struct CheckoutResult {
    bool paid = false;
    std::optional<CheckoutStep> failedAt; // when not paid
    // The status of the reply it stopped at, and the back office's own reason.
    int failedStatus = 0;
    QString failedReason;
    QString orderNumber;
    std::optional<QString> orderId;
    // $.data of the order read back, absent when that read brought none.
    std::optional<Json> order;
};

// Where a checkout keeps how far it has come with the back office, so that
// a retry, even after a restart, goes on with the same order: the sale in
// progress keeps it in the state store; other holders may keep their own.
class CheckoutRecord {
public:
    virtual ~CheckoutRecord() = default;
    virtual std::optional<PendingCheckout> load() const = 0;
    virtual void save(const PendingCheckout &pending) = 0;
    // The checkout ended well: nothing is left to go on with.
    virtual void drop() = 0;
    // Until what save wrote is on disk.
    virtual QCoro::Task<> flush() = 0;
};

// The same checkout kept in `record`, which must outlive it.
QCoro::Task<CheckoutResult> checkout(CheckoutRecord &record, CheckoutSale sale, QString token);

// The same steps for an order whose document is built already, with the
// checkout `pending` it was begun with (the order number and time in it).
QCoro::Task<CheckoutResult> sendOrder(CheckoutRecord &record, PendingCheckout pending,
    Json document, QList<Json> orderItems, QString token);

// The checkout of the sale in `state`: create the order, fill in its lines,
// trigger the stock flow, read the order back; each only after the one before
// succeeded. A sale stores one order, however often it is tried: the checkout
// is kept in `state` (pendingCheckout) from its first try until it succeeds,
// and a retry goes on after the last step that succeeded, with the same order
// number and order time. An order created already is brought to the sale as
// it is now (its changed members, then its lines) before the stock flow runs.
// `state` must outlive the checkout.
QCoro::Task<CheckoutResult> checkout(FFAppState &state, CheckoutSale sale, QString token);

// The members of `now` that differ from `held` (all of them when `held` is not
// an object), leaving out the order number and time, which never change.
Json changedOrderMembers(const Json &held, const Json &now);

// The GetOrderCall query that finds an order by its number.
QString orderNumberQuery(const QString &orderNumber);
