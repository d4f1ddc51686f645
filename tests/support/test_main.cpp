#include "ff/widgets/ff_fonts.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test runs with a Qt application object so coroutines and queued
// signals have an event loop to run on, and widgets a platform to draw on.
int main(int argc, char **argv)
{
    // Off screen unless told otherwise: the test listing runs without ctest's
    // environment, and CI has no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerAppFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
