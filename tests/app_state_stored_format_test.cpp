/*
 * Guards the text in which the app state is kept in its store, so that data saved by an earlier
 * version still loads. One function fills a state with awkward values and a table holds the
 * expected text for each key; the first test goes from values to texts, the second from texts back
 * to values. The third follows the catalogue, which moves from its old text key to a compact form
 * when it is read. Writes are flushed before a store is opened again, since the next state must
 * find them there.
 */
#include "actions/actions.h"
#include "app_state.h"
#include "support/store_fixture.h"

#include <map>

using namespace test_support;

namespace {

// Every stored field, with texts that try each encoding: commas, quotes,
// nested records, JSON and a checkout under way.
void fillEveryStoredField(FFAppState &state)
{
    // Fields left unset do not appear in the stored text of a record, and its numbers and flags
    // are written as strings: tax 11 becomes "11".
    state.setCompany(CompanyStruct({ .id = "c1",
        .name = "Toko \"Maju\", Jaya",
        .tax = 11,
        .serviceCharge = 5,
        .paymentCash = true,
        .paymentQris = false,
        .code = "DEMO" }));
    // The second line has no product or variant, and its stored text must hold just the four
    // fields set here.
    state.setCartItemsState(
        { CartItemsStruct({ .sku = "KPS-001",
              .qty = 2,
              .price = 25000,
              .subtotal = 50000,
              .itemId = "i1",
              .product = ProductsStruct({ .id = "p1", .name = "Kopi \"Susu\", Aren" }),
              .variant = VariantsStruct({ .id = "v1", .name = "Besar" }),
              .cost = 9000,
              .note = "tanpa gula, es sedikit" }),
            CartItemsStruct({ .sku = "AIR-001", .qty = 1, .price = 4000, .subtotal = 4000 }) });
    // The stage is stored as a number, Filled as 2, and unlike the records above the JSON keeps
    // its own types: qty stays 2 and customer stays null.
    state.setPendingCheckout([] {
        PendingCheckout pending;
        pending.orderNumber = "DEMO/TRX-050324/Q7K2Z";
        pending.orderTime = "05 Mar 2024 14:07";
        pending.orderId = "9b2f";
        pending.document
            = Json { { "order_number", "DEMO/TRX-050324/Q7K2Z" }, { "customer", nullptr } };
        pending.filledLines = { Json { { "qty", 2 } } };
        pending.stage = CheckoutStage::Filled;
        pending.createUncertain = true;
        return pending;
    }());
    state.setAuthUserId("u-7");
    state.setAuthUserName("Sari Dewi");
    state.setOutletActive("o1");
    state.setOutletActiveName("Outlet Dago, Bandung");
    // Lists are stored as comma-separated text: o,2 is put in quotes, and in o"3 the quote is
    // doubled.
    state.setAuthOutlet({ "o1", "o,2", "o\"3" });
    state.setCustomerLists({ CustomersStruct({ .name = "Walk-in" }),
        CustomersStruct(
            { .id = "k1", .name = "Budi \"B\", Jr", .phone = "0812", .email = "b@x.id" }) });
    state.setOrderType1Label("Dine in");
    state.setOrderTypeLists({ OrderTypeStruct({ .label = "-", .id = 0 }),
        OrderTypeStruct({ .label = "Take away", .id = 2 }) });
    state.setItemLists({ ItemsStruct({ .id = "i1",
                             .sku = "KPS-001",
                             .product = ProductsStruct(
                                 { .id = "p1", .name = "Kopi \"Susu\", Aren", .price = 22000 }),
                             .variant = VariantsStruct(
                                 { .id = "v1", .name = "Besar", .orderType2Price = 25000 }) }),
        ItemsStruct(
            { .id = "i2", .sku = "AIR-001", .product = ProductsStruct({ .price = 4000 }) }) });
    // Agrees with the cart, discount and company set here: 50000 + 4000 = 54000, less 10 percent
    // is 48600, and 5 percent of that is 2430.
    state.setCartServiceCharge(2430);
    state.setCartOrderType(2);
    state.setCartOrderTypeLabel("Take Away");
    state.setCartDiscountAmount(10);
    state.setCartDiscountType("percentage");
    state.setPrinterLists(
        { PrintersStruct({ .name = "POS-58", .productId = "5011", .vendorId = "0416" }) });
    state.setPrinterSetName("POS-58");
    state.setSelectedCustomer("k1");
    state.setSelectedDiscount("3");
    state.setAuthUser(UserStruct({ .id = "u-7", .firstName = "Sari", .role = "r1" }));
    state.setOutletLists({ Json::parse(R"({"id":"o1","name":"Dago, Bandung"})"),
        Json::parse(R"({"id":"o2","name":"Braga \"2\""})") });
}

// What the store held, key by key, after a till of the version before the
// field table was filled as above: an updated till must load it unchanged.
const std::map<QString, QString> kStoredTexts = {
    { "ff_CartItemsState",
        R"~("{""sku"":""KPS-001"",""qty"":""2"",""price"":""25000"",""subtotal"":""50000"",""itemId"":""i1"",""product"":""{\""id\"":\""p1\"",\""name\"":\""Kopi \\\""Susu\\\"", Aren\""}"",""variant"":""{\""id\"":\""v1\"",\""name\"":\""Besar\""}"",""cost"":""9000"",""note"":""tanpa gula, es sedikit""}","{""sku"":""AIR-001"",""qty"":""1"",""price"":""4000"",""subtotal"":""4000""}")~" },
    { "ff_authUserId", R"~(u-7)~" },
    { "ff_authUserName", R"~(Sari Dewi)~" },
    { "ff_outletActive", R"~(o1)~" },
    { "ff_outletActiveName", R"~(Outlet Dago, Bandung)~" },
    { "ff_authOutlet", R"~(o1,"o,2","o""3")~" },
    { "ff_customerLists",
        R"~("{""name"":""Walk-in""}","{""id"":""k1"",""name"":""Budi \""B\"", Jr"",""phone"":""0812"",""email"":""b@x.id""}")~" },
    { "ff_orderType1Label", R"~(Dine in)~" },
    { "ff_orderTypeLists",
        R"~("{""label"":""-"",""id"":""0""}","{""label"":""Take away"",""id"":""2""}")~" },
    { "ff_itemLists",
        R"~("{""id"":""i1"",""sku"":""KPS-001"",""product"":""{\""id\"":\""p1\"",\""name\"":\""Kopi \\\""Susu\\\"", Aren\"",\""price\"":\""22000\""}"",""variant"":""{\""id\"":\""v1\"",\""name\"":\""Besar\"",\""order_type2_price\"":\""25000\""}""}","{""id"":""i2"",""sku"":""AIR-001"",""product"":""{\""price\"":\""4000\""}""}")~" },
    { "ff_cartServiceCharge", R"~(2430)~" },
    { "ff_cartOrderType", R"~(2)~" },
    { "ff_cartOrderTypeLabel", R"~(Take Away)~" },
    { "ff_cartDiscountAmount", R"~(10)~" },
    { "ff_cartDiscountType", R"~(percentage)~" },
    { "ff_company",
        R"~({"id":"c1","name":"Toko \"Maju\", Jaya","tax":"11","service_charge":"5","payment_cash":"true","payment_qris":"false","code":"DEMO"})~" },
    { "ff_printerLists",
        R"~("{""name"":""POS-58"",""product_id"":""5011"",""vendor_id"":""0416""}")~" },
    { "ff_printerSetName", R"~(POS-58)~" },
    { "ff_selectedCustomer", R"~(k1)~" },
    { "ff_selectedDiscount", R"~(3)~" },
    { "ff_authUser", R"~({"id":"u-7","first_name":"Sari","role":"r1"})~" },
    { "ff_outletLists",
        R"~("{""id"":""o1"",""name"":""Dago, Bandung""}","{""id"":""o2"",""name"":""Braga \""2\""""}")~" },
    { "zentil_pendingCheckout",
        R"~({"order_number":"DEMO/TRX-050324/Q7K2Z","order_time":"05 Mar 2024 14:07","order_id":"9b2f","document":{"order_number":"DEMO/TRX-050324/Q7K2Z","customer":null},"filled_lines":[{"qty":2}],"stage":2,"create_uncertain":true})~" },
};

class StoredFormatTest : public StoreFixture { };

// The catalogue alone has a new form (compact, under a key of its own).
const QString kCatalogueAsText = QStringLiteral("ff_itemLists");

TEST_F(StoredFormatTest, EveryFieldIsStoredInTheSameTextAsBefore)
{
    FFAppState state;
    // The store has to be attached before the fields are filled, so that the setters write to it.
    run(state.initializePersistedState(openStore()));
    fillEveryStoredField(state);
    run(state.secureStorage->flush());
    for (const auto &[key, text] : kStoredTexts) {
        if (key != kCatalogueAsText)
            EXPECT_EQ(run(state.secureStorage->read(key)), text) << key.toStdString();
    }
    // The old key must stay empty, so that the catalogue is not kept twice.
    EXPECT_EQ(run(state.secureStorage->read(kCatalogueAsText)), std::nullopt);
    EXPECT_NE(run(state.secureStorage->read(QStringLiteral("zentil_catalogue"))), std::nullopt);
}

TEST_F(StoredFormatTest, AStoreFromBeforeLoadsWithEveryFieldEqual)
{
    {
        // The block lets go of this store before the state opens it again, and the flush makes
        // sure the texts are there by then.
        auto store = openStore();
        for (const auto &[key, text] : kStoredTexts)
            store->write(key, text);
        run(store->flush());
    }
    FFAppState restored;
    run(restored.initializePersistedState(openStore()));
    FFAppState expected; // without a store: it only holds the values
    fillEveryStoredField(expected);
    // Filling sets only the stored values; totals that follow from the cart are worked out here,
    // before the two states are compared.
    recalculateTotals(expected);
// Expands to one comparison for each entry of the field table, so a new entry is compared without
// a change here. It also has to be set in fillEveryStoredField, or the test only compares two
// defaults.
#define EXPECT_FIELD_EQUAL(Kind, Type, name, Name, key)                                            \
    EXPECT_EQ(restored.name(), expected.name()) << #name;
    ZD_APP_STATE_FIELDS(EXPECT_FIELD_EQUAL)
#undef EXPECT_FIELD_EQUAL
    EXPECT_EQ(restored.findItemBySku("AIR-001")->id(), "i2");
    // Compares the items as plain lists too, apart from the catalogue's own comparison.
    EXPECT_EQ(restored.itemLists().toList(), expected.itemLists().toList());
}

TEST_F(StoredFormatTest, TheCatalogueFromBeforeIsKeptInTheNewFormOnceRead)
{
    {
        auto store = openStore();
        // Only the old catalogue key is written, so whatever the new key holds later comes from
        // the conversion.
        store->write(kCatalogueAsText, kStoredTexts.at(kCatalogueAsText));
        run(store->flush());
    }
    FFAppState expected;
    fillEveryStoredField(expected);
    {
        // Lives in a block of its own, so this state is gone before the store is opened for the
        // restart.
        FFAppState migrated;
        run(migrated.initializePersistedState(openStore()));
        EXPECT_EQ(migrated.itemLists(), expected.itemLists());
        // Reading the old text writes the new form, and the flush waits for that write before the
        // old key is checked.
        run(migrated.secureStorage->flush());
        EXPECT_EQ(run(migrated.secureStorage->read(kCatalogueAsText)), std::nullopt);
    }
    FFAppState restarted;
    // The old key is gone by now, so this load can only draw on the compact form.
    run(restarted.initializePersistedState(openStore()));
    EXPECT_EQ(restarted.itemLists(), expected.itemLists());
    // A price inside a nested record, stored as the text 25000, has to survive both conversions as
    // a number.
    EXPECT_EQ(restarted.findItemBySku("KPS-001")->variant().orderType2Price(), 25000);
}

} // namespace
