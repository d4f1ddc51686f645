// The sale on the POS screen against the local back office: the outlet
// choice, scanning, the drop-downs, the totals, discounts, clearing the cart,
// deleting lines and signing out.
#include "actions/actions.h"
#include "app_state.h"
#include "backend/api_requests/api_calls.h"
#include "components/list_order_item_pos/list_order_item_pos_widget.h"
#include "ff/core/ff_util.h"
#include "ff/widgets/ff_drop_down.h"
#include "ff/widgets/ff_widgets.h"
#include "pages/pos/pos_widget.h"
#include "support/pos_fixture.h"
#include "support/store_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QTest>

using namespace test_support;

namespace {

// Follows a sign-in with no stored outlet: the picker opens, the loads wait for the choice, and
// the scanner gets the focus at the end.
TEST_F(Pos, FirstSignInOnATillPicksTheOutletFirst)
{
    openPos(false);
    ASSERT_TRUE(waitForNamed("outletPicker"));
    ASSERT_TRUE(waitForNamed("chooseOutletButton0"));
    EXPECT_TRUE(FFAppState::instance().orderTypeLists().isEmpty())
        << "the loads wait for the outlet";

    // A click outside does not close it.
    auto *barrier = named<QWidget>("modalBarrier");
    // A point near the corner of the barrier, away from the picker itself.
    test_support::click(barrier, QPoint(5, 5));
    EXPECT_TRUE(named<QWidget>("outletPicker")->isVisible());

    // Read before the click, because the picker closes with the choice and its row goes with it.
    const QString firstOutlet = named<QWidget>("outletRow0")->findChild<QLabel *>()->text();
    click("chooseOutletButton0");
    ASSERT_TRUE(spinUntil([] { return !FFAppState::instance().outletActive().isEmpty(); }));
    EXPECT_EQ(FFAppState::instance().outletActiveName(), firstOutlet);
    EXPECT_EQ(FFAppState::instance().authUser().firstName(), "Kasir");
    ASSERT_TRUE(waitForLoads());
    EXPECT_EQ(named<FFButtonWidget>("outletButton")->text(), firstOutlet);
    EXPECT_TRUE(spinUntil([this] { return scanner()->hasFocus(); }))
        << "focus on "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : "nothing");
}

TEST_F(Pos, TheOutletPickerTakesTheKeyboardAndGivesItBackToTheScanner)
{
    openPos(false);
    ASSERT_TRUE(waitForNamed("chooseOutletButton0"));
    ASSERT_TRUE(spinUntil([&] { return named<QWidget>("chooseOutletButton0")->hasFocus(); }));
    // The key goes to whatever widget has the focus, so these steps also prove that the picker
    // holds the keyboard.
    pressKeyOnFocus(Qt::Key_Escape);
    EXPECT_TRUE(named<QWidget>("outletPicker")->isVisible())
        << "the first choice cannot be dismissed";
    // The back office may hold a single outlet. Down is pressed only when there is a second row,
    // and the expected name follows the same condition.
    const bool second = named<QWidget>("outletRow1") != nullptr;
    if (second)
        pressKeyOnFocus(Qt::Key_Down);
    const QString chosen
        = named<QWidget>(second ? "outletRow1" : "outletRow0")->findChild<QLabel *>()->text();
    pressKeyOnFocus(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([] { return !FFAppState::instance().outletActive().isEmpty(); }));
    EXPECT_EQ(FFAppState::instance().outletActiveName(), chosen);
    ASSERT_TRUE(waitForLoads()) << "the loads run once the picker has closed";
    EXPECT_TRUE(spinUntil([this] { return scanner()->hasFocus(); }));
    // The summary follows the loads with a queued redraw.
    drainEvents();
    EXPECT_EQ(pos()->findChild<QLabel *>("taxLabel")->text(), "Pajak (11%)");
}

