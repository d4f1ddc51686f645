#include "store_kill/kill_campaign.h"

#include "store/encrypted_store.h"
#include "store/secret_key.h"
#include "store/store_opening.h"
#include "support/event_loop.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

namespace store_kill {

namespace {

// From its start, the writer loads its libraries for some 40 ms, then
// creates the key file and the database until about 80 ms (the fsyncs take
// most of it) on a two-core machine; early kills are spread over a little
// more than that.
constexpr int earlyKillWindowUs = 100'000;
// The key file and the database appear within some 20 ms of the first file.
constexpr int keyFileKillWindowUs = 20'000;
constexpr int mostRoundsBeforeKill = 80;
// Past the minute after which the store treats a temporary key file as
// abandoned.
constexpr int abandonedAgeSeconds = 120;

std::shared_ptr<EncryptedStore> openStore(const QString &dataDir)
{
    EncryptedStore::Options options;
    options.dataDir = dataDir;
    return test_support::run(EncryptedStore::open(options));
}

int drawBetween(std::mt19937 &random, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(random);
}

qsizetype changeCount(const RoundPlan &plan)
{
    return plan.queued.size() + plan.together.size();
}

std::string sortedList(QStringList list)
{
    list.sort();
    return list.join(QStringLiteral(", ")).toStdString();
}

QStringList keysWithValues(const StoreContents &contents)
{
    QStringList keys;
    for (const auto &[key, value] : contents) {
        if (value)
            keys << key;
    }
    return keys;
}

QString describe(const KillMoment &moment, int kill, qint64 firstRound)
{
    QString after = QStringLiteral("its start");
    if (moment.from == KillMoment::From::FirstFile)
        after = QStringLiteral("its first file");
    else if (moment.from == KillMoment::From::Rounds)
        after = QStringLiteral("it reported %1 rounds").arg(moment.rounds);
    return QStringLiteral("kill %1 of the writer from round %2, %3 us after %4")
        .arg(kill)
        .arg(firstRound)
        .arg(moment.delayMicroseconds)
        .arg(after);
}

} // namespace

KillCampaign::KillCampaign(quint32 seed, QString root)
    : random_(seed)
    , root_(std::move(root))
{
}

void KillCampaign::killOnce()
{
    const Plan plan = choosePlan();
    if (plan.freshFolder)
        startFreshFolder();
    if (::testing::Test::HasFatalFailure())
        return;
    SCOPED_TRACE(describe(plan.moment, figures_.kills + 1, nextRound_).toStdString());
    const WriterReport report = runAndKill({ dataDir_, nextRound_, std::nullopt }, plan.moment);
    ASSERT_TRUE(report.failure.isEmpty()) << report.failure.toStdString();
    const FolderLook look = lookAt(dataDir_);
    tally(plan, report, look);
    checkFiles(look);
    const std::optional<StoreContents> found = reopenAndRead(look);
    ASSERT_TRUE(found) << "the store did not open after the kill";
    const auto unfinished = unfinishedOf(report);
    const QStringList problems = problemsAfterKill(durableAfter(report), unfinished, *found);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    checkTemporaryKeyFilesGo(look);
    contents_ = *found;
    if (unfinished)
        nextRound_ = unfinished->round + 1;
}

KillCampaign::Plan KillCampaign::choosePlan()
{
    Plan plan;
    plan.freshFolder = folders_ == 0 || drawBetween(random_, 0, 3) == 0;
    // On a fresh folder, two kills in three land in its first open; of the
    // others, one in four lands in the reopening or the first rounds.
    const int choice = drawBetween(random_, 0, plan.freshFolder ? 2 : 3);
    if (plan.freshFolder && choice == 0) {
        plan.moment
            = { KillMoment::From::FirstFile, 0, drawBetween(random_, 0, keyFileKillWindowUs) };
    } else if (choice == 1) {
        plan.moment = { KillMoment::From::Start, 0, drawBetween(random_, 0, earlyKillWindowUs) };
    } else {
        plan.moment = { KillMoment::From::Rounds, drawBetween(random_, 1, mostRoundsBeforeKill),
            drawBetween(random_, 0, 2'000) };
    }
    return plan;
}

void KillCampaign::startFreshFolder()
{
    if (!dataDir_.isEmpty())
        QDir(dataDir_).removeRecursively();
    dataDir_ = QDir(root_).filePath(QStringLiteral("folder-%1").arg(++folders_));
    ASSERT_EQ(::mkdir(QFile::encodeName(dataDir_).constData(), 0700), 0);
    contents_ = emptyContents();
}

StoreContents KillCampaign::durableAfter(const WriterReport &report) const
{
    StoreContents durable = contents_;
    for (qint64 round = nextRound_; round <= report.lastFlushed.value_or(0); ++round)
        applyRound(durable, planOf(round));
    return durable;
}

// The round the writer was in: the one after the last it reported flushed.
std::optional<UnfinishedRound> KillCampaign::unfinishedOf(const WriterReport &report) const
{
    if (!report.opened)
        return std::nullopt;
    const qint64 round = report.lastFlushed ? *report.lastFlushed + 1 : nextRound_;
    return UnfinishedRound { round, planOf(round) };
}

void KillCampaign::tally(const Plan &plan, const WriterReport &report, const FolderLook &look)
{
    ++figures_.kills;
    figures_.killedAfterOpen += report.opened ? 1 : 0;
    figures_.killedInReopening += !plan.freshFolder && !report.opened ? 1 : 0;
    figures_.temporaryKeyFilesLeft += static_cast<int>(look.temporaryKeyFiles.size());
    figures_.largestWalBytes = std::max(figures_.largestWalBytes, look.walBytes);
    for (qint64 round = nextRound_; round <= report.lastFlushed.value_or(0); ++round) {
        ++figures_.roundsFlushed;
        figures_.changesFlushed += changeCount(planOf(round));
    }
    if (!plan.freshFolder)
        return;
    ++figures_.freshFolders;
    if (report.opened)
        return;
    ++figures_.killedInFirstOpen;
    figures_.firstOpenLeftNothing += QDir(dataDir_).isEmpty() ? 1 : 0;
    figures_.firstOpenLeftKeyFile += look.keyFileBytes ? 1 : 0;
    figures_.firstOpenLeftDatabase += look.hasDatabase ? 1 : 0;
}

void KillCampaign::checkFiles(const FolderLook &look) const
{
    EXPECT_TRUE(look.clearText.isEmpty())
        << "in the clear: " << look.clearText.join(QStringLiteral(", ")).toStdString();
    // A key file appears whole or not at all, and before any value it seals.
    if (look.keyFileBytes) {
        EXPECT_EQ(*look.keyFileBytes, static_cast<qint64>(store::SecretKey::size))
            << "store.key is short";
    }
    if (!look.storedKeys.isEmpty()) {
        EXPECT_TRUE(look.keyFileBytes) << "the database holds values and store.key is missing";
    }
}

// Opens the store as the till would after the kill and reads every key; each
// row in the database must open with the one key file.
std::optional<StoreContents> KillCampaign::reopenAndRead(const FolderLook &look) const
{
    EncryptedStore::Options options;
    options.dataDir = dataDir_;
    // Opened as the till opens it: what a kill leaves is never taken for damage.
    const StoreOpening opening = test_support::run(openStoreReporting(options));
    EXPECT_EQ(opening.trouble, StoreOpening::Trouble::None)
        << "a kill was taken for damage: " << opening.place.toStdString();
    const auto store = opening.store;
    if (!store)
        return std::nullopt;
    const StoreContents found = test_support::run(store->readMany(allKeys()));
    EXPECT_EQ(sortedList(keysWithValues(found)), sortedList(look.storedKeys))
        << "a stored row does not open with store.key, or is not one of the writer's keys";
    return found;
}

// Young temporary key files are kept (another instance may be writing one);
// once older than a minute, the next open removes them.
void KillCampaign::checkTemporaryKeyFilesGo(const FolderLook &look) const
{
    if (!look.temporaryKeyFiles.isEmpty()) {
        ASSERT_TRUE(makeOlder(look.temporaryKeyFiles, abandonedAgeSeconds));
        ASSERT_TRUE(openStore(dataDir_)) << "the store did not open again";
    }
    const QString keyFile = QDir(dataDir_).filePath(QStringLiteral("store.key"));
    EXPECT_EQ(sortedList(keyFilesIn(dataDir_)), keyFile.toStdString()) << "one key file, alone";
}

QString describe(const KillFigures &figures)
{
    return QStringLiteral("%1 kills on %2 fresh folders: %3 in a first open (left nothing %4, a "
                          "key file %5, a database %6), %7 in a reopening, %8 after the store "
                          "opened; %9 temporary key files left, removed once old; %10 rounds, "
                          "%11 changes flushed; largest WAL %12 bytes")
        .arg(figures.kills)
        .arg(figures.freshFolders)
        .arg(figures.killedInFirstOpen)
        .arg(figures.firstOpenLeftNothing)
        .arg(figures.firstOpenLeftKeyFile)
        .arg(figures.firstOpenLeftDatabase)
        .arg(figures.killedInReopening)
        .arg(figures.killedAfterOpen)
        .arg(figures.temporaryKeyFilesLeft)
        .arg(figures.roundsFlushed)
        .arg(figures.changesFlushed)
        .arg(figures.largestWalBytes);
}

} // namespace store_kill
