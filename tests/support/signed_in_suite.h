#pragma once

// The application set up once for a test suite against the fixture's back
// office, with the demo cashier signed in. Include only in
// *_backoffice_test.cpp files, which are built with ZENTIL_BACKOFFICE_INFO.
#include "app/my_app.h"
#include "auth/custom_auth/auth_util.h"
#include "auth/custom_auth/custom_auth_manager.h"
#include "backend/api_requests/api_calls.h"
#include "ff/widgets/ff_theme.h"
#include "support/backoffice_info.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace test_support {

// Answers the back office's info; the sign-in is skipped when it refuses,
// which each test's SetUp then reports.
inline Json startSignedInSuite()
{
    static QTemporaryDir dataDir;
    qputenv("ZENTIL_DATA_DIR", dataDir.path().toUtf8());
    FFTheme::setThemeMode(ThemeMode::Light);
    initializeApplication();
    Json info = backOfficeInfo();
    useBackOffice(info);
    const auto login = run(DirectusDevGroup::authLoginCall.call(
        infoText(info, "business_id"), infoText(info, "user_id"), infoText(info, "pin")));
    if (const auto token = login.get("$.token"); login.get("$.status") == Json(true) && token)
        authManager().signIn(jsonText(&*token));
    return info;
}

// A suite against the fixture's back office with the demo cashier signed
// in. A test's own SetUp calls this one first and stops on its failure.
class SignedInBackOfficeTest : public ::testing::Test {
protected:
    static inline Json info;

    static void SetUpTestSuite() { info = startSignedInSuite(); }

    void SetUp() override
    {
        ASSERT_FALSE(info.is_null()) << "the back office fixture did not start";
        ASSERT_TRUE(currentAuthenticationToken()) << "the demo cashier could not sign in";
        useBackOffice(info);
    }
};

// The back office's admin signed in, for what a test must see or change
// beyond the cashier's rights; empty text when the sign-in fails.
inline QString signInAdmin(const Json &info)
{
    const Json credentials { { "email", toUtf8(infoText(info, "admin_email")) },
        { "password", toUtf8(infoText(info, "admin_password")) } };
    const auto admin = run(ApiManager::instance().makeApiCall(
        infoText(info, "base_url") + "/auth/login", "AdminLogin", ApiCallType::POST, {}, {},
        DirectusDevGroup::compactJsonBody(credentials), BodyType::JSON));
    const auto token = admin.get("$.data.access_token");
    return token ? jsonText(&*token) : QString();
}

} // namespace test_support