TEST_F(Pos, StoredOutletSkipsTheUserCheck)
{
    // The API calls are logged at debug level. Without this rule the log would stay empty and a
    // count of 0 for Get Me would prove nothing.
    QLoggingCategory::setFilterRules(QStringLiteral("zentil.api.debug=true"));
    LogCapture log;
    openPos(true);
    ASSERT_TRUE(waitForLoads());
    QLoggingCategory::setFilterRules(QString());
    EXPECT_EQ(log.count("Get Me"), 0);
    EXPECT_EQ(named<QWidget>("outletPicker"), nullptr);
    const auto &types = FFAppState::instance().orderTypeLists();
    EXPECT_EQ(types[0].label(), "-");
    EXPECT_EQ(types[1].label(), "Dine In");
    EXPECT_EQ(types[5].label(), "ShopeeFood");
    // More than one customer means the back office's list is in, since the walk-in entry alone
    // would make one.
    EXPECT_GT(FFAppState::instance().customerLists().size(), 1);
    EXPECT_EQ(FFAppState::instance().company().code(), "DEMO");
}

// A repeated code raises the quantity of its line instead of adding a line: 3 x 22000 = 66000.
TEST_F(Pos, ScanningTheSameCodeThreeTimesMakesOneLine)
{
    openPos();
    for (int i = 0; i < 3; ++i)
        scan("MIE-001");
    ASSERT_EQ(cart().size(), 1);
    EXPECT_EQ(cart()[0].qty(), 3);
    EXPECT_EQ(summary("subtotal"), "Rp66.000");
    EXPECT_TRUE(scanner()->text().isEmpty());
    EXPECT_TRUE(scanner()->hasFocus());
    // Row widgets that were replaced wait for a deferred delete. Until that runs, findChild could
    // return an old row with an earlier quantity.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(pos()->findChild<QLabel *>("lineQty")->text(), "3");
}

TEST_F(Pos, CodesSentBackToBackAreAllCountedInOrder)
{
    openPos();
    const QStringList codes { "KPS-001", "EST-001", "KPS-001", "AIR-001" };
    // The keys are typed directly, with no wait between the codes, as a fast scanner would send
    // them. A code must not be lost or merged while the one before is handled.
    for (const QString &code : codes) {
        test_support::typeText(scanner(), code);
        test_support::pressKey(scanner(), Qt::Key_Return);
    }
    // Four codes make three lines, in the order of their first scan; the second KPS-001 only
    // raises the first line to 2.
    ASSERT_EQ(cart().size(), 3);
    EXPECT_EQ(cart()[0].sku(), "KPS-001");
    EXPECT_EQ(cart()[0].qty(), 2);
    EXPECT_EQ(cart()[1].sku(), "EST-001");
    EXPECT_EQ(cart()[2].sku(), "AIR-001");
}

TEST_F(Pos, UnknownCodesSayTidakAdaAndLeaveTheCart)
{
    openPos();
    scan("KPS-001");
    // The match is exact: a lower-case code and one with a trailing space are as unknown as a
    // made-up one.
    for (const QString code : { "NOPE", "kps-001", "KPS-001 " }) {
        // The previous message is removed first, so the one found after the scan must come from
        // this code. Deleting a null pointer on the first round does nothing.
        delete app->findChild<QLabel *>("snackBar");
        scan(code);
        auto *message = app->findChild<QLabel *>("snackBar");
        ASSERT_NE(message, nullptr) << code.toStdString();
        EXPECT_EQ(message->text(), "Tidak ada");
    }
    ASSERT_EQ(cart().size(), 1);
    EXPECT_EQ(cart()[0].qty(), 1);
}

