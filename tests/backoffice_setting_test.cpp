// The back-office settings page: where a till without a back office opens,
// what it refuses at once, what it writes, and that it is reached only
// before anyone signs in.
#include "app/my_app.h"
#include "app_state.h"
#include "auth/custom_auth/auth_util.h"
#include "backend/api_requests/api_manager.h"
#include "backend/api_requests/backoffice_settings.h"
#include "ff/widgets/ff_widgets.h"
#include "ff/widgets/nav.h"
#include "support/test_support.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace test_support;

namespace {

const QString kLogin = QStringLiteral("c04a30d6-4dbd-43ba-8efa-391e86cbceb4");
const QString kStock = QStringLiteral("7377c06b-c1c3-49ea-bf21-a11c3e397083");

class BackOfficeSettingPage : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static QTemporaryDir dataDir;
        qputenv("ZENTIL_DATA_DIR", dataDir.path().toUtf8());
        FFTheme::setThemeMode(ThemeMode::Light);
        initializeApplication();
    }

    void SetUp() override
    {
        settingsPath = config.filePath("zentil_desktop.ini");
        qputenv("ZENTIL_SETTINGS", settingsPath.toUtf8());
        backOfficeSettings() = {};
    }
    void TearDown() override
    {
        app.reset();
        qunsetenv("ZENTIL_SETTINGS");
        backOfficeSettings() = {};
    }

    void writeSettings(const QString &address)
    {
        QSettings file(settingsPath, QSettings::IniFormat);
        file.setValue("backoffice/base_url", address);
        file.setValue("backoffice/login_flow_id", kLogin);
        file.setValue("backoffice/stock_flow_id", kStock);
        file.setValue("printing/default_printer", "Printer file");
        file.sync();
        backOfficeSettings() = BackOfficeSettings::load();
    }

    static void storeSignIn(std::optional<QString> token)
    {
        authManager().signOut();
        authManager().authenticationToken = token;
        authManager().persistAuthData();
        run(authManager().store()->flush());
    }

    // Starts as the program does: start-up (again, with what the test
    // stored), then the window.
    void startApp()
    {
        initializeApplication();
        app = std::make_unique<MyApp>(notifier);
        app->resize(1366, 768);
        app->show();
        app->activateWindow();
        spinUntil([&] { return app->isActiveWindow(); }, 1000);
    }

    QString shownPage() const
    {
        QWidget *page = app->router().currentPage();
        return page ? page->objectName() : QString();
    }
    bool waitForPage(const QString &name)
    {
        return spinUntil([&] { return shownPage() == name; }, 10000);
    }
    QLineEdit *field(const char *name) const
    {
        return app->router().currentPage()->findChild<QLineEdit *>(name);
    }
    QLabel *problem(const char *fieldName) const
    {
        return app->router().currentPage()->findChild<QLabel *>(
            QString::fromLatin1(fieldName) + "Problem");
    }
    FFButtonWidget *button(const char *name) const
    {
        return app->router().currentPage()->findChild<FFButtonWidget *>(name);
    }

    QTemporaryDir config;
    QString settingsPath;
    AppStateNotifier notifier;
    std::unique_ptr<MyApp> app;
};

// The sign-in kept from before goes too: it must not follow the till to
// whichever address is set next.
TEST_F(BackOfficeSettingPage, ATillWithoutABackOfficeOpensOnItsSettings)
{
    storeSignIn(QStringLiteral("token-of-another-back-office"));
    startApp();
    ASSERT_TRUE(waitForPage("backOfficeSettingPage"));
    EXPECT_FALSE(authManager().authenticationToken);
    EXPECT_FALSE(notifier.loggedIn());
    auto *where = app->router().currentPage()->findChild<QLabel *>("settingsFilePath");
    ASSERT_NE(where, nullptr);
    EXPECT_EQ(where->text(), "Disimpan di: " + settingsPath);
    EXPECT_EQ(field("addressField")->text(), "");
    EXPECT_EQ(field("timeLimitField")->text(), "30");
    // No way back to a login that cannot work.
    EXPECT_EQ(button("backToLoginButton"), nullptr);
    EXPECT_TRUE(spinUntil([&] { return field("addressField")->hasFocus(); }, 2000));
}

TEST_F(BackOfficeSettingPage, AWrongFieldIsToldAtOnceAndNothingIsSaved)
{
    storeSignIn(std::nullopt);
    startApp();
    ASSERT_TRUE(waitForPage("backOfficeSettingPage"));
    // Before anything is typed, nothing is wrong yet.
    EXPECT_TRUE(problem("addressField")->isHidden());
    typeText(field("addressField"), "ftp://bo.toko.id");
    EXPECT_FALSE(problem("addressField")->isHidden());
    EXPECT_EQ(problem("addressField")->text(), "Alamat harus diawali http:// atau https://.");
    EXPECT_TRUE(problem("loginFlowField")->isHidden());
    retypeText(field("addressField"), "http://127.0.0.1:8055");
    EXPECT_TRUE(problem("addressField")->isHidden());

    click(button("saveSettingsButton"));
    // The press shows every reason, and writes nothing.
    EXPECT_EQ(problem("loginFlowField")->text(), "ID flow login wajib diisi.");
    EXPECT_FALSE(problem("stockFlowField")->isHidden());
    EXPECT_TRUE(problem("timeLimitField")->isHidden());
    EXPECT_FALSE(QFile::exists(settingsPath));
    EXPECT_EQ(shownPage(), "backOfficeSettingPage");

    typeText(field("loginFlowField"), kLogin);
    typeText(field("stockFlowField"), kLogin);
    EXPECT_EQ(
        problem("stockFlowField")->text(), "ID flow stok tidak boleh sama dengan ID flow login.");
    retypeText(field("timeLimitField"), "0");
    EXPECT_EQ(
        problem("timeLimitField")->text(), "Batas waktu harus bilangan bulat 1 sampai 300 detik.");
}

