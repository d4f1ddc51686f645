#include "actions/actions.h"

#include "app_state.h"
#include "ff/custom_functions.h"

void recalculateTotals(FFAppState &state)
{
    state.update([&] { state.setCartSubtotal(recalculateSubtotal(state.CartItemsState())); });
    state.update([&] {
        state.setCartDiscount(recalculateDiscount(
            state.cartSubtotal(), state.cartDiscountAmount(), state.cartDiscountType()));
    });
    state.update([&] {
        state.setCartFinalSubtotal(state.cartSubtotal() - state.cartDiscount());
        state.setCartServiceCharge(
            percentOf(state.cartFinalSubtotal(), state.company().serviceCharge()));
    });
    state.update(
        [&] { state.setCartTax(percentOf(state.cartFinalSubtotal(), state.company().tax())); });
    state.update([&] {
        state.setCartTotal(state.cartFinalSubtotal() + state.cartTax() + state.cartServiceCharge());
    });
}

QCoro::Task<> recalculateAllGlobal()
{
    recalculateTotals(FFAppState::instance());
    co_return;
}

void addItemToCart(FFAppState &state, const QString &sku, const ItemsStruct &item)
{
    if (const auto index = getCartIndex(state.CartItemsState(), sku)) {
        state.updateCartItemsStateAtIndex(*index, [](CartItemsStruct line) {
            line.incrementQty();
            return line;
        });
    } else {
        state.addToCartItemsState(newCartLine(item, state.cartOrderType()));
    }
    state.setCartItemsState(recalculateCart(state.CartItemsState()));
}

bool addScannedCodeToCart(FFAppState &state, const QString &code)
{
    const ItemsStruct *item = state.findItemBySku(code);
    if (!item)
        return false;
    addItemToCart(state, code, *item);
    return true;
}

OrderDocumentInputs orderDocumentInputs(const FFAppState &state)
{
    OrderDocumentInputs in;
    in.companyCode = state.company().code();
    in.userId = state.authUser().id();
    in.companyId = state.company().id();
    in.outletActive = state.outletActive();
    in.selectedCustomer = state.selectedCustomer();
    in.customerLists = state.customerLists();
    in.selectedDiscount = state.selectedDiscount();
    in.cartDiscountAmount = state.cartDiscountAmount();
    in.cartServiceCharge = state.cartServiceCharge();
    in.cartFinalSubtotal = state.cartFinalSubtotal();
    in.cartSubtotal = state.cartSubtotal();
    in.cartTotal = state.cartTotal();
    in.cartTax = state.cartTax();
    in.cartPaymentAmount = state.cartPaymentAmount();
    in.cartChange = state.cartChange();
    in.paymentChannel = state.paymentChannel();
    in.orderNote = state.orderNote();
    in.paymentNote = state.paymentNote();
    in.cartOrderTypeLabel = state.cartOrderTypeLabel();
    return in;
}
