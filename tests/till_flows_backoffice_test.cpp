// The till's flows against the local back office with no screen at all: the
// loads the POS screen opens with, the outlets, a customer search and the
// discounts, each into a store of its own; and what each keeps when the back
// office cannot be reached.
#include "app_state.h"
#include "backend/api_requests/backoffice_settings.h"
#include "support/signed_in_suite.h"
#include "till/catalogue_load.h"
#include "till/customers.h"
#include "till/discounts.h"
#include "till/outlet_lists.h"
#include "till/pos_loads.h"

#include <algorithm>
#include <functional>

using namespace test_support;

namespace {

// Empty when nobody is signed in; the suite's SetUp stops a test before its body in that case.
QString token()
{
    return currentAuthenticationToken().value_or(QString());
}

QStringList customerNames(const FFAppState &state)
{
    QStringList names;
    for (const CustomersStruct &customer : state.customerLists())
        names << customer.name();
    return names;
}

QStringList orderTypeLabels(const FFAppState &state)
{
    QStringList labels;
    for (const OrderTypeStruct &type : state.orderTypeLists())
        labels << type.label();
    return labels;
}

QStringList companyAndOrderTypes(const FFAppState &state)
{
    // The company's name comes first, so one list comparison covers both things loadCompany()
    // stores.
    return QStringList { state.company().name() } + orderTypeLabels(state);
}

QStringList outletNames(const FFAppState &state)
{
    QStringList names;
    for (const Json &outlet : state.outletLists())
        names << jsonText(&outlet["name"]);
    return names;
}

// One flow run into `state`; true when it says it stored what it loaded.
using Flow = std::function<bool(FFAppState &state)>;

// Returns before touching the store when the request failed, so the user held there stays.
bool loadUser(FFAppState &state)
{
    const ApiCallResponse me = run(fetchCurrentUser(token()));
    if (!me.succeeded())
        return false;
    state.setAuthUser(userOfReply(me));
    return true;
}

// Stricter than storing alone: a single unreadable record makes this false, even when
// storeCustomers() reports success.
bool loadCustomers(FFAppState &state)
{
    CustomersLoad load = run(fetchCustomers(token()));
    return storeCustomers(state, load) && load.outcome.unreadableRecords == 0;
}

// The reply goes to storeCompanyAndOrderTypes() even when the request failed, so leaving the store
// alone is up to that function. The "company" case of TillFlowKeeps checks that it does.
bool loadCompany(FFAppState &state)
{
    const ApiCallResponse reply = run(fetchCompany(token()));
    const LoadOutcome outcome = storeCompanyAndOrderTypes(state, reply);
    return reply.succeeded() && outcome.unreadableRecords == 0;
}

// Unlike the other loads, this one hands the store to the coroutine itself, which reports through
// `stored` whether it filled it.
bool loadItems(FFAppState &state)
{
    const CatalogueLoad load = run(loadCatalogue(state, token()));
    return load.stored && load.outcome.unreadableRecords == 0;
}

bool loadOutlets(FFAppState &state)
{
    return storeOutletLists(state, run(fetchOutlets(token())));
}

// The matches land in the store's customer list, which is why the search cases read the result
// with customerNames().
bool searchBudi(FFAppState &state)
{
    return run(searchCustomers(state, QStringLiteral("Budi"), token())).succeeded();
}

class TillFlows : public SignedInBackOfficeTest { };

// ---- what each flow stores from the back office's demo business ------------

struct Stored {
    // Goes into the failure messages and, through caseName(), into the test's name, so it must
    // differ from the other names in the table.
    const char *name;
    Flow flow;
    // What the store holds afterwards, as text.
    std::function<QStringList(const FFAppState &)> read;
    // All of it, in order, for exact; else among it.
    QStringList expected;
    bool exact;
};

class TillFlowStores : public TillFlows, public ::testing::WithParamInterface<Stored> { };

TEST_P(TillFlowStores, WhatTheBackOfficeHolds)
{
    const Stored &load = GetParam();
    FFAppState state;
    // Stops here on a failed load, so that the comparison below does not report a second,
    // misleading failure.
    ASSERT_TRUE(load.flow(state)) << load.name;
    const QStringList stored = load.read(state);
    // An exact case fails on extra, missing or reordered entries. The others only need their
    // expected names to be present, so further customers or outlets do no harm.
    if (load.exact) {
        EXPECT_EQ(stored, load.expected) << load.name;
        return;
    }
    for (const QString &text : load.expected)
        EXPECT_TRUE(stored.contains(text)) << load.name << " lacks " << text.toStdString();
}

// The company case lists seven entries: the company's name, the "-" that stands first among the
// order types, and five order types.
const Stored kStored[] = {
    { "customers", loadCustomers, customerNames, { "Budi Santoso", "Siti Aminah", "Agus Wijaya" },
        false },
    { "company", loadCompany, companyAndOrderTypes,
        { "Toko Demo Zentil", "-", "Dine In", "Take Away", "GoFood", "GrabFood", "ShopeeFood" },
        true },
    { "outlets", loadOutlets, outletNames, { "Outlet Pusat", "Outlet Cabang" }, false },
    { "customer search", searchBudi, customerNames, { "Budi Santoso" }, false },
};

// GoogleTest takes only letters, digits and underscores in a parameter's name, so "customer
// search" becomes "customer_search". Works for both case tables, as it needs nothing but a `name`
// field.
template <typename Case> std::string caseName(const ::testing::TestParamInfo<Case> &info)
{
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Loads, TillFlowStores, ::testing::ValuesIn(kStored), caseName<Stored>);

// The user check names the cashier the fixture signed in.
TEST_F(TillFlows, TheUserCheckNamesTheSignedInCashier)
{
    FFAppState state;
    ASSERT_TRUE(loadUser(state));
    EXPECT_EQ(state.authUser().id(), infoText(info, "cashier_user"));
    EXPECT_EQ(state.authUser().firstName(), "Kasir");
}

TEST_F(TillFlows, TheOpeningLoadsStartFromWalkInAndTheDash)
{
    FFAppState state;
    QList<StoreAreas> told;
    // The lambda runs directly on each signal, so `told` is up to date as soon as a store call
    // returns and its length counts the notifications.
    QObject::connect(&state, &FFAppState::changed, [&](StoreAreas areas) { told << areas; });
    resetCustomerLists(state);
    resetOrderTypeLists(state);
    // One notification for each of the two resets, both for the lists area.
    EXPECT_EQ(told, QList<StoreAreas>(2, StoreArea::Lists));
    EXPECT_EQ(customerNames(state), QStringList { "Walk-in" });
    EXPECT_EQ(orderTypeLabels(state), QStringList { "-" });
    // The company with all its order types is one change for the screens.
    const ApiCallResponse reply = run(fetchCompany(token()));
    storeCompanyAndOrderTypes(state, reply);
    // The third entry is the company load. Separate signals for the company and for its order
    // types would make four.
    EXPECT_EQ(told, QList<StoreAreas>(3, StoreArea::Lists));
    // The "-" entry stays in front of the five order types of the demo business, six in all.
    EXPECT_EQ(orderTypeLabels(state).size(), 1 + 5);
    EXPECT_EQ(orderTypeLabels(state).first(), "-");
}

TEST_F(TillFlows, TheCatalogueHoldsEveryItemOfTheBusiness)
{
    FFAppState state;
    ASSERT_TRUE(loadItems(state));
    // A lower bound, so a catalogue with more entries than the fixture's count passes too.
    EXPECT_GE(state.itemLists().size(), info["item_count"].get<qsizetype>());
    // The lookup by SKU must agree with the list: an item that is listed but cannot be found by
    // its own SKU fails here.
    for (const ItemsStruct &item : state.itemLists())
        EXPECT_TRUE(state.findItemBySku(item.sku()).has_value()) << item.sku().toStdString();
}

TEST_F(TillFlows, TheDiscountsAreListedAndAWholeAmountCanBeChosen)
{
    const ApiCallResponse reply = run(fetchDiscounts(token()));
    ASSERT_TRUE(reply.succeeded()) << reply.statusCode;
    const QList<Json> rows = discountRows(reply);
    QStringList names;
    for (const Json &row : rows)
        names << discountText(row, "name");
    EXPECT_TRUE(names.contains("Diskon 10%"));
    EXPECT_TRUE(names.contains("Potongan 5000"));
    // `names` was filled row by row, so an index in it is also the index in `rows`. A missing name
    // gives -1, and the EXPECT above does not stop the test, so the ASSERT must come before
    // rows[fixed].
    const qsizetype fixed = names.indexOf("Potongan 5000");
    ASSERT_GE(fixed, 0);
    const std::optional<DiscountChoice> choice = discountChoice(rows[fixed]);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->amount, 5000);
    EXPECT_EQ(choice->type, "fixed");
}

