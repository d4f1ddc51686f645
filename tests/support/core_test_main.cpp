#include "backend/api_requests/api_manager.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// The tests of the layers without widgets run on a core application: an
// event loop for coroutines, queued signals and the network, and no display.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    ApiManager::instance().closeDown();
    return failed;
}
