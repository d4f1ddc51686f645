/*
 * Checks that a state outlives a restart. A test fills one FFAppState through its setters, waits
 * with settle until the writes are in the store, lets that state go, builds a second one with
 * restart over the same folder and checks what came back. Other tests plant raw entries with seed,
 * or damage the database file, to see what a restore falls back to. The catalogue is restored
 * after a delay, so some of its tests shorten that delay through FFWaits. A few tests use a bare
 * FFAppState in memory, without a store.
 */
#include "actions/actions.h"
#include "app_state.h"
#include "ff/core/ff_waits.h"
#include "store/csv_row.h"
#include "support/store_fixture.h"

#include <QThreadPool>
#include <QTimer>

#include <sqlite3.h>

using namespace std::chrono_literals;
using namespace test_support;

namespace {

// While it lives, a restarted state starts restoring its catalogue soon.
class ShortCatalogueRestore {
public:
    // Create this object before calling restart, because the new state takes its delay from this
    // shared setting.
    ShortCatalogueRestore() { FFWaits::current().catalogueRestore = 50ms; }
    ~ShortCatalogueRestore() { FFWaits::current() = saved_; }
    ShortCatalogueRestore(const ShortCatalogueRestore &) = delete;
    ShortCatalogueRestore &operator=(const ShortCatalogueRestore &) = delete;

private:
    // Member initialisers run before the constructor body, so this holds the waits as they were
    // and not the 50 ms.
    FFWaits saved_ = FFWaits::current();
};

// Turns the event loop until the delayed catalogue restore of a state
// started before this call has begun: a timer of the same length started
// after it fires after it. The limit only bounds a failure.
bool pastTheDelayedRestore()
{
    // Ties the timer to this call: if the limit ends the wait first, destroying context cancels
    // the callback, which would otherwise write to a dead variable.
    QObject context;
    bool passed = false;
    QTimer::singleShot(FFWaits::current().catalogueRestore, &context, [&] { passed = true; });
    return spinUntil([&] { return passed; }, 5000);
}

class AppStateTest : public StoreFixture {
protected:
    // Restores a new state store from what the folder holds now.
    std::unique_ptr<FFAppState> restart()
    {
        auto state = std::make_unique<FFAppState>();
        run(state->initializePersistedState(openStore()));
        return state;
    }

    // Writes raw text under the given keys, bypassing the setters, so a test can plant values that
    // no setter would produce.
    void seed(const QList<std::pair<QString, QString>> &entries)
    {
        auto store = openStore();
        for (const auto &[key, value] : entries)
            store->write(key, value);
        run(store->flush());
    }

