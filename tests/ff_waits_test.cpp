// The waits the cashier sees keep their real lengths in the application;
// only tests shorten them.
#include "ff/core/ff_waits.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

TEST(FFWaits, TheApplicationWaitsOneSecondOnTheSplashAndTwoAfterTyping)
{
    EXPECT_EQ(FFWaits::current().splash, 1000ms);
    EXPECT_EQ(FFWaits::current().typingPause, 2000ms);
}

TEST(FFWaits, TheApplicationRestoresTheCatalogueAFifthOfASecondAfterStart)
{
    EXPECT_EQ(FFWaits::current().catalogueRestore, 200ms);
}

TEST(FFWaits, ASetWaitHoldsForEveryReader)
{
    const FFWaits real = FFWaits::current();
    FFWaits::current().typingPause = 50ms;
    EXPECT_EQ(FFWaits::current().typingPause, 50ms);
    EXPECT_EQ(FFWaits::current().splash, 1000ms) << "the other wait stays";
    FFWaits::current() = real;
}

} // namespace
