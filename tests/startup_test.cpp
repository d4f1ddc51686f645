#include "app/my_app.h"
#include "auth/custom_auth/auth_util.h"
#include "backend/api_requests/backoffice_settings.h"
#include "ff/core/ff_waits.h"
#include "ff/widgets/nav.h"
#include "support/test_support.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace test_support;

namespace {

// Until the splash has run its whole length only the indicator shows; then
// the route's page does: the login, as no one is signed in yet, or the
// back-office settings while the till has no back office.
struct FirstPage {
    const char *name;
    bool backOfficeSet;
    const char *page;
};

void PrintTo(const FirstPage &first, std::ostream *out)
{
    *out << first.name;
}

class FirstScreen : public ::testing::TestWithParam<FirstPage> { };

TEST_P(FirstScreen, TheSplashHoldsTheFirstScreenForItsWholeLength)
{
    QTemporaryDir dir;
    qputenv("ZENTIL_DATA_DIR", dir.path().toUtf8());
    backOfficeSettings() = {};
    if (GetParam().backOfficeSet) {
        backOfficeSettings().baseUrl = "http://127.0.0.1:9";
        backOfficeSettings().loginFlowId = "c04a30d6-4dbd-43ba-8efa-391e86cbceb4";
        backOfficeSettings().stockFlowId = "7377c06b-c1c3-49ea-bf21-a11c3e397083";
    }
    FFTheme::setThemeMode(ThemeMode::Light);
    initializeApplication();
    AppStateNotifier notifier;
    QElapsedTimer sinceStart;
    sinceStart.start();
    MyApp app(notifier);
    app.show();
    const auto shown = [&] {
        QWidget *page = app.router().currentPage();
        return page ? page->objectName() : QString();
    };
    EXPECT_EQ(shown(), "loading");
    ASSERT_TRUE(spinUntil([&] { return shown() != QLatin1String("loading"); }, 10000));
    EXPECT_GE(sinceStart.elapsed(), FFWaits::current().splash.count());
    EXPECT_EQ(shown(), GetParam().page);
}

INSTANTIATE_TEST_SUITE_P(Startup, FirstScreen,
    ::testing::Values(FirstPage { "BackOfficeSet", true, "loginPage" },
        FirstPage { "NoBackOffice", false, "backOfficeSettingPage" }),
    [](const auto &info) { return std::string(info.param.name); });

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
