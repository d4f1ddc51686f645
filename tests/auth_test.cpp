/*
 * Drives CustomAuthManager through start, sign-in and sign-out and checks three things: the token
 * it holds, the keys it leaves in the store and the users its subject delivers. The manager
 * publishes to the subject, which hands values to listeners from the event loop and replays the
 * latest one to a listener that joins late. A test therefore has to wait before looking at
 * received, either for a number of values or for settled.
 */
#include "auth/custom_auth/custom_auth_manager.h"
#include "support/store_fixture.h"

using namespace test_support;

namespace {

class AuthTest : public StoreFixture {
protected:
    // Managers keep working with this subject after construction, so it is a fixture member and
    // outlives the ones made inside a test.
    ZentilDesktopAuthUserSubject subject;
    QObject listenerContext;
    QList<ZentilDesktopAuthUser> received;

    void listen()
    {
        subject.listen(&listenerContext, [this](const ZentilDesktopAuthUser &u) { received << u; });
    }
    bool waitForValues(int n)
    {
        return spinUntil([&] { return received.size() >= n; });
    }
    // Flushes before reading, because signIn and signOut return without waiting for their writes.
    std::map<QString, std::optional<QString>> storedKeys(EncryptedStore &store)
    {
        run(store.flush());
        QStringList keys;
        keys << "_auth_authentication_token_"
             << "_auth_refresh_token_"
             << "_auth_token_expiration_"
             << "_auth_uid_";
        return run(store.readMany(keys));
    }
};

TEST_F(AuthTest, FreshInstallStartsSignedOut)
{
    CustomAuthManager manager(subject);
    run(manager.initialize(openStore()));
    listen();
    ASSERT_TRUE(waitForValues(1));
    EXPECT_FALSE(received.first().loggedIn);
    EXPECT_FALSE(manager.authenticationToken.has_value());
}

TEST_F(AuthTest, SignInStoresOnlyTheTokenAndSignOutNothing)
{
    auto store = openStore();
    // A leftover from an earlier user. Signing in with just a token must remove it, or the new
    // token would sit beside the old user's id.
    store->write("_auth_uid_", "old-user");
    CustomAuthManager manager(subject);
    run(manager.initialize(store));
    const auto user = manager.signIn("tok-123");
    EXPECT_TRUE(user.loggedIn);
    auto keys = storedKeys(*store);
    EXPECT_EQ(keys["_auth_authentication_token_"], "tok-123");
    EXPECT_FALSE(keys["_auth_refresh_token_"].has_value());
    EXPECT_FALSE(keys["_auth_token_expiration_"].has_value());
    EXPECT_FALSE(keys["_auth_uid_"].has_value());

    manager.signOut();
    for (const auto &[key, value] : storedKeys(*store))
        EXPECT_FALSE(value.has_value()) << key.toStdString();
    EXPECT_FALSE(manager.authenticationToken.has_value());
}

TEST_F(AuthTest, StoredTokenSignsInAtStart)
{
    {
        auto store = openStore();
        store->write("_auth_authentication_token_", "tok");
        run(store->flush());
    }
    CustomAuthManager manager(subject);
    run(manager.initialize(openStore()));
    listen();
    ASSERT_TRUE(waitForValues(1));
    EXPECT_TRUE(received.last().loggedIn);
    EXPECT_EQ(manager.authenticationToken, "tok");
}

TEST_F(AuthTest, ExpiredStoredTokenStartsSignedOutButIsKept)
{
    {
        auto store = openStore();
        store->write("_auth_authentication_token_", "tok");
        // Milliseconds since the epoch, as text, one day in the past. Expiry affects just the
        // published loggedIn flag: the uid is still delivered, and the token stays in memory and
        // in the store.
        store->write("_auth_token_expiration_",
            QString::number(QDateTime::currentDateTime().addDays(-1).toMSecsSinceEpoch()));
        store->write("_auth_uid_", "u7");
        run(store->flush());
    }
    CustomAuthManager manager(subject);
    auto store = openStore();
    run(manager.initialize(store));
    listen();
    ASSERT_TRUE(waitForValues(1));
    EXPECT_FALSE(received.last().loggedIn);
    EXPECT_EQ(received.last().uid, "u7");
    EXPECT_EQ(manager.authenticationToken, "tok");
    EXPECT_EQ(storedKeys(*store)["_auth_authentication_token_"], "tok");
}

TEST_F(AuthTest, UnopenableStorePublishesNothing)
{
    CustomAuthManager manager(subject);
    run(manager.initialize(nullptr));
    // Without a store, initialize adds no value of its own, so the test publishes one and the
    // listener must receive exactly that.
    subject.add({ .loggedIn = true });
    listen();
    ASSERT_TRUE(waitForValues(1));
    EXPECT_EQ(received.size(), 1);
    manager.signIn("t"); // works in memory without a store
    EXPECT_EQ(manager.authenticationToken, "t");
}

TEST_F(AuthTest, ListenersGetEveryValueAfterTheStateChanged)
{
    CustomAuthManager manager(subject);
    run(manager.initialize(openStore()));
    listen();
    // Records what the manager holds at the moment of delivery. Both sign-ins finish before the
    // event loop turns, so the state is already at "second" when the values arrive.
    std::optional<QString> tokenSeen;
    subject.listen(&listenerContext, [&](const ZentilDesktopAuthUser &u) {
        if (u.loggedIn)
            tokenSeen = manager.authenticationToken;
    });
    manager.signIn("first");
    manager.signIn("second");
    ASSERT_TRUE(waitForValues(3));
    EXPECT_FALSE(received[0].loggedIn); // the replayed start value
    EXPECT_TRUE(received[1].loggedIn);
    EXPECT_TRUE(received[2].loggedIn);
    EXPECT_EQ(tokenSeen, "second");
}

TEST_F(AuthTest, SettledResolvesOnceTheListenersHaveTheLatestValue)
{
    CustomAuthManager manager(subject);
    listen();
    manager.signIn("tok");
    EXPECT_TRUE(received.isEmpty()) << "delivery waits for the event loop";
    run(subject.settled());
    ASSERT_FALSE(received.isEmpty());
    EXPECT_TRUE(received.last().loggedIn);
    run(subject.settled()); // nothing pending: resolves at once
    manager.signOut();
    run(subject.settled());
    EXPECT_FALSE(received.last().loggedIn);
}

TEST_F(AuthTest, SettledAfterValuesPublishedBackToBackResumesEachWaiterOnce)
{
    CustomAuthManager manager(subject);
    listen();
    // A sign-in and a sign-out in one go are delivered in one pass of the
    // event loop; every waiter resumes once and then is gone for good.
    int resumed = 0;
    for (int round = 0; round < 20; ++round) {
        manager.signIn("tok");
        manager.signOut();
        // The coroutine uses the lambda's captures, so the temporary lambda must outlive it; run
        // completes the task within the same full expression.
        run([&]() -> QCoro::Task<> {
            co_await subject.settled();
            ++resumed;
            // Publishing from a waiter that has just resumed must open a new wait, not resume this
            // one again.
            manager.signIn("next");
            co_await subject.settled();
            ++resumed;
        }());
        EXPECT_TRUE(received.last().loggedIn) << round;
    }
    // Two resumes in each of 20 rounds. A higher count would mean that a waiter was kept and
    // resumed again later.
    EXPECT_EQ(resumed, 40);
    // The replay, then three values a round.
    EXPECT_TRUE(spinUntil([&] { return received.size() == 1 + 20 * 3; }));
}

} // namespace