// What one scan redraws of the screen, part by part.
TEST_F(Pos, AScanRedrawsTheCartAndTheSummaryOnceAndAWrongCodeNoLine)
{
    openPos();
    ASSERT_TRUE(waitForLoads());
    ASSERT_TRUE(waitForCatalogue());
    // Every opening load is in; their redraws (the drop-downs) are drawn
    // before the scan, which must not redraw them.
    scan("EST-001");
    drainEvents();
    // Only a direct child is wanted, so that a redraw object belonging to some nested widget is
    // not picked up.
    auto *redraws = pos()->findChild<FFRedraws *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(redraws, nullptr);
    QList<FFRedraws::Parts> redrawn;
    QObject::connect(
        redraws, &FFRedraws::redrawn, scanner(), [&](FFRedraws::Parts parts) { redrawn << parts; });
    // Counts the redraws whose mask contains the part. With a combined mask a redraw counts once
    // if it touches any of the parts, so 0 for title and drop-downs means neither was drawn.
    auto times = [&](FFRedraws::Parts part) {
        return std::count_if(
            redrawn.begin(), redrawn.end(), [&](auto parts) { return parts & part; });
    };

    scan("KPS-001");
    ASSERT_EQ(cart().size(), 2);
    EXPECT_EQ(times(pos_part::cart), 1);
    EXPECT_EQ(times(pos_part::summary), 1);
    EXPECT_EQ(times(pos_part::title | pos_part::dropDowns), 0);
    EXPECT_EQ(summary("total"), formatNumber(FFAppState::instance().cartTotal(), "Rp"));

    // The widget pointers are kept to compare after the wrong code. An equal list shows that no
    // row was rebuilt, which the text alone could not show.
    const QList<ListOrderItemPosWidget *> rows = pos()->findChildren<ListOrderItemPosWidget *>();
    ASSERT_FALSE(rows.isEmpty());
    // Cleared so that the redraws of the good scan are not counted for the wrong code.
    redrawn.clear();
    scan("NOPE");
    EXPECT_EQ(times(pos_part::cart), 0);
    EXPECT_EQ(pos()->findChildren<ListOrderItemPosWidget *>(), rows) << "the same row widgets";
}

TEST_F(Pos, AStrayEnterChangesNothingAndSaysNothing)
{
    openPos();
    ASSERT_TRUE(waitForLoads());
    ASSERT_TRUE(waitForCatalogue());
    // An item without a SKU is what an empty code used to find.
    QList<ItemsStruct> items = FFAppState::instance().itemLists().toList();
    // Placed at the front with a price of its own, so a blank code that matched it would change
    // both the cart and the total.
    items.prepend(
        ItemsStruct({ .product = ProductsStruct({ .name = "Tanpa SKU", .price = 700 }) }));
    FFAppState::instance().setItemLists(items);
    scan("KPS-001");
    const QList<CartItemsStruct> before = cart();
    const QString total = summary("total");
    delete app->findChild<QLabel *>("snackBar");
    // Connected after the good scan, so only what the blank codes cause is counted.
    int notifications = 0;
    QObject::connect(
        &FFAppState::instance(), &FFAppState::changed, scanner(), [&] { ++notifications; });
    for (const QString code : { "", "   " })
        scan(code);
    EXPECT_EQ(cart(), before);
    EXPECT_EQ(summary("total"), total);
    EXPECT_EQ(shownMessage(), "");
    EXPECT_EQ(notifications, 0) << "no recalculation for a blank code";
    EXPECT_TRUE(scanner()->text().isEmpty());
    EXPECT_TRUE(scanner()->hasFocus());
}

TEST_F(Pos, ANewTillScansWithoutOpeningTheCatalogue)
{
    // The state is filled by hand with an empty catalogue. The scan below can then only succeed
    // through the items the opening load brings.
    storeSignIn(demoToken());
    FFAppState &state = FFAppState::instance();
    state.setOutletActive(demoOutlet());
    state.setItemLists({});
    state.setCartItemsState({});
    state.setCartOrderType(0);
    startApp();
    ASSERT_TRUE(waitForPage("posPage"));
    ASSERT_TRUE(waitForCatalogue());
    EXPECT_EQ(pos()->model().itemsResponse->statusCode, 200);
    EXPECT_EQ(named<QWidget>("modalListItems"), nullptr) << "the picker was never opened";
    scan("KPS-001");
    ASSERT_EQ(cart().size(), 1);
    EXPECT_EQ(cart()[0].sku(), "KPS-001");
    EXPECT_EQ(shownMessage(), "");
}

