#include "till/cart_changes.h"

#include "app_state.h"
#include "sale/custom_functions.h"

AddToCart scanIntoCart(FFAppState &state, const QString &code, const AfterWrite &afterWrite)
{
    const AddToCart result = addScannedCodeToCart(state, code);
    if (result == AddToCart::BlankCode)
        return result;
    if (result == AddToCart::Added)
        afterWrite();
    state.setCartItemsState(recalculateCart(state.CartItemsState()));
    afterWrite();
    return result;
}

void switchOrderType(FFAppState &state, std::optional<qint64> id, const AfterWrite &afterWrite)
{
    state.setCartOrderType(id.value_or(0));
    // The order is sent with its type's label, so keep it with the id.
    for (const OrderTypeStruct &type : state.orderTypeLists()) {
        if (type.id() == id.value_or(0))
            state.setCartOrderTypeLabel(type.label());
    }
    afterWrite();
    // Line prices were fixed for the former order type.
    state.setCartItemsState({});
    afterWrite();
}

void clearSale(FFAppState &state, const AfterWrite &afterWrite)
{
    state.setCartItemsState({});
    // A checkout left unfinished belongs to the sale now gone, also one of
    // an empty cart.
    state.dropPendingCheckout();
    afterWrite();
    state.setCartDiscount(0);
    state.deleteCartDiscountAmount();
    state.deleteCartDiscountType();
    // The discount's id goes too, or the next order would name a discount
    // it did not get.
    state.setSelectedDiscount(QString());
    afterWrite();
}

void forgetSession(FFAppState &state)
{
    state.setSelectedCustomer(QString());
    state.deleteAuthUserId();
    state.deleteOutletActive();
    state.deleteOutletActiveName();
}
