#pragma once

// The application set up once for a test suite against the fixture's back
// office, with the demo cashier signed in. Include only in
// *_backoffice_test.cpp files, which are built with ZENTIL_BACKOFFICE_INFO.
#include "auth/custom_auth/auth_util.h"
#include "auth/custom_auth/custom_auth_manager.h"
#include "backend/api_requests/api_calls.h"
#include "ff/ff_theme.h"
#include "my_app.h"
#include "support/backoffice_info.h"
#include "support/test_support.h"

#include <QTemporaryDir>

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

} // namespace test_support
