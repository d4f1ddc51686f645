// The router: redirects around sign-in, the loading indicator, page reuse,
// push and pop, and the navigation helpers the screens use.
#include "ff/widgets/nav.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <gtest/gtest.h>

namespace {

// The type serves as page type, label text and object name, which lets a test tell from the widget
// which page was built. The builder keeps just the pointer, so `type` must be a string literal or
// live as long.
FFPage labelPage(const char *type)
{
    return FFPage { type, [type] {
                       auto *label = new QLabel(QString::fromLatin1(type));
                       label->setObjectName(QString::fromLatin1(type));
                       return label;
                   } };
}

// A builder that gives the same page whatever the parameters are.
std::function<FFPage(const FFParameters &)> fixed(const char *type)
{
    return [type](const FFParameters &) { return labelPage(type); };
}

// The application's route table shape, with labels in place of the screens.
QList<FFRoute> routes(AppStateNotifier &notifier)
{
    // Reads the sign-in state each time it is called, so the page at "/" can change without a
    // change of location. It holds the notifier by reference, which must therefore outlive the
    // routes.
    auto initial = [&notifier](const FFParameters &) {
        return labelPage(notifier.loggedIn() ? "pos" : "login");
    };
    // The flag marks a route that requires sign-in. Just "/pos" has it, so a signed-out visit
    // there is the one that leads to "/login".
    return {
        { "_initialize", "/", false, initial },
        { "Login", "/login", false, fixed("login") },
        { "POS", "/pos", true, fixed("pos") },
        { "Transactions", "/transactions", false, fixed("transactions") },
    };
}

// Neither user has a uid, so updating with the same one again still notifies; several tests use
// this to force a refresh.
const ZentilDesktopAuthUser signedIn { .loggedIn = true };
const ZentilDesktopAuthUser signedOut { .loggedIn = false };

class RouterTest : public ::testing::Test {
protected:
    QString shown() const
    {
        QWidget *page = router.currentPage();
        return page ? page->objectName() : QString();
    }
    // Settles the splash with the given user, as start-up does.
    void start(const ZentilDesktopAuthUser &user)
    {
        // The user is set before the splash ends, so the first real page is already chosen for the
        // right sign-in state.
        notifier.update(user);
        notifier.stopShowingSplashImage();
    }