// The stored catalogue has one SKU made up for this test. If the failed load emptied or replaced
// the list, the scan at the end would find nothing.
TEST_F(Pos, AFailedOpeningCatalogueLoadKeepsTheStoredCatalogue)
{
    const QString realUrl = backOfficeSettings().baseUrl;
    storeSignIn(demoToken());
    FFAppState &state = FFAppState::instance();
    state.setOutletActive(demoOutlet());
    state.setCartItemsState({});
    const QList<ItemsStruct> stored { ItemsStruct(
        { .sku = "SIMPAN-1", .product = ProductsStruct({ .price = 1 }) }) };
    state.setItemLists(stored);
    // Changed before the app starts, because the screen begins its loads as it opens.
    backOfficeSettings().baseUrl = QStringLiteral("http://127.0.0.1:9");
    startApp();
    ASSERT_TRUE(waitForPage("posPage"));
    const bool ended = waitForCatalogue();
    // Put back before the ASSERT, so that a failed wait does not leave the dead address to later
    // tests.
    backOfficeSettings().baseUrl = realUrl;
    ASSERT_TRUE(ended);
    EXPECT_EQ(pos()->model().itemsResponse->statusCode, -1);
    EXPECT_EQ(state.itemLists().toList(), stored);
    scan("SIMPAN-1");
    EXPECT_EQ(cart().size(), 1);
}

TEST_F(Pos, AnItemWithoutAPriceForTheOrderTypeIsRefused)
{
    openPos();
    ASSERT_TRUE(waitForLoads());
    ASSERT_TRUE(waitForCatalogue());
    // Order type 3 takes its price from its own column and does not fall back to the base price.
    FFAppState::instance().setCartOrderType(3);
    QList<ItemsStruct> items = FFAppState::instance().itemLists().toList();
    items << ItemsStruct({ .sku = "BARU-1", .product = ProductsStruct({ .price = 5000 }) })
          << ItemsStruct(
                 { .sku = "GRATIS-1", .product = ProductsStruct({ .orderType3Price = 0 }) });
    // Added only after the opening catalogue load is in, since that load would replace the list
    // and drop both items.
    FFAppState::instance().setItemLists(items);
    // This item has a base price of 5000 but none for type 3, so it is refused with a message and
    // adds no line.
    scan("BARU-1");
    EXPECT_TRUE(cart().isEmpty());
    EXPECT_EQ(shownMessage(), "Harga belum diatur untuk tipe pesanan ini");
    scan("GRATIS-1"); // an explicit 0 is a price
    ASSERT_EQ(cart().size(), 1);
    EXPECT_EQ(cart()[0].price(), 0);
}

TEST_F(Pos, TheDropDownsStartOnTheSaleTheStoreKeeps)
{
    // The customer is read from the back office first, so that the stored id is one the loaded
    // list will contain.
    const auto customers = run(DirectusDevGroup::getCustomersCall.call(
        QStringLiteral("filter[deleted][_eq]=false"), demoToken()));
    const auto id = customers.get("$.data[0].id");
    const auto name = customers.get("$.data[0].name");
    ASSERT_TRUE(id && name);
    storeSignIn(demoToken());
    FFAppState &state = FFAppState::instance();
    state.setOutletActive(demoOutlet());
    state.setSelectedCustomer(jsonText(&*id));
    state.setCartOrderType(3);
    // A sale as an earlier run would have stored it: 2 x 26500 = 53000.
    state.setCartItemsState(
        { CartItemsStruct({ .sku = "KPS-001", .qty = 2, .price = 26500, .subtotal = 53000 }) });
    startApp();
    ASSERT_TRUE(waitForPage("posPage"));
    ASSERT_TRUE(waitForLoads());
    auto *customer = named<FFDropDown>("customerDropDown");
    auto *orderType = named<FFDropDown>("orderTypeDropDown");
    // The state holds only the id. The name can appear once the customers are loaded, hence the
    // wait.
    EXPECT_TRUE(spinUntil([&] { return customer->shownText() == jsonText(&*name); }))
        << customer->shownText().toStdString();
    EXPECT_EQ(orderType->shownText(), "GoFood");
    EXPECT_EQ(state.cartOrderType(), 3);
    EXPECT_EQ(cart().size(), 1) << "opening the screen keeps the sale";
}

