#include "app_state.h"
#include "auth/custom_auth/auth_util.h"
#include "store/encrypted_store.h"
#include "support/event_loop.h"

#include <QFile>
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

} // namespace
