// What the cashier's choices write to the sale, on a store of its own and
// with no screen: a scanned code, another order type, clearing the cart and
// signing out; and what each tells the screens, once.
#include "app_state.h"
#include "sale/pending_checkout.h"
#include "till/cart_changes.h"

#include <gtest/gtest.h>

namespace {

// The product id follows from the SKU: "A" gives "p-A".
ItemsStruct priced(const QString &sku, qint64 price)
{
    return ItemsStruct(
        { .sku = sku, .product = ProductsStruct({ .id = "p-" + sku, .price = price }) });
}

// Each test gets a fresh state with two items and two order types; told collects the areas of
// every changed signal, in order.
class CartChanges : public ::testing::Test {
protected:
    FFAppState state;
    QList<StoreAreas> told;

    void SetUp() override
    {
        // Connected before the lists are set, yet the scan cases expect no entry for them: told is
        // to show what the tested call reports.
        QObject::connect(&state, &FFAppState::changed, [this](StoreAreas areas) { told << areas; });
        state.setItemLists({ priced("A", 10000), priced("B", 2500) });
        state.setOrderTypeLists({ OrderTypeStruct({ .label = "-", .id = 0 }),
            OrderTypeStruct({ .label = "Dine In", .id = 1 }) });
    }
};

// One scanned code and what must follow: the result, the notices in order and the number of cart
// lines.
struct Scan {
    QString code;
    AddToCart result;
    QList<StoreAreas> told;
    int lines;
};

class ScanIntoCart : public CartChanges, public ::testing::WithParamInterface<Scan> { };

// Compares the whole list of notices, so a second notice for one scan fails as well as a missing
// one.
TEST_P(ScanIntoCart, TellsTheSaleOnlyWhenItChanged)
{
    const Scan &scan = GetParam();
    EXPECT_EQ(scanIntoCart(state, scan.code), scan.result);
    EXPECT_EQ(told, scan.told);
    EXPECT_EQ(state.CartItemsState().size(), scan.lines);
}

// A known code gives one notice and one line. An unknown code and one of blanks alone give
// different results, but both leave the cart empty and the screens untold.
INSTANTIATE_TEST_SUITE_P(Codes, ScanIntoCart,
    ::testing::Values(Scan { "A", AddToCart::Added, { StoreArea::Sale }, 1 },
        Scan { "Z", AddToCart::NotFound, {}, 0 }, Scan { "  ", AddToCart::BlankCode, {}, 0 }));

TEST_F(CartChanges, AWrongCodePricesStaleLinesAgainAndSaysSo)
{
    // A line whose subtotal does not follow from its price, as a store
    // written by hand might hold.
    state.setCartItemsState({ CartItemsStruct({ .sku = "A", .qty = 2, .price = 10000 }) });
    // The code is not found, yet a notice is due: pricing the stale line again changed the sale.
    // On an empty cart the same code tells nothing.
    EXPECT_EQ(scanIntoCart(state, "Z"), AddToCart::NotFound);
    // The line came without a subtotal; 2 pieces at 10000 make 20000.
    EXPECT_EQ(state.CartItemsState()[0].subtotal(), 20000);
    EXPECT_EQ(told, QList<StoreAreas> { StoreArea::Sale });
}

TEST_F(CartChanges, AScannedLineIsPricedWithItsSubtotal)
{
    scanIntoCart(state, "A");
    scanIntoCart(state, "A");
    // The second scan of a SKU raises the quantity of its line instead of adding another, so one
    // line of 2 at 10000 has the subtotal 20000.
    ASSERT_EQ(state.CartItemsState().size(), 1);
    EXPECT_EQ(state.CartItemsState()[0].qty(), 2);
    EXPECT_EQ(state.CartItemsState()[0].subtotal(), 20000);
}

TEST_F(CartChanges, AnotherOrderTypeTakesItsLabelAndEmptiesTheCart)
{
    scanIntoCart(state, "B");
    // Drops the notice of the scan, so that what follows counts the switch alone.
    told.clear();
    switchOrderType(state, 1);
    EXPECT_EQ(state.cartOrderType(), 1);
    EXPECT_EQ(state.cartOrderTypeLabel(), "Dine In");
    EXPECT_TRUE(state.CartItemsState().isEmpty());
    // Type, label and cart all change, but the screens hear of it once.
    EXPECT_EQ(told, QList<StoreAreas> { StoreArea::Sale });
    // No choice falls back to order type 0, whose label "-" comes from the list set up above.
    switchOrderType(state, std::nullopt);
    EXPECT_EQ(state.cartOrderType(), 0);
    EXPECT_EQ(state.cartOrderTypeLabel(), "-");
}

TEST_F(CartChanges, ClearingTheSaleDropsItsLinesDiscountAndUnfinishedCheckout)
{
    scanIntoCart(state, "A");
    // Each discount field gets a value other than its cleared one, so the checks below cannot pass
    // on a field that was empty from the start.
    state.setCartDiscount(1000);
    state.setCartDiscountAmount(10);
    state.setCartDiscountType("percentage");
    state.setSelectedDiscount("d1");
    state.setPendingCheckout(PendingCheckout::begin("DEMO"));
    told.clear();
    clearSale(state);
    EXPECT_TRUE(state.CartItemsState().isEmpty());
    // A checkout left pending would hand its order number to the next sale.
    EXPECT_FALSE(state.pendingCheckout());
    EXPECT_EQ(state.cartDiscount(), 0);
    EXPECT_EQ(state.cartDiscountAmount(), 0);
    EXPECT_EQ(state.cartDiscountType(), "");
    EXPECT_EQ(state.selectedDiscount(), "");
    EXPECT_EQ(told, QList<StoreAreas> { StoreArea::Sale });
}

TEST_F(CartChanges, ASignedOutTillForgetsTheCustomerUserAndOutlet)
{
    state.setSelectedCustomer("k1");
    state.setAuthUserId("u1");
    state.setOutletActive("o1");
    state.setOutletActiveName("Outlet Pusat");
    forgetSession(state);
    EXPECT_EQ(state.selectedCustomer(), "");
    EXPECT_EQ(state.authUserId(), "");
    EXPECT_EQ(state.outletActive(), "");
    EXPECT_EQ(state.outletActiveName(), "");
    // One notice carrying both areas as combined flags, not two notices in a row.
    EXPECT_EQ(told, QList<StoreAreas> { StoreArea::Sale | StoreArea::Session });
}

} // namespace
