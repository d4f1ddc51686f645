#pragma once

// The whole application in a test: a data folder of its own, the local back
// office, and the window with its router. Include only in
// *_backoffice_test.cpp files.
#include "app/my_app.h"
#include "auth/custom_auth/auth_util.h"
#include "ff/widgets/nav.h"
#include "support/backoffice_info.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace test_support {

class AppFixture : public ::testing::Test {
protected:
    static inline Json info;

    static void SetUpTestSuite()
    {
        static QTemporaryDir dataDir;
        qputenv("ZENTIL_DATA_DIR", dataDir.path().toUtf8());
        info = backOfficeInfo();
        useBackOffice(info);
        FFTheme::setThemeMode(ThemeMode::Light);
        initializeApplication();
    }

    void SetUp() override
    {
        ASSERT_FALSE(info.is_null()) << "the back office fixture did not start";
    }

    // Stores the sign-in as a previous run would have left it.
    static void storeSignIn(std::optional<QString> token, std::optional<QDateTime> expiry = {})
    {
        authManager().signOut();
        authManager().authenticationToken = token;
        authManager().tokenExpiration = expiry;
        authManager().persistAuthData();
        run(authManager().store()->flush());
    }

    // The demo cashier's token, from the login flow.
    static QString demoToken() { return infoText(info, "cashier_token"); }

    // The first outlet of the demo business.
    static QString demoOutlet()
    {
        return info.contains("outlet_ids") ? jsonText(&info["outlet_ids"][0]) : QString();
    }

    void startApp()
    {
        run(authManager().initialize());
        app = std::make_unique<MyApp>(notifier);
        app->resize(1280, 800);
        app->show();
        // Keys go where the focus is only in the active window.
        app->activateWindow();
        spinUntil([&] { return app->isActiveWindow(); }, 1000);
    }

    QWidget *page() const { return app->router().currentPage(); }

    QString shownPage() const
    {
        QWidget *current = page();
        return current ? current->objectName() : QString();
    }

    // Waits for a page, noting every page shown on the way.
    bool waitForPage(const QString &name, QStringList *seen = nullptr)
    {
        return spinUntil(
            [&] {
                if (seen && (seen->isEmpty() || seen->last() != shownPage()))
                    seen->append(shownPage());
                return shownPage() == name;
            },
            10000);
    }

    AppStateNotifier notifier;
    std::unique_ptr<MyApp> app;
};

} // namespace test_support