    // Setters return before their writes are done. Without this wait a restart could read the
    // folder too early.
    static void settle(FFAppState &state) { run(state.secureStorage->flush()); }
};

TEST_F(AppStateTest, FirstRunHasEveryDefault)
{
    auto state = restart();
    EXPECT_EQ(state->authUserId(), "");
    EXPECT_EQ(state->outletActive(), "");
    EXPECT_TRUE(state->itemLists().isEmpty());
    EXPECT_TRUE(state->customerLists().isEmpty());
    EXPECT_EQ(state->cartServiceCharge(), 0);
    EXPECT_EQ(state->company(), CompanyStruct());
    EXPECT_FALSE(state->company().hasId());
    EXPECT_EQ(state->authUser(), UserStruct());
    EXPECT_FALSE(state->filterDateStart().has_value());
}

TEST_F(AppStateTest, EveryPersistedFieldSurvivesARestart)
{
    {
        auto state = restart();
        state->setAuthUserId("u1");
        state->setAuthUserName("Sari");
        state->setOutletActive("o1");
        state->setOutletActiveName("Outlet Dago");
        // 007 must keep its zeros, and o,2 must not split into two entries when the list is
        // stored.
        state->setAuthOutlet({ "007", "o,2" });
        state->setCustomerLists({ CustomersStruct({ .name = "Walk-in" }) });
        state->addToCustomerLists(CustomersStruct({ .id = "k1", .name = "Budi \"B\", Jr" }));
        state->setOrderType1Label("Dine in");
        state->addToOrderTypeLists(OrderTypeStruct({ .label = "Take away", .id = 2 }));
        state->setItemLists(
            { ItemsStruct({ .sku = "007", .product = ProductsStruct({ .price = 15000 }) }) });
        state->setCartOrderType(3);
        state->setCartOrderTypeLabel("Gojek");
        state->setCartDiscountAmount(-10);
        state->setCartDiscountType("percentange");
        state->setCompany(CompanyStruct({ .id = "c1", .tax = 11, .paymentQris = true }));
        state->setPrinterLists({ PrintersStruct({ .name = "POS-58", .vendorId = "0416" }) });
        state->setPrinterSetName("POS-58");
        state->setAuthUser(UserStruct({ .id = "u1", .firstName = "Sari" }));
        state->setOutletLists({ Json::parse(R"({"id":"o1","name":"Dago, Bandung"})") });
        state->setCartTotal(999); // not persisted
        settle(*state);
    }
    auto state = restart();
    EXPECT_EQ(state->authUserId(), "u1");
    EXPECT_EQ(state->authUserName(), "Sari");
    EXPECT_EQ(state->outletActive(), "o1");
    EXPECT_EQ(state->outletActiveName(), "Outlet Dago");
    EXPECT_EQ(state->authOutlet(), (QStringList { "007", "o,2" }));
    ASSERT_EQ(state->customerLists().size(), 2);
    EXPECT_EQ(state->customerLists()[1].name(), "Budi \"B\", Jr");
    EXPECT_EQ(state->orderType1Label(), "Dine in");
    EXPECT_EQ(
        state->orderTypeLists(), (QList { OrderTypeStruct({ .label = "Take away", .id = 2 }) }));
    ASSERT_EQ(state->itemLists().size(), 1);
    EXPECT_EQ(state->itemLists()[0].sku(), "007");
    EXPECT_EQ(state->itemLists()[0].product().price(), 15000);
    EXPECT_EQ(state->cartOrderType(), 3);
    EXPECT_EQ(state->cartOrderTypeLabel(), "Gojek");
    // The discount must come back although the cart has no lines.
    // ALeftoverSaleWithoutItsLinesIsDroppedWhole, which also seeds a service charge, expects the
    // opposite.
    EXPECT_EQ(state->cartDiscountAmount(), -10);
    EXPECT_EQ(state->cartDiscountType(), "percentange");
    EXPECT_EQ(state->company(), CompanyStruct({ .id = "c1", .tax = 11, .paymentQris = true }));
    EXPECT_EQ(state->printerLists()[0].vendorId(), "0416");
    EXPECT_EQ(state->printerSetName(), "POS-58");
    EXPECT_EQ(state->authUser().firstName(), "Sari");
    EXPECT_EQ(state->outletLists()[0]["name"], "Dago, Bandung");
    EXPECT_EQ(state->cartTotal(), 0);
}

struct SaleTotals {
    qint64 subtotal, discount, finalSubtotal, serviceCharge, tax, total;
    bool operator==(const SaleTotals &) const = default;
};

// The order must follow the members of SaleTotals: the values are assigned by position, and two
// swapped figures would still compile.
SaleTotals totalsOf(const FFAppState &state)
{
    return { state.cartSubtotal(), state.cartDiscount(), state.cartFinalSubtotal(),
        state.cartServiceCharge(), state.cartTax(), state.cartTotal() };
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SaleTotals. A failure then reads like 54000/5400/48600/2430/5346/56376 instead of a byte dump.
void PrintTo(const SaleTotals &t, std::ostream *out)
{
    *out << t.subtotal << "/" << t.discount << "/" << t.finalSubtotal << "/" << t.serviceCharge
         << "/" << t.tax << "/" << t.total;
}

TEST_F(AppStateTest, TheSaleInProgressComesBackWholeAfterARestart)
{
    // The variant's price differs from the product's, so the subtotal shows which one was used:
    // 54000 with the variant's 25000, 48000 with the product's 22000.
    const ItemsStruct kopi({ .sku = "KPS-001",
        .product
        = ProductsStruct({ .id = "p1", .name = "Kopi \"Susu\", Aren", .orderType2Price = 22000 }),
        .variant = VariantsStruct(
            { .id = "v1", .name = "Besar", .orderType2Price = 25000, .cost = 9000 }) });
    const ItemsStruct air(
        { .sku = "AIR-001", .product = ProductsStruct({ .orderType2Price = 4000 }) });
    const ItemsStruct roti(
        { .sku = "RTB-001", .product = ProductsStruct({ .orderType2Price = 15000 }) });
    QList<CartItemsStruct> lines;
    SaleTotals totals {};
    {
        auto state = restart();
        state->setCompany(CompanyStruct({ .tax = 11, .serviceCharge = 5 }));
        state->setCartOrderType(2);
        state->setCartOrderTypeLabel("Take Away");
        state->setSelectedCustomer("k1");
        state->setCartDiscountAmount(10);
        state->setCartDiscountType("percentage");
        state->setSelectedDiscount("3");
        // Every way the lines change: add, raise, remove, recompute.
        for (const ItemsStruct *item : { &kopi, &roti, &air, &kopi })
            ASSERT_EQ(addItemToCart(*state, item->sku(), *item), AddToCart::Added);
        state->removeAtIndexFromCartItemsState(1);
        recalculateTotals(*state);
        lines = state->CartItemsState();
        totals = totalsOf(*state);
        settle(*state);
    }
    ASSERT_EQ(lines.size(), 2);
    // Kopi 2 x 25000 (its variant's column) and Air 4000: 54000, 10 % off,
    // 5 % service charge and 11 % tax on 48600.
    ASSERT_EQ(totals, (SaleTotals { 54000, 5400, 48600, 2430, 5346, 56376 }));
    auto state = restart();
    EXPECT_EQ(state->CartItemsState(), lines);
    EXPECT_EQ(state->CartItemsState()[0].product().name(), "Kopi \"Susu\", Aren");
    EXPECT_EQ(state->CartItemsState()[0].variant().name(), "Besar");
    EXPECT_EQ(state->selectedCustomer(), "k1");
    EXPECT_EQ(state->cartOrderType(), 2);
    EXPECT_EQ(state->cartOrderTypeLabel(), "Take Away");
    EXPECT_EQ(state->cartDiscountAmount(), 10);
    EXPECT_EQ(state->cartDiscountType(), "percentage");
    EXPECT_EQ(state->selectedDiscount(), "3");
    // recalculateTotals is not called on the new state, so restoring alone has to bring the totals
    // back.
    EXPECT_EQ(totalsOf(*state), totals);
}

TEST_F(AppStateTest, RestoredTotalsAreWorkedOutFromTheRestoredLines)
{
    {
        auto state = restart();
        state->setCompany(CompanyStruct({ .tax = 10, .serviceCharge = 10 }));
        state->setCartItemsState(
            { CartItemsStruct({ .sku = "A", .qty = 3, .price = 1000, .subtotal = 3000 }) });
        state->setCartServiceCharge(4760); // stale: from before the last change
        settle(*state);
    }
    auto state = restart();
    // One line of 3 x 1000 without a discount, plus 10 % service charge and 10 % tax at 300 each,
    // gives 3600. The stored 4760 must lose against the computed 300.
    EXPECT_EQ(totalsOf(*state), (SaleTotals { 3000, 0, 3000, 300, 300, 3600 }));
}

// An empty list must replace the stored line. If it were skipped as nothing to write, line A would
// return after the restart.
TEST_F(AppStateTest, AnEmptiedCartStaysEmptyWithItsDiscountCleared)
{
    {
        auto state = restart();
        state->setCartItemsState({ CartItemsStruct({ .sku = "A", .qty = 1, .price = 500 }) });
        state->setCartItemsState({});
        settle(*state);
    }
    auto state = restart();
    EXPECT_TRUE(state->CartItemsState().isEmpty());
}

TEST_F(AppStateTest, ALeftoverSaleWithoutItsLinesIsDroppedWhole)
{
    // What a version that kept the lines in memory only leaves behind.
    seed({ { "ff_cartDiscountAmount", "5000" }, { "ff_cartDiscountType", "fixed" },
        { "ff_cartServiceCharge", "4760" }, { "ff_company", R"({"service_charge":"5"})" },
        { "ff_selectedDiscount", "3" } });
    // The second pass starts from what the first one left in the store, so the result has to hold
    // over repeated starts.
    for (int run = 0; run < 2; ++run) {
        auto state = restart();
        EXPECT_TRUE(state->CartItemsState().isEmpty()) << run;
        EXPECT_EQ(state->cartDiscountAmount(), 0) << run;
        EXPECT_EQ(state->cartDiscountType(), "") << run;
        EXPECT_EQ(state->selectedDiscount(), "") << run;
        EXPECT_EQ(totalsOf(*state), (SaleTotals {})) << run;
        // The company is not part of the sale and stays. Its charge is stored as text and must
        // still read as the number 5; on an empty cart it adds nothing to the totals.
        EXPECT_EQ(state->company().serviceCharge(), 5) << run;
        settle(*state);
    }
}

// One bad value must not spoil the rest, and the loss depends on the type: a number or struct
// falls back to its default, a list of structs skips the bad entry, and a list of json keeps the
// entry's place with an empty object.
TEST_F(AppStateTest, UnreadableValuesKeepTheirDefaults)
{
    const QString badCustomers = writeCsvRow({ R"({"id":"a"})", "not json", R"({"id":"c"})" });
    // 12abc must not be read as 12, since the whole text has to be a number. [1,2] is valid JSON
    // but not an object, so it cannot become a company.
    seed({ { "ff_cartDiscountAmount", "abc" }, { "ff_cartOrderType", "12abc" },
        { "ff_customerLists", badCustomers },
        { "ff_outletLists", writeCsvRow({ R"({"id":"o1"})", "{broken" }) },
        { "ff_company", "[1,2]" }, { "ff_authOutlet", "" } });
    LogCapture log;
    auto state = restart();
    EXPECT_EQ(state->cartDiscountAmount(), 0);
    EXPECT_EQ(state->cartOrderType(), 0);
    ASSERT_EQ(state->customerLists().size(), 2);
    EXPECT_EQ(state->customerLists()[0].id(), "a");
    EXPECT_EQ(state->customerLists()[1].id(), "c");
    ASSERT_EQ(state->outletLists().size(), 2);
    EXPECT_EQ(state->outletLists()[1], Json::object());
    EXPECT_EQ(state->company(), CompanyStruct());
    EXPECT_TRUE(state->authOutlet().isEmpty());
    EXPECT_EQ(
        log.count("Can't decode persisted data type. Error: "), 2); // one customer, the company
    EXPECT_EQ(log.count("Can't decode persisted json. Error: "), 1);
}

// A delete has two effects to check: the getter gives the default at once, before settle, and the
// key itself leaves the store instead of keeping an empty value.
TEST_F(AppStateTest, DeleteForgetsTheValueAndTheKeyTogether)
{
    {
        auto state = restart();
        state->setOutletActive("o1");
        state->addToCustomerLists(CustomersStruct({ .name = "Walk-in" }));
        state->setCartDiscountAmount(5000);
        state->deleteOutletActive();
        state->deleteCustomerLists();
        state->deleteCartDiscountAmount();
        EXPECT_EQ(state->outletActive(), "");
        EXPECT_TRUE(state->customerLists().isEmpty());
        EXPECT_EQ(state->cartDiscountAmount(), 0);
        settle(*state);
        for (const char *key : { "ff_outletActive", "ff_customerLists", "ff_cartDiscountAmount" })
            EXPECT_FALSE(run(state->secureStorage->read(key)).has_value()) << key;
    }
    auto state = restart();
    EXPECT_EQ(state->outletActive(), "");
    EXPECT_TRUE(state->customerLists().isEmpty());
    EXPECT_EQ(state->cartDiscountAmount(), 0);
}

// If these calls could overtake one another on the way to the store, a number from 0 to 49 would
// come back in place of the delete, or "first" in place of "second".
TEST_F(AppStateTest, WritesLandInCallOrder)
{
    {
        auto state = restart();
        for (int i = 0; i < 50; ++i)
            state->setCartDiscountType(QString::number(i));
        state->deleteCartDiscountType();
        state->setPrinterSetName("first");
        state->setPrinterSetName("second");
        settle(*state);
    }
    auto state = restart();
    EXPECT_EQ(state->cartDiscountType(), "");
    EXPECT_EQ(state->printerSetName(), "second");
}

TEST_F(AppStateTest, UpdateNotifiesOnce)
{
    FFAppState state;
    int notified = 0;
    QObject::connect(&state, &FFAppState::changed, [&] { ++notified; });
    // A setter alone emits nothing, so several can be grouped in one update and listeners run
    // once.
    state.setCartTax(5);
    EXPECT_EQ(notified, 0);
    state.update([&] { state.setCartTax(6); });
    state.update();
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(state.cartTax(), 6);
}

TEST_F(AppStateTest, CartListOperations)
{
    FFAppState state;
    for (const char *sku : { "A", "B", "C" })
        state.addToCartItemsState(CartItemsStruct({ .sku = sku, .qty = 1 }));
    state.removeAtIndexFromCartItemsState(1);
    // After the removal A, B, C is A, C, so index 1 now means C. The function gets a copy of the
    // line and must return it, or the change is lost.
    state.updateCartItemsStateAtIndex(1, [](CartItemsStruct line) {
        line.incrementQty();
        return line;
    });
    ASSERT_EQ(state.CartItemsState().size(), 2);
    EXPECT_EQ(state.CartItemsState()[0].sku(), "A");
    EXPECT_EQ(state.CartItemsState()[1].qty(), 2);
}

TEST_F(AppStateTest, LargeCatalogueRestoresAndIsIndexedBySku)
{
    QList<ItemsStruct> items;
    for (int i = 0; i < 5000; ++i)
        items << ItemsStruct({ .id = QString::number(i),
            .sku = QStringLiteral("SKU-%1").arg(i),
            .product = ProductsStruct({ .name = "Barang, \"khusus\"", .price = i }) });
    {
        auto state = restart();
        state->setItemLists(items);
        settle(*state);
    }
    auto state = restart();
    // Read straight after the restart, without waiting for the delayed restore, so the getter
    // itself has to give the complete list.
    EXPECT_EQ(state->itemLists().toList(), items);
    // Price and SKU share a number, so 4321 shows that the index leads to the right item. The
    // lookup is case-sensitive: sku-4321 finds nothing.
    ASSERT_TRUE(state->findItemBySku("SKU-4321").has_value());
    EXPECT_EQ(state->findItemBySku("SKU-4321")->product().price(), 4321);
    EXPECT_FALSE(state->findItemBySku("sku-4321").has_value());
}

TEST_F(AppStateTest, ANewCatalogueWinsOverTheOneStillDecoding)
{
    {
        auto state = restart();
        state->setItemLists({ ItemsStruct({ .sku = "old" }) });
        settle(*state);
    }
    auto state = restart();
    // Set right after the restart, when the stored catalogue may still be decoding. The older
    // result must neither replace this list nor be merged into it.
    state->setItemLists({ ItemsStruct({ .sku = "new" }) });
    run(state->secureStorage->flush());
    // No decode still running on the pool may land after the new catalogue.
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(5000));
    ASSERT_EQ(state->itemLists().size(), 1);
    EXPECT_EQ(state->itemLists()[0].sku(), "new");
}

TEST_F(AppStateTest, DeletingTheCatalogueForgetsTheOneStillDecodingToo)
{
    {
        auto state = restart();
        state->setItemLists({ ItemsStruct({ .sku = "A" }) });
        settle(*state);
    }
    {
        const ShortCatalogueRestore soon;
        auto state = restart();
        // The delete comes before the delayed restore has had its turn. That restore must then not
        // bring A back, neither into the list nor into the SKU lookup.
        state->deleteItemLists();
        settle(*state);
        ASSERT_TRUE(pastTheDelayedRestore());
        EXPECT_TRUE(state->itemLists().isEmpty());
        EXPECT_FALSE(state->findItemBySku("A").has_value());
    }
    EXPECT_TRUE(restart()->itemLists().isEmpty());
}

TEST_F(AppStateTest, TheCatalogueRestoresOnItsOwnAfterStart)
{
    {
        auto state = restart();
        state->setItemLists({ ItemsStruct({ .sku = "A" }) });
        settle(*state);
    }
    const ShortCatalogueRestore soon;
    auto state = restart();
    ASSERT_TRUE(pastTheDelayedRestore()); // without reading
    // Gone from the store now: only a read that already happened still has it.
    state->secureStorage->remove("zentil_catalogue");
    // The removal has to be finished before the lookup; otherwise a read made on demand could
    // still find A, and the test would prove nothing about the delayed restore.
    run(state->secureStorage->flush());
    ASSERT_TRUE(state->findItemBySku("A").has_value());
}

PendingCheckout pendingOrder()
{
    PendingCheckout pending;
    pending.orderNumber = "DEMO/TRX-050324/Q7K2Z";
    pending.orderTime = "05 Mar 2024 14:07";
    pending.orderId = "9b2f";
    pending.document
        = Json { { "order_number", "DEMO/TRX-050324/Q7K2Z" }, { "customer", nullptr } };
    pending.filledLines = { Json { { "qty", 2 } } };
    pending.stage = CheckoutStage::Filled;
    pending.createUncertain = false;
    return pending;
}

TEST_F(AppStateTest, APendingCheckoutComesBackWithTheSale)
{
    const CartItemsStruct line({ .sku = "KPS-001", .qty = 2, .price = 26500, .subtotal = 53000 });
    {
        auto state = restart();
        state->setCartItemsState({ line });
        state->setPendingCheckout(pendingOrder());
        settle(*state);
    }
    auto state = restart();
    ASSERT_TRUE(state->pendingCheckout().has_value());
    EXPECT_EQ(*state->pendingCheckout(), pendingOrder());
    EXPECT_FALSE(state->secureStorage->databasePath().isEmpty());
    EXPECT_FALSE(run(state->secureStorage->read("zentil_pendingCheckout"))->contains("ff_"))
        << "kept under its own key";
}

// A pending checkout belongs to its sale: changing the lines keeps it, while emptying the cart by
// either route drops it, in memory and after a restart.
TEST_F(AppStateTest, EmptyingTheCartDropsThePendingCheckout)
{
    const CartItemsStruct line({ .sku = "KPS-001", .qty = 1, .price = 26500, .subtotal = 26500 });
    struct Case {
        const char *name;
        std::function<void(FFAppState &)> empty;
    };
    const Case cases[] = {
        { "cleared", [](FFAppState &state) { state.setCartItemsState({}); } },
        { "last line removed",
            [](FFAppState &state) { state.removeAtIndexFromCartItemsState(0); } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        {
            auto state = restart();
            state->setCartItemsState({ line });
            state->setPendingCheckout(pendingOrder());
            state->setCartItemsState({ line, line }); // a changed sale keeps it
            EXPECT_TRUE(state->pendingCheckout().has_value());
            // Back to a single line, since the second case removes index 0 and must leave nothing.
            state->setCartItemsState({ line });
            c.empty(*state);
            EXPECT_FALSE(state->pendingCheckout().has_value());
            settle(*state);
        }
        EXPECT_FALSE(restart()->pendingCheckout().has_value());
    }
}

TEST_F(AppStateTest, AnUnreadablePendingCheckoutIsNone)
{
    // Among the refused texts are stage 2 with a null order id and a stage out of range.
    // 4294967298 is 2^32 + 2, so cutting it to 32 bits before checking the range would turn it
    // into 2.
    for (const QString text : { "", "[]", R"({"order_number":"X"})",
             R"({"order_number":"X","order_time":"t","order_id":null,"document":null,)"
             R"("filled_lines":[],"stage":2,"create_uncertain":false})",
             R"({"order_number":"X","order_time":"t","order_id":"9b2f","document":null,)"
             R"("filled_lines":[],"stage":4294967298,"create_uncertain":false})" }) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(PendingCheckout::deserialize(text).has_value());
    }
    // The counterpart: a complete value passes, so the refusals above do not come from rejecting
    // everything.
    EXPECT_EQ(PendingCheckout::deserialize(pendingOrder().serialize()), pendingOrder());
}

TEST_F(AppStateTest, ATamperedValueKeepsTheDefaultAndIsLoggedWithoutContent)
{
    {
        auto state = restart();
        state->setOutletActiveName("Rahasia Dago");
        settle(*state);
    }
    // The sealed value is damaged on disk; every other value still opens.
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(dir.filePath("state.sqlite3")), &db), SQLITE_OK);
        // The random bytes are as long as the old value, so a length check alone would not notice
        // the change.
        EXPECT_EQ(sqlite3_exec(db,
                      "UPDATE entries SET value = randomblob(length(value)) "
                      "WHERE key = 'ff_outletActiveName'",
                      nullptr, nullptr, nullptr),
            SQLITE_OK);
        // An UPDATE that matches no row also returns SQLITE_OK; the count makes sure the entry was
        // really there.
        EXPECT_EQ(sqlite3_changes(db), 1);
        sqlite3_close(db);
    }
    LogCapture log;
    auto state = restart();
    EXPECT_EQ(state->outletActiveName(), "");
    // The log must name the key, so the damage can be traced, but must not show the value, of
    // which "Rahasia" is a part.
    EXPECT_GE(log.count("ff_outletActiveName"), 1);
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.contains("Rahasia")) << line.toStdString();
}

} // namespace
