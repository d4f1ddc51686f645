#include "backend/api_requests/api_manager.h"
#include "ff/core/ff_waits.h"
#include "ff/widgets/ff_fonts.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

// Widget, screen and application tests run with a Qt application object, so
// coroutines and queued signals have an event loop to run on, and widgets a
// platform to draw on.
int main(int argc, char **argv)
{
    // Off screen unless told otherwise: the test listing runs without ctest's
    // environment, and CI has no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerAppFonts();
    // The splash and the typing pause, short: long enough for the tests that
    // check them to see them, short enough that no test sits through them.
    FFWaits::current() = { .splash = 200ms, .typingPause = 200ms };
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    ApiManager::instance().closeDown();
    return failed;
}
