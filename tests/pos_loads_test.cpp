// The POS screen's opening loads meeting replies whose records cannot be
// read, and companies whose order types are not all set up: replies a real
// back office validates away, so a loopback server gives them here.
#include "app_state.h"
#include "auth/custom_auth/auth_util.h"
#include "auth/custom_auth/custom_auth_user_provider.h"
#include "backend/api_requests/api_manager.h"
#include "backend/api_requests/backoffice_settings.h"
#include "ff/widgets/ff_theme.h"
#include "pages/pos/pos_widget.h"
#include "support/loopback_http_server.h"
#include "support/store_fixture.h"
#include "support/test_support.h"
#include "till/catalogue_load.h"

#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace test_support;

namespace {

// The bytes are copied into the QByteArray, so the local string may go at the return.
QByteArray bodyOf(const Json &json)
{
    const std::string text = json.dump();
    return QByteArray(text.data(), qsizetype(text.size()));
}

// Each test sets the server's reply first and then runs a load of the model with page as its
// widget. The results land in the process-wide FFAppState, so a test stores whatever earlier value
// it wants to see kept or replaced.
class PosLoads : public ::testing::Test {
protected:
    LoopbackHttpServer server;
    QWidget page;
    PosModel model;

    void SetUp() override
    {
        // The address must be set before any load starts, or the request would not go to the
        // loopback server.
        backOfficeSettings().baseUrl = server.baseUrl();
        ApiManager::instance().setTimeLimitMs(10000);
    }
    // Replaces the server's single reply, so it must be called before the load that should receive
    // it.
    void serve(const Json &body, int status = 200)
    {
        server.reply = { status, "application/json", bodyOf(body) };
    }
    static FFAppState &state() { return FFAppState::instance(); }
};

TEST_F(PosLoads, CustomersKeepTheReadableRecordsAndCountTheOthers)
{
    serve({ { "data",
        Json::array({ { { "id", "k1" }, { "name", "Budi" } }, { { "id", "k2" }, { "name", 5 } },
            "k3", { { "id", "k4" }, { "name", "Sari" } } }) } });
    const LoadOutcome outcome = run(model.loadCustomers(&page));
    EXPECT_EQ(outcome, (LoadOutcome { LoadedData::Customers, 1 }));
    // The size is asserted before indexing. The kept records stay in reply order, so k4 moves up
    // to index 1.
    ASSERT_EQ(state().customerLists().size(), 2);
    EXPECT_EQ(state().customerLists()[0].id(), "k1");
    EXPECT_EQ(state().customerLists()[1].id(), "k4");
}

// The tax given as text makes the company unreadable, yet the order type labels of the same record
// are still used. Empty, null and absent labels are left out, and an id is the label's own number,
// not its place in the list: ShopeeFood keeps 5 although it is the second named type.
TEST_F(PosLoads, AnUnreadableCompanyKeepsTheStoredOneAndItsNamedOrderTypesAreOffered)
{
    // The stored id differs from the one in the reply, so the check below can tell which company
    // is held.
    state().setCompany(CompanyStruct({ .id = "c0", .tax = 11 }));
    serve({ { "data",
        Json::array({ { { "id", "c1" }, { "tax", "sebelas" }, { "order_type_label1", "Dine In" },
            { "order_type_label2", "" }, { "order_type_label3", nullptr },
            { "order_type_label5", "ShopeeFood" } } }) } });
    const LoadOutcome outcome = run(model.loadCompanyAndOrderTypes(&page));
    EXPECT_EQ(outcome, (LoadOutcome { LoadedData::Company, 1 }));
    EXPECT_EQ(state().company().id(), "c0");
    EXPECT_EQ(state().orderTypeLists(),
        (QList { OrderTypeStruct({ .label = "-", .id = 0 }),
            OrderTypeStruct({ .label = "Dine In", .id = 1 }),
            OrderTypeStruct({ .label = "ShopeeFood", .id = 5 }) }));
}

TEST_F(PosLoads, AReadableCompanyWithoutOrderTypesOffersOnlyTheDash)
{
    serve({ { "data", Json::array({ { { "id", "c1" }, { "tax", 11 } } }) } });
    const LoadOutcome outcome = run(model.loadCompanyAndOrderTypes(&page));
    EXPECT_EQ(outcome.unreadableRecords, 0);
    EXPECT_EQ(state().company().id(), "c1");
    EXPECT_EQ(state().orderTypeLists(), (QList { OrderTypeStruct({ .label = "-", .id = 0 }) }));
}

// Item B fails on a price nested in its product, and that drops the whole item, not just the
// price. The reply itself remains in itemsResponse with its status.
TEST_F(PosLoads, TheCatalogueKeepsTheReadableItems)
{
    serve({ { "data",
        Json::array({ { { "sku", "A" } }, { { "sku", "B" }, { "product", { { "price", "x" } } } },
            { { "sku", "C" } } }) } });
    const LoadOutcome outcome = run(model.loadCatalogue(&page));
    EXPECT_EQ(outcome, (LoadOutcome { LoadedData::Catalogue, 1 }));
    ASSERT_EQ(state().itemLists().size(), 2);
    EXPECT_TRUE(state().findItemBySku("C").has_value());
    EXPECT_EQ(model.itemsResponse->statusCode, 200);
}

TEST_F(PosLoads, AFailedOrDatalessCatalogueReplyKeepsTheLastGoodCatalogue)
{
    const QList<ItemsStruct> good { ItemsStruct({ .sku = "A" }) };
    // Both replies lack the data member, one with an error status and one with 200, so the status
    // alone must not decide whether the catalogue is replaced.
    for (const auto &[status, body] : { std::pair(500, Json { { "errors", Json::array() } }),
             std::pair(200, Json { { "errors", Json::array() } }) }) {
        // Stored again on each pass, so the second case does not depend on what the first one left
        // behind.
        state().setItemLists(good);
        serve(body, status);
        const CatalogueLoad load
            = run(loadCatalogue(state(), currentAuthenticationToken().value_or(QString())));
        EXPECT_FALSE(load.stored) << status;
        // No record was read, so none counts as unreadable; stored is what tells this reply from a
        // good one.
        EXPECT_EQ(load.outcome.unreadableRecords, 0);
        EXPECT_EQ(state().itemLists().toList(), good) << status;
    }
}

TEST_F(PosLoads, TheScreenSaysInOneLineWhatCouldNotBeRead)
{
    // One reply for every request: no record in it can be read as anything.
    serve({ { "data", Json::array({ { { "id", "x" }, { "sku", 5 }, { "name", 7 } } }) } });
    state().setOutletActive(QStringLiteral("o1"));
    state().setItemLists({ ItemsStruct({ .sku = "A" }) });
    FFTheme::setThemeMode(ThemeMode::Light);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *pos = new PosWidget(&window);
    layout->addWidget(pos);
    window.resize(1280, 800);
    window.show();
    QLabel *message = nullptr;
    // No load is started by hand: showing the screen is enough, and the test waits for the message
    // to appear. The predicate also keeps the label it finds for the check below.
    ASSERT_TRUE(
        spinUntil([&] { return (message = window.findChild<QLabel *>("snackBar")) != nullptr; }));
    // Three failed loads are joined into one sentence, not shown as three messages.
    EXPECT_EQ(message->text(), "Data pelanggan, perusahaan dan katalog tidak terbaca");
    // Nothing readable is a broken reply: the last good lists stay.
    ASSERT_EQ(state().itemLists().size(), 1);
    EXPECT_EQ(state().itemLists()[0].sku(), "A");
    ASSERT_EQ(state().customerLists().size(), 1);
    EXPECT_EQ(state().customerLists()[0].name(), "Walk-in");
}

TEST_F(PosLoads, AScreenClosedByTheSignOutOfAFailedUserCheckLoadsNothingMore)
{
    authManager().signIn(QStringLiteral("expired"));
    // The sign-in has to settle before the 401 reply is set up and counting starts, so that only
    // what onOpen() causes is measured.
    run(zentilDesktopAuthUserSubject().settled());
    state().setOutletActive(QString());
    state().setCustomerLists({ CustomersStruct({ .name = QStringLiteral("Budi") }) });
    serve({ { "errors", Json::array({ { { "message", "Invalid user credentials." } } }) } }, 401);
    int notifications = 0;
    // Serves as the connection's context: when it is destroyed the connection to the process-wide
    // state ends. Being declared after the counter it goes first, so the lambda cannot write to a
    // dead variable.
    QObject counting;
    QObject::connect(&state(), &FFAppState::changed, &counting, [&] { ++notifications; });
    // The screen goes the way the router takes it away once the sign-out is out.
    auto *screen = new QWidget;
    QObject listener;
    // Clearing the pointer keeps a second signed-out notice from deleting the screen twice, and
    // lets the test see that it went.
    zentilDesktopAuthUserSubject().listen(&listener, [&screen](const ZentilDesktopAuthUser &user) {
        if (!user.loggedIn && screen) {
            delete screen;
            screen = nullptr;
        }
    });
    // The widget passed in is deleted while this call is still running, so the loads after the
    // user check must not touch it.
    const QList<LoadOutcome> outcomes = run(model.onOpen(screen));
    EXPECT_EQ(screen, nullptr);
    EXPECT_TRUE(outcomes.isEmpty());
    EXPECT_EQ(notifications, 0);
    // Only the user check reached the server; no further load was sent after it failed.
    EXPECT_EQ(server.requests.size(), 1);
    ASSERT_EQ(state().customerLists().size(), 1);
    EXPECT_EQ(state().customerLists()[0].name(), "Budi");
}

} // namespace
