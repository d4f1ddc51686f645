#pragma once

#include "app_state.h"
#include "backend/schema/structs/items_struct.h"
#include "till/checkout.h"
#include "till/outbox.h"

#include <QTemporaryDir>

#include <memory>

namespace campaign {

// Who sells and where: the demo business as the back office holds it.
struct TillSetup {
    QString token;
    Json company; // its Companies row
    Json cashier; // the signed-in user: id and first name
    QString outletId;
    QList<Json> outlets;
};

// A line the cashier rings up: a catalogue item, scanned this many times.
struct CartPick {
    ItemsStruct item;
    qint64 qty = 1;
};

// A till as its cashier works it, without the screens: the sale in progress
// and the outbox in one encrypted store of its own, as on a real till, and
// every step taken by the till's own cart actions, checkout and outbox.
class CampaignTill {
public:
    explicit CampaignTill(const TillSetup &setup);
    bool ready() const { return store_ != nullptr; }

    // A new sale: the cart emptied, these lines scanned in, paid in cash to
    // the rupiah.
    void ringUp(const QList<CartPick> &picks);
    // "Bayar Sekarang".
    CheckoutResult payNow();
    // "Simpan, kirim nanti": false when the store did not take the sale.
    bool keepForLater();
    OutboxPass sendOutbox();

    Outbox &outbox() { return outbox_; }
    // The item lines the sale's order is to hold.
    QList<Json> orderItems() const { return state_.orderItems(); }

private:
    QTemporaryDir dir_;
    std::shared_ptr<EncryptedStore> store_;
    FFAppState state_;
    Outbox outbox_;
    QString token_;
};

} // namespace campaign