TEST_F(Pos, TotalsFollowThePricingRules)
{
    openPos();
    ASSERT_TRUE(waitForLoads());
    scan("MIE-001");
    scan("RTB-001");
    scan("AIR-001");
    FFAppState &state = FFAppState::instance();
    state.setCartDiscountAmount(10);
    state.setCartDiscountType("percentage");
    // The setters above store only the discount. The amounts change when the cart is recalculated.
    run(recalculateAllGlobal());
    drainEvents(); // the screen redraws after the change
    // 41000, 10 % off, 5 % service charge and 11 % tax on 36900.
    EXPECT_EQ(summary("subtotal"), "Rp41.000");
    EXPECT_EQ(summary("discount"), "Rp4.100");
    EXPECT_EQ(summary("serviceCharge"), "Rp1.845");
    EXPECT_EQ(summary("tax"), "Rp4.059");
    EXPECT_EQ(summary("total"), "Rp42.804");
    EXPECT_EQ(pos()->findChild<QLabel *>("serviceChargeLabel")->text(), "Service charge (5%)");
    EXPECT_EQ(pos()->findChild<QLabel *>("taxLabel")->text(), "Pajak (11%)");
}

// Prices depend on the order type, so a cart priced for one type cannot be kept for another. The
// change asks first, and only a yes empties the cart.
TEST_F(Pos, OrderTypeChangeAsksThenEmptiesTheCartAndRepricesNewLines)
{
    openPos();
    ASSERT_TRUE(waitForLoads());
    scan("KPS-001");
    // Kept to compare with the price of the same item under the new type.
    const qint64 dineIn = cart()[0].price();
    auto *orderType = named<FFDropDown>("orderTypeDropDown");
    deliver([&] { orderType->controller()->setValue(QStringLiteral("3")); });
    ASSERT_TRUE(waitForNamed("alertDialog"));
    EXPECT_EQ(
        named<QLabel>("alertContent")->text(), "Ganti tipe pesanan akan mengosongkan keranjang.");
    EXPECT_EQ(cart().size(), 1) << "nothing changes before the answer";
    click("alertButton1");
    ASSERT_TRUE(spinUntil([&] { return cart().isEmpty(); }));
    EXPECT_EQ(FFAppState::instance().cartOrderType(), 3);
    EXPECT_EQ(FFAppState::instance().cartOrderTypeLabel(), "GoFood");
    scan("KPS-001");
    ASSERT_EQ(cart().size(), 1);
    EXPECT_GT(cart()[0].price(), dineIn) << "the delivery column is marked up";
    // One line with quantity 1, so the subtotal must equal the new unit price.
    EXPECT_EQ(summary("subtotal"), formatNumber(cart()[0].price(), QStringLiteral("Rp")));
}

TEST_F(Pos, OrderTypeChangeCancelledKeepsTheCartAndTheFormerType)
{
    openPos();
    ASSERT_TRUE(waitForLoads());
    scan("KPS-001");
    auto *orderType = named<FFDropDown>("orderTypeDropDown");
    // The label is remembered because setValue changes the drop-down before the question is
    // answered. Cancelling must put back the label as well as the stored type.
    const QString before = orderType->shownText();
    deliver([&] { orderType->controller()->setValue(QStringLiteral("3")); });
    ASSERT_TRUE(waitForNamed("alertDialog"));
    click("alertButton0");
    ASSERT_TRUE(spinUntil([&] { return named<QWidget>("alertDialog") == nullptr; }));
    EXPECT_EQ(cart().size(), 1);
    EXPECT_EQ(FFAppState::instance().cartOrderType(), 0);
    EXPECT_EQ(orderType->shownText(), before);
    EXPECT_TRUE(spinUntil([this] { return scanner()->hasFocus(); }));
}