// The whole form by the keyboard: Enter goes on to the next field, and in the
// last one saves; the login follows with the back office in force.
TEST_F(BackOfficeSettingPage, SavedByTheKeyboardItGoesToTheLogin)
{
    storeSignIn(std::nullopt);
    startApp();
    ASSERT_TRUE(waitForPage("backOfficeSettingPage"));
    ASSERT_TRUE(spinUntil([&] { return field("addressField")->hasFocus(); }, 2000));
    for (const QString &text : { QStringLiteral("http://127.0.0.1:8055/"), kLogin, kStock,
             QStringLiteral("15"), QStringLiteral("/srv/struk") }) {
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(qobject_cast<QLineEdit *>(focused), nullptr);
        retypeText(focused, text);
        pressKeyOnFocus(Qt::Key_Return);
    }
    ASSERT_TRUE(waitForPage("loginPage"));
    const QSettings file(settingsPath, QSettings::IniFormat);
    EXPECT_EQ(file.value("backoffice/base_url").toString(), "http://127.0.0.1:8055");
    EXPECT_EQ(file.value("backoffice/login_flow_id").toString(), kLogin);
    EXPECT_EQ(file.value("backoffice/stock_flow_id").toString(), kStock);
    EXPECT_EQ(file.value("backoffice/request_time_limit_ms").toInt(), 15000);
    EXPECT_EQ(file.value("printing/receipt_folder").toString(), "/srv/struk");
    EXPECT_EQ(backOfficeSettings().baseUrl, "http://127.0.0.1:8055");
    EXPECT_EQ(backOfficeSettings().stockFlowId, kStock);
    EXPECT_EQ(ApiManager::instance().timeLimitMs(), 15000);
}

TEST_F(BackOfficeSettingPage, AnAddressThatDoesNotAnswerIsToldLineByLine)
{
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const QString address = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    storeSignIn(std::nullopt);
    startApp();
    ASSERT_TRUE(waitForPage("backOfficeSettingPage"));
    typeText(field("addressField"), address);
    typeText(field("loginFlowField"), kLogin);
    typeText(field("stockFlowField"), kStock);
    click(button("testConnectionButton"));
    QWidget *page = app->router().currentPage();
    ASSERT_TRUE(spinUntil([&] { return page->findChild<QWidget *>("checkLine2") != nullptr; }));
    const QStringList expected { "failed", "notTried", "notTried" };
    for (int i = 0; i < 3; ++i) {
        auto *line = page->findChild<QWidget *>(QStringLiteral("checkLine%1").arg(i));
        EXPECT_EQ(line->property("verdict").toString(), expected[i]) << i;
    }
    auto *first = page->findChild<QWidget *>("checkLine0")->findChild<QLabel *>("checkLine0Text");
    EXPECT_TRUE(first->text().startsWith("Alamat tidak menjawab")) << first->text().toStdString();
    // Trying saves nothing.
    EXPECT_FALSE(QFile::exists(settingsPath));
}

TEST_F(BackOfficeSettingPage, TheLoginLeadsHereAndBackButNotWhileSignedIn)
{
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    writeSettings(QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
    closed.close();
    storeSignIn(std::nullopt);
    startApp();
    ASSERT_TRUE(waitForPage("loginPage"));
    click(app->router().currentPage()->findChild<FFButtonWidget *>("backOfficeSettingButton"));
    ASSERT_TRUE(waitForPage("backOfficeSettingPage"));
    EXPECT_EQ(field("loginFlowField")->text(), kLogin);
    ASSERT_NE(button("backToLoginButton"), nullptr);
    pressKeyOnFocus(Qt::Key_Escape);
    ASSERT_TRUE(waitForPage("loginPage"));

    app.reset();
    storeSignIn(QStringLiteral("token"));
    // With an outlet kept, the POS screen does not check the user (whose
    // failed check against the closed address would sign out meanwhile).
    FFAppState::instance().setOutletActive(QStringLiteral("1"));
    startApp();
    ASSERT_TRUE(waitForPage("posPage"));
    app->router().goNamed(QStringLiteral("BackOfficeSetting"));
    drainEvents();
    ASSERT_TRUE(notifier.loggedIn());
    EXPECT_EQ(shownPage(), "posPage");
    FFAppState::instance().setOutletActive({});
}

} // namespace