    // Must stay before `router`, whose initializer uses it and which keeps working with it until
    // it is destroyed.
    AppStateNotifier notifier;
    FFRouter router { notifier, routes(notifier) };
};

TEST_F(RouterTest, EveryRouteShowsOnlyTheIndicatorUntilTheSplashEnds)
{
    EXPECT_EQ(shown(), "loading");
    notifier.update(signedIn);
    EXPECT_EQ(shown(), "loading") << "the splash still runs";
    // The location is accepted during the splash although its page is not shown; it appears as
    // soon as the splash ends.
    router.go("/transactions");
    EXPECT_EQ(shown(), "loading");
    EXPECT_NE(router.currentPage()->findChild<QWidget *>("loadingIndicator"), nullptr);
    notifier.stopShowingSplashImage();
    EXPECT_EQ(shown(), "transactions");
}

TEST_F(RouterTest, NoUserYetCountsAsLoadingEvenAfterTheSplash)
{
    notifier.stopShowingSplashImage();
    EXPECT_EQ(shown(), "loading");
    notifier.update(signedOut);
    EXPECT_EQ(shown(), "login");
}

TEST_F(RouterTest, InitialRouteFollowsTheSignIn)
{
    start(signedIn);
    EXPECT_EQ(router.location(), "/");
    EXPECT_EQ(shown(), "pos");
}

// The blocked visit is remembered as "/pos" while "/login" is shown. Signing in goes there without
// a call from the screen, and the remembered location is then used up.
TEST_F(RouterTest, SignedOutVisitToPosGoesToLoginAndComesBackAfterSignIn)
{
    start(signedOut);
    router.go("/pos");
    EXPECT_EQ(router.location(), "/login");
    EXPECT_EQ(notifier.getRedirectLocation(), "/pos");

    prepareAuthEvent(router.currentPage());
    EXPECT_TRUE(notifier.notifyOnAuthChange) << "a remembered location keeps refreshes on";
    notifier.update(signedIn);
    EXPECT_EQ(router.location(), "/pos");
    EXPECT_EQ(shown(), "pos");
    EXPECT_FALSE(notifier.getRedirectLocation().has_value());
}

TEST_F(RouterTest, RememberedLocationKeepsItsQueryAndTheFirstOneWins)
{
    start(signedOut);
    router.go("/pos?from=menu");
    // A second blocked visit does not overwrite the first, or the query would be lost.
    router.go("/pos");
    EXPECT_EQ(notifier.getRedirectLocation(), "/pos?from=menu");
}

// With nothing remembered, prepareAuthEvent switches off the refresh for the next update, so that
// the screen itself can choose where to go. The order matters: prepare, update, then goNamedAuth.
TEST_F(RouterTest, SignInWithoutRememberedLocationGoesByTheScreen)
{
    start(signedOut);
    QPointer<QWidget> login = router.currentPage();
    prepareAuthEvent(login);
    EXPECT_FALSE(notifier.notifyOnAuthChange);
    notifier.update(signedIn);
    EXPECT_TRUE(notifier.notifyOnAuthChange) << "one suppression lasts one update";
    EXPECT_EQ(shown(), "login") << "the suppressed change did not refresh";
    goNamedAuth(login, "POS");
    EXPECT_EQ(router.location(), "/pos");
    EXPECT_EQ(shown(), "pos");
}

// Three calls in turn: a null screen is ignored, a remembered location takes precedence, and once
// that is cleared the same call goes through.
TEST_F(RouterTest, GoNamedAuthDoesNothingForAVanishedScreenOrARememberedLocation)
{
    start(signedOut);
    goNamedAuth(QPointer<QWidget>(), "Transactions");
    EXPECT_EQ(router.location(), "/");
    notifier.redirectLocation = "/pos";
    goNamedAuth(router.currentPage(), "Transactions");
    EXPECT_EQ(router.location(), "/");
    clearRedirectLocation(router.currentPage());
    EXPECT_FALSE(notifier.redirectLocation.has_value());
    goNamedAuth(router.currentPage(), "Transactions");
    EXPECT_EQ(router.location(), "/transactions");
}

TEST_F(RouterTest, SignedOutMayOpenTheOtherRoutes)
{
    start(signedOut);
    router.go("/transactions");
    EXPECT_EQ(shown(), "transactions");
}

TEST_F(RouterTest, UnknownLocationShowsThePageOfTheRoot)
{
    start(signedOut);
    router.go("/no/such/place");
    EXPECT_EQ(shown(), "login");
    // The unknown location falls back to the builder of "/", so it follows the sign-in as well and
    // changes from login to pos.
    notifier.update(signedIn);
    EXPECT_EQ(shown(), "pos");
}

TEST_F(RouterTest, RefreshKeepsAPageOfTheSameTypeAndReplacesAnother)
{
    start(signedIn);
    QPointer<QWidget> pos = router.currentPage();
    notifier.update(signedIn);
    EXPECT_EQ(router.currentPage(), pos.data()) << "same type: the screen keeps its state";
    notifier.update(signedOut);
    EXPECT_EQ(shown(), "login");
    // The replaced page is deleted later, by a posted event. No event loop runs here, so the event
    // is sent by hand before the QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pos.isNull()) << "the replaced screen is released";
}

TEST_F(RouterTest, PushKeepsThePageUnderneathAndPopReturnsToIt)
{
    start(signedIn);
    router.go("/pos");
    QPointer<QWidget> pos = router.currentPage();
    router.pushNamed("Transactions");
    EXPECT_EQ(router.location(), "/transactions");
    EXPECT_TRUE(router.canPop());
    router.pop();
    EXPECT_EQ(router.location(), "/pos");
    EXPECT_EQ(router.currentPage(), pos.data());
    // With a single page left, pop does nothing, so the router is never without a page.
    router.pop();
    EXPECT_EQ(router.location(), "/pos") << "the last page stays";
}

TEST_F(RouterTest, SignOutFromAPushedPageReturnsToLogin)
{
    start(signedIn);
    router.go("/pos");
    router.pushNamed("Transactions");
    notifier.update(signedOut);
    EXPECT_EQ(router.location(), "/transactions") << "no sign-in is required there";
    router.pop();
    // The pop uncovers "/pos", which requires sign-in. The repeated update makes the router check
    // again, and it then leaves for "/login".
    notifier.update(signedOut);
    EXPECT_EQ(router.location(), "/login");
}

TEST_F(RouterTest, PagesFindTheirRouter)
{
    start(signedOut);
    EXPECT_EQ(FFRouter::of(router.currentPage()), &router);
    // A widget without a parent belongs to no router and gives null, so callers have to expect
    // that.
    QLabel stray;
    EXPECT_EQ(FFRouter::of(&stray), nullptr);
}

TEST(AppStateNotifierTest, EveryUpdateWithoutUidNotifiesAndTheFirstUserIsKept)
{
    AppStateNotifier notifier;
    int notified = 0;
    QObject::connect(&notifier, &AppStateNotifier::changed, [&] { ++notified; });
    notifier.update(signedOut);
    notifier.update(signedIn);
    notifier.update(signedIn);
    EXPECT_EQ(notified, 3);
    EXPECT_FALSE(notifier.initialUser->loggedIn);
    EXPECT_TRUE(notifier.user->loggedIn);

    // With a uid, the notifier compares it with the previous one: the first update raises the
    // count from 3 to 4, the second leaves it there.
    const ZentilDesktopAuthUser a { .loggedIn = true, .uid = QStringLiteral("a") };
    notifier.update(a);
    notifier.update(a);
    EXPECT_EQ(notified, 4) << "the same uid is no change";
}

TEST(AppStateNotifierTest, RedirectLocationIsSetOnlyWhenUnset)
{
    AppStateNotifier notifier;
    // The call returns the location now in force, which is the earlier one if it was already set:
    // "/x" gives "/pos".
    EXPECT_EQ(notifier.setRedirectLocationIfUnset("/pos"), "/pos");
    EXPECT_EQ(notifier.setRedirectLocationIfUnset("/x"), "/pos");
    EXPECT_FALSE(notifier.shouldRedirect()) << "not signed in";
    notifier.update(signedIn);
    EXPECT_TRUE(notifier.shouldRedirect());
}

} // namespace
