#include "app/my_app.h"
#include "app_state.h"
#include "auth/custom_auth/auth_util.h"
#include "store/encrypted_store.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace test_support;

namespace {

// The start-up path of the program: the sign-in and the state store restore
// from one store in the user's data folder (here a temporary one).
TEST(Startup, SignInAndStateShareTheUsersStore)
{
    QTemporaryDir dir;
    qputenv("ZENTIL_DATA_DIR", dir.path().toUtf8());

    run(authManager().initialize());
    run(FFAppState::instance().initializePersistedState());
    auto store = FFAppState::instance().secureStorage;
    ASSERT_TRUE(store);
    EXPECT_EQ(authManager().store(), store);
    EXPECT_TRUE(QFile::exists(dir.filePath("state.sqlite3")));

    authManager().signIn("tok");
    FFAppState::instance().setOutletActive("o1");
    run(store->flush());
    EXPECT_EQ(currentAuthenticationToken(), "tok");
    EXPECT_EQ(run(store->read("_auth_authentication_token_")), "tok");
    EXPECT_EQ(run(store->read("ff_outletActive")), "o1");
}

TEST(Startup, WritesQueuedAtTheEndReachTheFile)
{
    QTemporaryDir dir;
    EncryptedStore::Options options;
    options.dataDir = dir.path();
    auto store = run(EncryptedStore::open(options));
    ASSERT_TRUE(store);
    for (int i = 0; i < 200; ++i)
        store->write("ff_printerSetName", QString::number(i));
    store->waitForWrites();
    auto second = run(EncryptedStore::open(options)); // another connection sees the file
    ASSERT_TRUE(second);
    EXPECT_EQ(run(second->read("ff_printerSetName")), "199");
}

struct Screen {
    const char *name;
    QRect available;
    QRect expected;
};

void PrintTo(const Screen &screen, std::ostream *out)
{
    *out << screen.name;
}

class WindowOnScreen : public ::testing::TestWithParam<Screen> { };

// A till screen of 1366x768 (with a task bar) cannot hold 1280x800: the
// window takes the whole available area instead of hanging off the bottom.
TEST_P(WindowOnScreen, OpensInsideTheAvailableArea)
{
    const QRect placed = windowPlacement(GetParam().available, MyApp::kPreferredWindowSize);
    EXPECT_EQ(placed, GetParam().expected);
    EXPECT_TRUE(GetParam().available.contains(placed));
}

INSTANTIATE_TEST_SUITE_P(Startup, WindowOnScreen,
    ::testing::Values(Screen { "Laptop1366x768", QRect(0, 0, 1366, 768), QRect(0, 0, 1366, 768) },
        Screen { "WithTaskBar", QRect(0, 0, 1366, 728), QRect(0, 0, 1366, 728) },
        Screen { "FullHd", QRect(0, 0, 1920, 1080), QRect(320, 140, 1280, 800) },
        Screen { "SecondScreen", QRect(1920, 0, 1280, 800), QRect(1920, 0, 1280, 800) },
        Screen { "NarrowButTall", QRect(0, 0, 1024, 1280), QRect(0, 0, 1024, 1280) }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