// With no lines there is nothing to lose, so the new type takes effect at once and no dialog
// opens.
TEST_F(Pos, OrderTypeChangeOnAnEmptyCartAsksNothing)
{
    openPos();
    ASSERT_TRUE(waitForLoads());
    deliver([&] {
        named<FFDropDown>("orderTypeDropDown")->controller()->setValue(QStringLiteral("2"));
    });
    EXPECT_TRUE(spinUntil([] { return FFAppState::instance().cartOrderType() == 2; }));
    EXPECT_EQ(named<QWidget>("alertDialog"), nullptr);
}

// One row of the discount picker and the discount expected on a cart of 30000.
struct DiscountCase {
    const char *name;
    int row; // in the demo's order: 10 %, 5000 fixed, 15 % "percentange"
    const char *discount;
};

// Joins the POS fixture with a parameter, so the same steps run once for each kind of discount.
class PosDiscount : public Pos, public ::testing::WithParamInterface<DiscountCase> { };

TEST_P(PosDiscount, ChosenDiscountIsAppliedToTheCart)
{
    openPos();
    scan("RTB-001");
    scan("RTB-001"); // 30000
    click("discountButton");
    const QString choose = QStringLiteral("chooseDiscountButton%1").arg(GetParam().row);
    ASSERT_TRUE(waitForNamed(choose));
    click(choose);
    // The barrier goes when the picker has closed. The discount is awaited separately because the
    // summary is redrawn after the choice.
    ASSERT_TRUE(spinUntil([&] { return named<QWidget>("modalBarrier") == nullptr; }));
    EXPECT_TRUE(spinUntil([&] { return summary("discount") == GetParam().discount; }))
        << summary("discount").toStdString();
}

