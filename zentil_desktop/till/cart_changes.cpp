#include "till/cart_changes.h"

#include "app_state.h"
#include "sale/custom_functions.h"

AddToCart scanIntoCart(FFAppState &state, const QString &code)
{
    const AddToCart result = addScannedCodeToCart(state, code);
    switch (result) {
    case AddToCart::BlankCode:
        break;
    case AddToCart::Added:
        // Its line subtotals were worked out as the line went in.
        state.update(StoreArea::Sale);
        break;
    case AddToCart::NotFound:
    case AddToCart::NoPrice:
        // The lines are priced again as after any scan; a sale whose lines
        // already add up is left alone, so nothing redraws for a wrong code.
        QList<CartItemsStruct> priced = recalculateCart(state.CartItemsState());
        if (priced != state.CartItemsState())
            state.update(StoreArea::Sale, [&] { state.setCartItemsState(std::move(priced)); });
        break;
    }
    return result;
}

void switchOrderType(FFAppState &state, std::optional<qint64> id)
{
    state.setCartOrderType(id.value_or(0));
    // The order is sent with its type's label, so keep it with the id.
    for (const OrderTypeStruct &type : state.orderTypeLists()) {
        if (type.id() == id.value_or(0))
            state.setCartOrderTypeLabel(type.label());
    }
    // Line prices were fixed for the former order type.
    state.setCartItemsState({});
    state.update(StoreArea::Sale);
}

void clearSale(FFAppState &state)
{
    state.setCartItemsState({});
    // A checkout left unfinished belongs to the sale now gone, also one of
    // an empty cart.
    state.dropPendingCheckout();
    state.setCartDiscount(0);
    state.deleteCartDiscountAmount();
    state.deleteCartDiscountType();
    // The discount's id goes too, or the next order would name a discount
    // it did not get.
    state.setSelectedDiscount(QString());
    state.update(StoreArea::Sale);
}

void forgetSession(FFAppState &state)
{
    state.setSelectedCustomer(QString());
    state.deleteAuthUserId();
    state.deleteOutletActive();
    state.deleteOutletActiveName();
    state.update(StoreArea::Sale | StoreArea::Session);
}
