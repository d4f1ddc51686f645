/*
 * Builds an outbox entry from the sale in the state store: the order document, its items and the
 * till's own view of the order. The pending checkout is dropped from the state only after the
 * outbox has taken the entry.
 */
#include "till/unsent_sale.h"

#include "actions/actions.h"
#include "app_state.h"
#include "sale/till_order.h"
#include "till/outbox.h"

namespace {

// The active outlet as the outlet list holds it.
Json activeOutlet(const FFAppState &state)
{
    const std::string id = toUtf8(state.outletActive());
    // Ids are compared as text, so a numeric id 7 matches "7".
    for (const Json &outlet : state.outletLists())
        if (outlet.is_object() && outlet.contains("id")
            && jsonText(&outlet["id"]) == state.outletActive())
            return outlet;
    return Json { { "id", id }, { "name", toUtf8(state.outletActiveName()) }, { "phone", "" } };
}

} // namespace

QCoro::Task<std::optional<Json>> keepUnsent(FFAppState &state, Outbox &outbox)
{
    const OrderDocumentInputs inputs = orderDocumentInputs(state);
    OutboxEntry entry;
    // A checkout already begun keeps its order number and time; otherwise one begins here.
    entry.pending = state.pendingCheckout().value_or(PendingCheckout::begin(inputs.companyCode));
    entry.document = buildOrderDocument(inputs, entry.pending.orderNumber, entry.pending.orderTime);
    entry.orderItems = state.orderItems();
    const TillOrderNames names { state.company(), activeOutlet(state), state.authUser(),
        state.CartItemsState() };
    entry.order = tillOrder(entry.document, entry.orderItems, names);
    // Copied now because the entry is moved into the outbox next.
    Json order = entry.order;
    auto adding = outbox.add(std::move(entry), { FFAppState::pendingCheckoutKey() });
    if (!co_await std::move(adding))
        co_return std::nullopt;
    // On failure this is skipped, so another attempt finds the same pending checkout.
    state.dropPendingCheckout();
    co_return order;
}
