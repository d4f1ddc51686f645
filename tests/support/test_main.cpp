#include <QCoreApplication>
#include <gtest/gtest.h>

// Every test runs with a Qt application object so coroutines and queued
// signals have an event loop to run on.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
