// The application from start-up to the POS route: the splash, the stored
// sign-in, the login screen against the local back office, and the redirect
// that brings a signed-out visitor back after signing in.
#include "app_state.h"
#include "auth/custom_auth/auth_util.h"
#include "auth/custom_auth/custom_auth_user_provider.h"
#include "backend/api_requests/sign_in_rejections.h"
#include "ff/widgets/ff_widgets.h"
#include "pages/login/login_widget.h"
#include "support/app_fixture.h"
#include "support/store_fixture.h"
#include "support/test_support.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QTest>
#include <gtest/gtest.h>

using namespace test_support;

namespace {

class AppShell : public AppFixture {
protected:
    // Null unless the login page is the current one, and the helpers below use it unchecked, so a
    // test must wait for loginPage first.
    LoginWidget *login() const { return qobject_cast<LoginWidget *>(app->router().currentPage()); }
    QLineEdit *field(const char *name) const { return login()->findChild<QLineEdit *>(name); }

    // Business and user id are those the local back office knows, so only the PIN decides whether
    // a login is accepted.
    void fillLogin(const QString &pin)
    {
        field("businessIdField")->setText(infoText(info, "business_id"));
        field("userIdField")->setText(infoText(info, "user_id"));
        field("pinField")->setText(pin);
    }
    FFButtonWidget *signInButton() const
    {
        return login()->findChild<FFButtonWidget *>("signInButton");
    }
};

TEST_F(AppShell, WindowIsTitledAndShowsOnlyTheIndicatorFirst)
{
    // The stored sign-in must be in place before startApp(), as start-up decides by it which page
    // follows the splash.
    storeSignIn(std::nullopt);
    startApp();
    EXPECT_EQ(app->windowTitle(), "Zentil Desktop");
    EXPECT_EQ(shownPage(), "loading");
    auto *indicator = app->router().currentPage()->findChild<QWidget *>("loadingIndicator");
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->size(), QSize(50, 50));
}

TEST_F(AppShell, StoredTokenOpensThePosScreenWithoutTheLogin)
{
    storeSignIn(demoToken());
    FFAppState::instance().setOutletActive(demoOutlet());
    startApp();
    // Collects the pages on the way, so that a login page shown only for a moment also fails the
    // test.
    QStringList seen;
    ASSERT_TRUE(waitForPage("posPage", &seen));
    EXPECT_EQ(seen.first(), "loading");
    EXPECT_FALSE(seen.contains("loginPage")) << seen.join(", ").toStdString();
}

// A token the back office no longer takes: the loads of the POS screen are
// refused, and the cashier is told once per sign-in.
TEST_F(AppShell, ARevokedSignInIsToldOnceUntilTheNextSignIn)
{
    storeSignIn(QStringLiteral("revoked-token"));
    FFAppState::instance().setOutletActive(demoOutlet());
    startApp();
    ASSERT_TRUE(waitForPage("posPage"));
    // Compares the text as well, so another snack bar does not count.
    const auto told = [this] {
        QLabel *bar = app->findChild<QLabel *>("snackBar");
        return bar && bar->text() == "Sesi login berakhir. Silakan keluar lalu masuk lagi.";
    };
    ASSERT_TRUE(spinUntil(told, 10000));
    // With the old bar gone, told() can only become true again through a new one.
    delete app->findChild<QLabel *>("snackBar");
    // Sends the signal a refused call would send, without waiting for a real one.
    Q_EMIT SignInRejections::instance().rejected(QStringLiteral("GetCustomersCall"));
    drainEvents();
    EXPECT_FALSE(told()) << "told once";

    authManager().signIn(demoToken());
    // Waits until the new sign-in has come through the user stream; a rejection sent earlier could
    // still be counted with the old one.
    run(zentilDesktopAuthUserSubject().settled());
    Q_EMIT SignInRejections::instance().rejected(QStringLiteral("GetCustomersCall"));
    EXPECT_TRUE(spinUntil(told)) << "a new sign-in is told again";
}

struct SignedOutStart {
    // Becomes part of the test name, where gtest takes only letters, digits and underscores.
    const char *name;
    std::optional<QString> token;
    std::optional<QDateTime> expiry;
};

class AppShellSignedOut : public AppShell, public ::testing::WithParamInterface<SignedOutStart> { };

TEST_P(AppShellSignedOut, ShowsTheLoginAfterTheSplash)
{
    storeSignIn(GetParam().token, GetParam().expiry);
    startApp();
    EXPECT_EQ(shownPage(), "loading");
    ASSERT_TRUE(waitForPage("loginPage"));
    // The login page is shown at the root itself, whereas a signed-out visit to /pos is sent to
    // /login, as the last test shows.
    EXPECT_EQ(app->router().location(), "/");
}