// On 30000, 10 % is 3000 and 15 % is 4500, while the fixed one is taken as it stands. The misspelt
// type must count as a percentage; read as a fixed amount it would give 15. The lambda names the
// tests, and GoogleTest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Kinds, PosDiscount,
    ::testing::Values(DiscountCase { "Percentage", 0, "Rp3.000" },
        DiscountCase { "Fixed", 1, "Rp5.000" },
        DiscountCase { "MisspeltPercentage", 2, "Rp4.500" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Pos, ClearKeranjangEmptiesTheCartAndResetsTheDiscount)
{
    openPos();
    scan("KPS-001");
    FFAppState &state = FFAppState::instance();
    // Amount, type and id are all set, so the checks can show that clearing resets the three
    // together.
    state.setCartDiscountAmount(10);
    state.setCartDiscountType("percentage");
    state.setSelectedDiscount("1");
    run(recalculateAllGlobal());
    click("clearCartButton");
    ASSERT_TRUE(spinUntil([&] { return cart().isEmpty(); }));
    EXPECT_EQ(summary("discount"), "Rp0");
    EXPECT_EQ(summary("total"), "Rp0");
    EXPECT_EQ(state.cartDiscountType(), "");
    EXPECT_EQ(state.cartDiscountAmount(), 0);
    EXPECT_EQ(state.selectedDiscount(), "") << "the discount goes whole, its id too";
}

TEST_F(Pos, DeletingTheMiddleLineKeepsTheOthers)
{
    openPos();
    scan("MIE-001");
    scan("EST-001");
    // The second scan of EST-001 raises its quantity to 2, so the cart has three lines and
    // deleting the middle one removes both pieces at once.
    scan("EST-001");
    scan("AIR-001");
    // The row's object name ends in the line's index, and 1 is the second line.
    auto *middle = app->findChild<QWidget *>("Keyt1r_1");
    ASSERT_NE(middle, nullptr);
    // The button is looked up inside the row, because other rows have a button with the same name.
    test_support::click(middle->findChild<QAbstractButton *>("deleteLineButton"));
    ASSERT_TRUE(spinUntil([&] { return cart().size() == 2; }));
    EXPECT_EQ(cart()[0].sku(), "MIE-001");
    EXPECT_EQ(cart()[1].sku(), "AIR-001");
    // The last line moves up to index 1 and must keep its own quantity. What remains is 22000 +
    // 4000 = 26000.
    EXPECT_EQ(cart()[1].qty(), 1);
    EXPECT_EQ(summary("subtotal"), "Rp26.000");
}

TEST_F(Pos, FailedLoadsKeepTheLastGoodListsAndSaySo)
{
    const QString realUrl = backOfficeSettings().baseUrl;
    storeSignIn(demoToken());
    FFAppState &state = FFAppState::instance();
    state.setOutletActive(demoOutlet());
    // Made-up lists that differ from the back office's, so the checks can tell kept data from
    // loaded data.
    const QList<CustomersStruct> customers { CustomersStruct({ .id = "k1", .name = "Budi" }) };
    const QList<OrderTypeStruct> types { OrderTypeStruct({ .label = "-", .id = 0 }),
        OrderTypeStruct({ .label = "Dine In", .id = 1 }) };
    state.setCustomerLists(customers);
    state.setOrderTypeLists(types);
    backOfficeSettings().baseUrl = QStringLiteral("http://127.0.0.1:9");
    startApp();
    ASSERT_TRUE(waitForPage("posPage"));
    // A response is stored for a failed load too, so this waits until the three loads have ended,
    // not until they have worked.
    ASSERT_TRUE(spinUntil([this] {
        return pos()->model().customersResponse && pos()->model().companyResponse
            && pos()->model().itemsResponse;
    }));
    ASSERT_TRUE(spinUntil([this] { return !shownMessage().isEmpty(); }));
    backOfficeSettings().baseUrl = realUrl;
    EXPECT_EQ(state.customerLists(), customers);
    EXPECT_EQ(state.orderTypeLists(), types);
    // The failures are gathered into one message that names the three loads, not shown as three
    // messages.
    EXPECT_EQ(shownMessage(),
        "Gagal memuat data pelanggan, perusahaan dan katalog, memakai data terakhir");
    EXPECT_EQ(named<FFDropDown>("orderTypeDropDown")->config().optionLabels,
        QStringList({ "-", "Dine In" }));
}

TEST_F(Pos, AFirstStartWithoutTheBackOfficeOffersWalkInAndNoType)
{
    const QString realUrl = backOfficeSettings().baseUrl;
    storeSignIn(demoToken());
    FFAppState::instance().setOutletActive(demoOutlet());
    backOfficeSettings().baseUrl = QStringLiteral("http://127.0.0.1:9");
    startApp();
    ASSERT_TRUE(waitForPage("posPage"));
    // One entry is the fallback list: the "-" type alone, with none of the back office's types.
    ASSERT_TRUE(spinUntil([] { return FFAppState::instance().orderTypeLists().size() == 1; }));
    ASSERT_TRUE(spinUntil([this] { return pos()->model().customersResponse.has_value(); }));
    backOfficeSettings().baseUrl = realUrl;
    const auto &customers = FFAppState::instance().customerLists();
    ASSERT_EQ(customers.size(), 1);
    EXPECT_EQ(customers[0].name(), "Walk-in");
    // The walk-in customer has no id, which is how it differs from a customer of the back office.
    EXPECT_FALSE(customers[0].hasId());
    EXPECT_EQ(FFAppState::instance().orderTypeLists()[0].label(), "-");
}

TEST_F(Pos, SignOutClearsTheOutletSoTheNextSignInPicksAgain)
{
    openPos();
    scan("KPS-001");
    // Every part of the sale gets a value that is not its default, so a part the sign-out forgets
    // would show up below.
    FFAppState::instance().setCartDiscountAmount(5000);
    FFAppState::instance().setCartDiscountType(QStringLiteral("fixed"));
    FFAppState::instance().setSelectedDiscount(QStringLiteral("2"));
    FFAppState::instance().setSelectedCustomer(QStringLiteral("c1"));
    click("signOutButton");
    QWidget *confirm = nullptr;
    // The dialog opens after the click has been handled, so the lambda looks again on each turn
    // and keeps the pointer it finds.
    ASSERT_TRUE(
        spinUntil([&] { return (confirm = app->findChild<QWidget *>("alertDialog")) != nullptr; }));
    EXPECT_EQ(confirm->findChild<QLabel *>("alertTitle")->text(), "Konfirmasi logout");
    EXPECT_EQ(confirm->findChild<QLabel *>("alertContent")->text(), "Yakin  ingin keluar akun?");
    test_support::click(confirm->findChild<QAbstractButton *>("alertButton1"));
    ASSERT_TRUE(waitForPage("loginPage"));
    FFAppState &state = FFAppState::instance();
    EXPECT_EQ(state.outletActive(), "");
    EXPECT_EQ(state.outletActiveName(), "");
    EXPECT_TRUE(state.CartItemsState().isEmpty());
    // The whole sale goes, not its lines alone.
    EXPECT_EQ(state.cartDiscountAmount(), 0);
    EXPECT_EQ(state.cartDiscountType(), "");
    EXPECT_EQ(state.selectedDiscount(), "");
    EXPECT_EQ(state.selectedCustomer(), "");
    EXPECT_EQ(state.cartTotal(), 0);
    EXPECT_FALSE(currentAuthenticationToken().has_value());
    // A sign-out by choice leaves no remembered page to return to.
    EXPECT_FALSE(notifier.getRedirectLocation().has_value());
    EXPECT_FALSE(state.itemLists().isEmpty()) << "the catalogue survives a sign-out";

    // The next sign-in on this till asks for the outlet again.
    authManager().signIn(demoToken());
    // Waits for the signed-in user to reach the app before going to the POS page, so the route is
    // judged with the new sign-in in place.
    run(zentilDesktopAuthUserSubject().settled());
    app->router().go("/pos");
    ASSERT_TRUE(waitForPage("posPage"));
    EXPECT_TRUE(waitForNamed("outletPicker"));
}

TEST_F(Pos, PushingTransaksiAndComingBackKeepsTheSale)
{
    openPos();
    ASSERT_TRUE(waitForLoads());
    // A customer of the back office, not the walk-in one the list holds
    // before the customers' answer is in.
    ASSERT_TRUE(spinUntil([this] { return pos()->model().customersResponse.has_value(); }));
    drainEvents();
    scan("MIE-001");
    const auto &customers = FFAppState::instance().customerLists();
    const auto known = std::find_if(
        customers.begin(), customers.end(), [](const CustomersStruct &c) { return c.hasId(); });
    // ASSERT, because known is dereferenced next and the end iterator must not be.
    ASSERT_NE(known, customers.end());
    const QString customer = known->id();
    named<FFDropDown>("customerDropDown")->controller()->setValue(customer);
    // A QPointer becomes null when its widget is deleted. The comparison after coming back thus
    // proves that the same page was kept, not a new one at the same address.
    QPointer<QWidget> before = page();
    click("transactionsButton");
    ASSERT_TRUE(waitForPage("transactionsPage"));
    app->router().pop();
    ASSERT_TRUE(waitForPage("posPage"));
    EXPECT_EQ(page(), before.data());
    EXPECT_TRUE(spinUntil([&] {
        return QApplication::focusWidget()
            && QApplication::focusWidget()->objectName() == QLatin1String("scannerField");
    })) << "the cursor is not back in the scanner field";
    EXPECT_EQ(cart().size(), 1);
    EXPECT_EQ(summary("subtotal"), "Rp22.000");
    // Leaving the page and coming back must not fall back to the walk-in customer.
    EXPECT_EQ(FFAppState::instance().selectedCustomer(), customer);
    // Back on the sale, the customers are loaded again; the choice stays.
    EXPECT_TRUE(spinUntil([&] {
        const auto &list = FFAppState::instance().customerLists();
        return std::any_of(
            list.begin(), list.end(), [&](const CustomersStruct &c) { return c.id() == customer; });
    }));
    // Checked again once the customer is in the list, since a reload of the list could have reset
    // the choice.
    EXPECT_EQ(FFAppState::instance().selectedCustomer(), customer);
}

} // namespace
