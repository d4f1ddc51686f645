// The encrypted store's writer killed with SIGKILL: a child process writes
// rounds of values (queued writes and removals, then a writeTogether, then a
// flush) and is killed at seeded random moments, a quarter of the time on a
// brand-new folder so that kills land in its first open and the key file's
// creation. After each kill the store must open, hold every round the writer
// reported flushed and, of the round it was in, its changes in call order up
// to some point; no file may hold a value in the clear, and one whole key
// file must remain that opens every value.
//
// ZENTIL_STORE_KILL_ROUNDS (default 120) and ZENTIL_STORE_KILL_SEED (default
// 1) choose the run; the figures are printed in one line.
#include "store/encrypted_store.h"
#include "store_kill/expected_contents.h"
#include "store_kill/kill_campaign.h"
#include "store_kill/writer_run.h"
#include "support/event_loop.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

using namespace store_kill;

namespace {

int fromEnvironment(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

StoreContents readEverything(const QString &dataDir)
{
    EncryptedStore::Options options;
    options.dataDir = dataDir;
    const auto store = test_support::run(EncryptedStore::open(options));
    EXPECT_TRUE(store) << "the store did not open after the kill";
    return store ? test_support::run(store->readMany(allKeys())) : StoreContents();
}

} // namespace

// WAL with synchronous=NORMAL: a commit is in the WAL file, in the system's
// cache, before it returns, so killing the process loses nothing flushed (a
// power cut may lose the last commits).
TEST(store_kill, FlushedWritesSurviveAKillRightAfterTheFlush)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const WriterReport report
        = runAndKill({ dir.path(), 1, 3 }, KillMoment { KillMoment::From::Rounds, 3, 0 });
    ASSERT_TRUE(report.failure.isEmpty()) << report.failure.toStdString();
    ASSERT_EQ(report.lastFlushed, 3);

    StoreContents expected = emptyContents();
    for (qint64 round = 1; round <= 3; ++round)
        applyRound(expected, planOf(round));
    const QStringList problems
        = problemsAfterKill(expected, std::nullopt, readEverything(dir.path()));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

TEST(store_kill, EveryFlushedRoundSurvivesKillsAtRandomMoments)
{
    const int kills = fromEnvironment("ZENTIL_STORE_KILL_ROUNDS", 120);
    const auto seed = static_cast<quint32>(fromEnvironment("ZENTIL_STORE_KILL_SEED", 1));
    SCOPED_TRACE("seed " + std::to_string(seed));
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    KillCampaign campaign(seed, root.path());
    QElapsedTimer elapsed;
    elapsed.start();
    while (campaign.figures().kills < kills && !HasFailure())
        campaign.killOnce();
    std::cout << "store kills (seed " << seed << ", " << elapsed.elapsed()
              << " ms): " << describe(campaign.figures()).toStdString() << std::endl;
}