// The expiry is worked out before the tests run and is already a minute old then, so it stays in
// the past.
INSTANTIATE_TEST_SUITE_P(Starts, AppShellSignedOut,
    ::testing::Values(SignedOutStart { "NoToken", std::nullopt, std::nullopt },
        SignedOutStart { "ExpiredToken", QStringLiteral("old-token"),
            QDateTime::currentDateTime().addSecs(-60) }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(AppShell, LoginScreenShowsItsTexts)
{
    storeSignIn(std::nullopt);
    startApp();
    ASSERT_TRUE(waitForPage("loginPage"));
    auto text = [&](const char *name) { return login()->findChild<QLabel *>(name)->text(); };
    EXPECT_EQ(text("loginTitle"), "Login");
    EXPECT_EQ(text("loginIntro"),
        "Silahkan gunakan akses Zentil Anda \nuntuk mengakses aplikasi Roruz Arazidi");
    EXPECT_EQ(text("businessIdFieldLabel"), "Business ID");
    EXPECT_EQ(text("userIdFieldLabel"), "ID Pengguna");
    EXPECT_EQ(text("pinFieldLabel"), "PIN");
    EXPECT_EQ(text("signUpPrompt"), "Don't have an account? ");
    EXPECT_EQ(text("signUpLink"), " Sign Up here");
    EXPECT_EQ(signInButton()->text(), "Sign In");
    // Focus comes with later events, so it is waited for.
    EXPECT_TRUE(spinUntil([&] { return field("businessIdField")->hasFocus(); }));
}

TEST_F(AppShell, EyeIconShowsAndHidesThePin)
{
    storeSignIn(std::nullopt);
    startApp();
    ASSERT_TRUE(waitForPage("loginPage"));
    QLineEdit *pin = field("pinField");
    auto *eye = login()->findChild<QAction *>("pinVisibilityToggle");
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(pin->echoMode(), QLineEdit::Password);
    eye->trigger();
    EXPECT_EQ(pin->echoMode(), QLineEdit::Normal);
    // The model flag and the echo mode have to change together.
    EXPECT_TRUE(login()->model().passwordVisibility);
    eye->trigger();
    EXPECT_EQ(pin->echoMode(), QLineEdit::Password);
}

TEST_F(AppShell, AcceptedLoginSignsInAndLandsOnPos)
{
    storeSignIn(std::nullopt);
    startApp();
    ASSERT_TRUE(waitForPage("loginPage"));
    fillLogin(infoText(info, "pin"));
    test_support::click(signInButton());
    ASSERT_TRUE(waitForPage("posPage"));
    EXPECT_EQ(app->router().location(), "/pos");
    EXPECT_EQ(currentAuthenticationToken(), infoText(info, "cashier_token"));
    EXPECT_TRUE(notifier.loggedIn());
}

TEST_F(AppShell, RefusedLoginShowsTheDialogAndKeepsTheTexts)
{
    storeSignIn(std::nullopt);
    startApp();
    ASSERT_TRUE(waitForPage("loginPage"));
    fillLogin(QStringLiteral("000000x"));
    // Return in the PIN field takes a path of its own: its result ends up in enterLoginResult,
    // while buttonLoginResult stays empty, as checked below.
    test_support::pressKey(field("pinField"), Qt::Key_Return);

    QWidget *dialog = nullptr;
    ASSERT_TRUE(spinUntil(
        [&] {
            // Looked up anew on each turn, since the dialog appears only after the refusal has
            // come back over the network.
            dialog = app->findChild<QWidget *>("alertDialog");
            return dialog && dialog->isVisible();
        },
        10000));
    EXPECT_EQ(dialog->findChild<QLabel *>("alertTitle")->text(), "Gagal mengautentikasi");
    EXPECT_EQ(dialog->findChild<QLabel *>("alertContent")->text(),
        "Silahkan periksa kembali email dan password Anda");
    auto *close = dialog->findChild<QAbstractButton *>("alertButton0");
    EXPECT_EQ(close->text(), "Tutup");
    // Turns null when the dialog is deleted, so the wait below proves that closing destroys it and
    // does not just hide it.
    QPointer<QWidget> open(dialog);
    test_support::click(close);
    EXPECT_TRUE(spinUntil([&] { return open.isNull(); }));

    EXPECT_EQ(shownPage(), "loginPage");
    EXPECT_EQ(field("businessIdField")->text(), infoText(info, "business_id"));
    EXPECT_EQ(field("pinField")->text(), "000000x");
    ASSERT_TRUE(login()->model().enterLoginResult.has_value());
    EXPECT_FALSE(login()->model().buttonLoginResult.has_value());
    EXPECT_FALSE(currentAuthenticationToken().has_value());
}

TEST_F(AppShell, DoubleClickOnSignInSendsOneLogin)
{
    storeSignIn(std::nullopt);
    startApp();
    ASSERT_TRUE(waitForPage("loginPage"));
    fillLogin(infoText(info, "pin"));
    // The count relies on the client's debug lines, so the category has to be on before the
    // clicks. The rules are process-wide and are cleared again after the page has come.
    QLoggingCategory::setFilterRules(QStringLiteral("zentil.api.debug=true"));
    LogCapture log;
    test_support::click(signInButton());
    // Clicked without waiting for the first login to finish; a second request would log its name
    // again and make the count 2.
    test_support::click(signInButton());
    ASSERT_TRUE(waitForPage("posPage"));
    QLoggingCategory::setFilterRules(QString());
    EXPECT_EQ(log.count("Auth Login"), 1);
}

TEST_F(AppShell, SignedOutVisitToPosComesBackAfterSignIn)
{
    storeSignIn(std::nullopt);
    startApp();
    ASSERT_TRUE(waitForPage("loginPage"));
    // A visit while signed out is redirected at once, and the wanted path is kept until the
    // sign-in.
    app->router().go("/pos");
    EXPECT_EQ(app->router().location(), "/login");
    ASSERT_TRUE(waitForPage("loginPage"));
    fillLogin(infoText(info, "pin"));
    test_support::click(signInButton());
    ASSERT_TRUE(waitForPage("posPage"));
    EXPECT_EQ(app->router().location(), "/pos");
    // Used up by the redirect, so a later sign-in is not sent to /pos by an old visit.
    EXPECT_FALSE(notifier.getRedirectLocation().has_value());
}

} // namespace