// ---- an unreachable back office changes nothing stored ---------------------

struct Kept {
    const char *name;
    // Puts something in the store the flow would replace.
    std::function<void(FFAppState &)> before;
    // Has to return false when the back office cannot be reached.
    Flow flow;
    std::function<QStringList(const FFAppState &)> read;
};

class TillFlowKeeps : public TillFlows, public ::testing::WithParamInterface<Kept> { };

TEST_P(TillFlowKeeps, WhatTheStoreHeldWhenTheBackOfficeIsUnreachable)
{
    const Kept &load = GetParam();
    FFAppState state;
    // Filled before the address changes, with something the flow would overwrite if it went on
    // after a failed request.
    load.before(state);
    const QStringList held = load.read(state);
    // With an empty store the last comparison would prove little, as a flow that cleared the store
    // would pass as well.
    ASSERT_FALSE(held.isEmpty()) << load.name;
    // An address where no back office is expected to answer. The setting is shared by the whole
    // process; SetUp calls useBackOffice() again before each test.
    backOfficeSettings().baseUrl = QStringLiteral("http://127.0.0.1:9");
    // Both halves matter: the flow must report the failure, and the store must read the same as
    // before.
    EXPECT_FALSE(load.flow(state)) << load.name;
    EXPECT_EQ(load.read(state), held) << load.name;
}

