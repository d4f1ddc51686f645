/*
 * Works a whole till without screens. The constructor opens an encrypted store in a temporary
 * folder and loads the sale state and the outbox from it. ringUp fills the cart and sets the
 * payment, and payNow or keepForLater then acts on that same state, so ringUp comes first.
 * Asynchronous steps go through run, which hands back their finished result.
 */
#include "campaign/campaign_till.h"

#include "actions/actions.h"
#include "modal_dialog/modal_payment/modal_payment_model.h"
#include "store/encrypted_store.h"
#include "support/event_loop.h"
#include "till/cart_changes.h"
#include "till/unsent_sale.h"

namespace campaign {

using test_support::run;

namespace {

std::shared_ptr<EncryptedStore> openStore(const QString &dir)
{
    EncryptedStore::Options options;
    options.dataDir = dir;
    return run(EncryptedStore::open(options));
}

} // namespace

// dir_ is declared before store_, so the folder exists when the store opens in it.
CampaignTill::CampaignTill(const TillSetup &setup)
    : store_(openStore(dir_.path()))
    , token_(setup.token)
{
    // Without a store nothing is loaded and ready() answers false.
    if (!store_)
        return;
    run(state_.initializePersistedState(store_));
    run(outbox_.load(store_));
    state_.setAuthUser(UserStruct::fromMap(setup.cashier));
    state_.setCompany(CompanyStruct::fromMap(setup.company));
    state_.setOutletActive(setup.outletId);
    state_.setOutletLists(setup.outlets);
}

void CampaignTill::ringUp(const QList<CartPick> &picks)
{
    clearSale(state_);
    // Each piece is a scan of its own: qty 3 calls addItemToCart three times, qty 0 adds nothing.
    for (const CartPick &pick : picks)
        for (qint64 i = 0; i < pick.qty; ++i)
            addItemToCart(state_, pick.item.sku(), pick.item);
    recalculateTotals(state_);
    // What the payment dialog starts with.
    state_.setPaymentChannel(payment_channel::cash);
    // Read after recalculateTotals, so this is the new cart's total and the change is 0.
    state_.setCartPaymentAmount(state_.cartTotal());
    state_.setCartChange(0);
}

CheckoutResult CampaignTill::payNow()
{
    // The lines from the cart at every press, as the payment dialog takes them.
    state_.setOrderItems(
        generateOrderItems(state_.outletActive(), state_.company().id(), state_.CartItemsState()));
    CheckoutSale sale { orderDocumentInputs(state_), state_.orderItems() };
    return run(checkout(state_, std::move(sale), token_));
}

bool CampaignTill::keepForLater()
{
    return run(keepUnsent(state_, outbox_)).has_value();
}

OutboxPass CampaignTill::sendOutbox()
{
    return run(outbox_.sendWaiting(token_));
}

} // namespace campaign
