/*
 * Puts items into the cart, derives the cart's totals and gathers what an order document needs,
 * working on the shared state store. A scanned code passes through the catalogue lookup to
 * addItemToCart, which changes lines and their subtotals but no totals. Whoever changes the cart,
 * the discount or the company therefore runs recalculateTotals afterwards, and before
 * orderDocumentInputs copies the figures.
 */
#include "actions/actions.h"

#include "app_state.h"
#include "sale/custom_functions.h"

void recalculateTotals(FFAppState &state)
{
    const CartTotals totals = cartTotals(state.CartItemsState(), state.cartDiscountAmount(),
        state.cartDiscountType(), state.company());
    // All five at once: no screen may show a total of the former lines
    // beside a subtotal of the new ones.
    state.update(StoreArea::Totals, [&] {
        state.setCartSubtotal(totals.subtotal);
        state.setCartDiscount(totals.discount);
        state.setCartFinalSubtotal(totals.finalSubtotal);
        state.setCartServiceCharge(totals.serviceCharge);
        state.setCartTax(totals.tax);
        state.setCartTotal(totals.total);
    });
}

QCoro::Task<> recalculateAllGlobal()
{
    // QCoro tasks start at once and this one never suspends, so the totals are set when the call
    // returns, awaited or not.
    recalculateTotals(FFAppState::instance());
    co_return;
}

std::optional<QString> addToCartMessage(AddToCart result)
{
    // Without a default branch, a compiler can warn when a new result has no case here.
    switch (result) {
    case AddToCart::NotFound:
        return QStringLiteral("Tidak ada");
    case AddToCart::NoPrice:
        return QStringLiteral("Harga belum diatur untuk tipe pesanan ini");
    case AddToCart::Added:
    case AddToCart::BlankCode:
        break;
    }
    return std::nullopt;
}

AddToCart addItemToCart(FFAppState &state, const QString &sku, const ItemsStruct &item)
{
    // A SKU already in the cart skips the price check below: its quantity rises even if the item
    // has no price for the order type now chosen.
    if (const auto index = getCartIndex(state.CartItemsState(), sku)) {
        // The line keeps the price it was made with.
        state.updateCartItemsStateAtIndex(*index, [](CartItemsStruct line) {
            line.incrementQty();
            return line;
        });
    } else {
        // An unset price is not a free item: ringing it up at 0 would go unnoticed.
        if (!orderTypePrice(item, state.cartOrderType()))
            return AddToCart::NoPrice;
        state.addToCartItemsState(newCartLine(item, state.cartOrderType()));
    }
    // setCartItemsState ignores a list equal to the present one, so this stores the cart again
    // only if recomputing changed a line.
    state.setCartItemsState(recalculateCart(state.CartItemsState()));
    return AddToCart::Added;
}

AddToCart addScannedCodeToCart(FFAppState &state, const QString &code)
{
    // Blank is tested on a trimmed copy only: a real code is matched as typed.
    if (code.trimmed().isEmpty())
        return AddToCart::BlankCode;
    // The lookup waits for a catalogue still being restored, so a scan right after start-up may
    // block here rather than report NotFound.
    const std::optional<ItemsStruct> item = state.findItemBySku(code);
    if (!item)
        return AddToCart::NotFound;
    return addItemToCart(state, code, *item);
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

void chooseDefaultPrinter(FFAppState &state, const QString &defaultPrinter)
{
    // Runs after the stored state is restored, as in initializeApplication; earlier, a printer
    // already chosen could still look unset.
    if (state.printerSetName().isEmpty() && !defaultPrinter.isEmpty())
        state.setPrinterSetName(defaultPrinter);
}