QStringList itemSkus(const FFAppState &state)
{
    QStringList skus;
    for (const ItemsStruct &item : state.itemLists())
        skus << item.sku();
    return skus;
}

// The values held differ from the demo business's, such as "Toko Lama" against "Toko Demo Zentil"
// or "Budi" against "Budi Santoso", so a store that was replaced after all shows up in the
// comparison.
const Kept kKept[] = {
    { "customers",
        [](FFAppState &state) { state.setCustomerLists({ CustomersStruct({ .name = "Budi" }) }); },
        loadCustomers, customerNames },
    { "company",
        [](FFAppState &state) {
            state.setCompany(CompanyStruct({ .name = "Toko Lama" }));
            state.setOrderTypeLists({ OrderTypeStruct({ .label = "-", .id = 0 }) });
        },
        loadCompany, companyAndOrderTypes },
    { "catalogue", [](FFAppState &state) { state.setItemLists({ ItemsStruct({ .sku = "A" }) }); },
        loadItems, itemSkus },
    { "outlets",
        [](FFAppState &state) {
            state.setOutletLists({ Json { { "id", 1 }, { "name", "Outlet Lama" } } });
        },
        loadOutlets, outletNames },
    { "customer search",
        [](FFAppState &state) { state.setCustomerLists({ CustomersStruct({ .name = "Sari" }) }); },
        searchBudi, customerNames },
};

// The prefix "Loads" can be used twice because the suite's name follows it: Loads/TillFlowStores
// and Loads/TillFlowKeeps.
INSTANTIATE_TEST_SUITE_P(Loads, TillFlowKeeps, ::testing::ValuesIn(kKept), caseName<Kept>);

} // namespace
