// How a screen's redraws gather what it is asked: by the store, area by
// area, and by its own model.
#include "app_state.h"
#include "ff/widgets/ff_redraws.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Each part is a bit of its own, so one redraw can carry several: kCart | kSummary is 0x3.
constexpr FFRedraws::Parts kCart = 0x1;
constexpr FFRedraws::Parts kSummary = 0x2;
constexpr FFRedraws::Parts kTitle = 0x4;

class Redraws : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so the screen exists before redraws takes
    // its address, and redrawn before the callback that appends to it.
    QWidget screen;
    QList<FFRedraws::Parts> redrawn;
    FFRedraws *redraws
        = new FFRedraws(&screen, [this](FFRedraws::Parts parts) { redrawn << parts; });
    QList<FFRedraws::Parts> told;

    void SetUp() override
    {
        QObject::connect(
            redraws, &FFRedraws::redrawn, [this](FFRedraws::Parts parts) { told << parts; });
        // No part follows Catalogue or Records; the case of an area no part shows depends on that.
        redraws->follow(StoreArea::Sale, kCart);
        redraws->follow(StoreArea::Totals | StoreArea::Lists, kSummary);
        redraws->follow(StoreArea::Session, kTitle);
    }
    static FFAppState &store() { return FFAppState::instance(); }
};

struct Notified {
    const char *name;
    QList<StoreAreas> areas;
    QList<FFRedraws::Parts> redrawn;
};

class RedrawsAfterTheStore : public Redraws, public ::testing::WithParamInterface<Notified> { };

TEST_P(RedrawsAfterTheStore, OnceAfterTheEventWithThePartsThatShowWhatChanged)
{
    // All the updates happen within one turn of the event loop, so five changes of Totals must
    // come out as a single redraw of kSummary.
    for (const StoreAreas areas : GetParam().areas)
        store().update(areas);
    EXPECT_TRUE(redrawn.isEmpty()) << "nothing while the event is handled";
    QCoreApplication::processEvents();
    EXPECT_EQ(redrawn, GetParam().redrawn);
    EXPECT_EQ(told, redrawn);
}

INSTANTIATE_TEST_SUITE_P(Areas, RedrawsAfterTheStore,
    ::testing::Values(
        Notified { "scan", { StoreArea::Sale, StoreArea::Totals }, { kCart | kSummary } },
        Notified { "totals five times",
            { StoreArea::Totals, StoreArea::Totals, StoreArea::Totals, StoreArea::Totals,
                StoreArea::Totals },
            { kSummary } },
        Notified { "an area no part shows", { StoreArea::Catalogue | StoreArea::Records }, {} },
        Notified { "everything", { kEveryStoreArea }, { kCart | kSummary | kTitle } },
        Notified { "nothing", {}, {} }),
    [](const auto &info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(Redraws, EachTurnRedrawsWhatWasAskedInIt)
{
    store().update(StoreArea::Sale);
    QCoreApplication::processEvents();
    redraws->request(kTitle);
    store().update(StoreArea::Totals);
    QCoreApplication::processEvents();
    // A second round of events would bring up a leftover redraw. The list must still hold two
    // entries: 0x1, then 0x4 | 0x2 = 0x6 from the request and the store together.
    QCoreApplication::processEvents();
    EXPECT_EQ(redrawn, (QList<FFRedraws::Parts> { kCart, kTitle | kSummary }));
}

TEST_F(Redraws, ARedrawNowTakesWhatItDrawsOffWhatWasAsked)
{
    store().update(StoreArea::Sale | StoreArea::Session);
    // The store has asked for 0x1 | 0x4 = 0x5; drawing 0x1 at once leaves 0x4 for the event loop,
    // so the cart is not drawn twice.
    redraws->redrawNow(kCart);
    QCoreApplication::processEvents();
    EXPECT_EQ(redrawn, (QList<FFRedraws::Parts> { kCart, kTitle }));
}

TEST_F(Redraws, AScreenGoneBeforeItsTurnRedrawsNothing)
{
    // This counter hides the fixture's member of the same name, whose own callback also runs on
    // these updates but adds to redrawn, not here.
    int redraws = 0;
    {
        QWidget gone;
        auto *its = new FFRedraws(&gone, [&](FFRedraws::Parts) { ++redraws; });
        its->follow(StoreArea::Sale);
        store().update(StoreArea::Sale);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(redraws, 0);
    store().update(StoreArea::Sale);
    QCoreApplication::processEvents();
    EXPECT_EQ(redraws, 0);
}

} // namespace
