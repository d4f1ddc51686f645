#pragma once

// Kills the writer again and again at seeded random moments, now and then on
// a brand-new folder so that kills land in its first open, and checks the
// folder after each kill: the store opens, holds what a kill may leave, no
// value is in the clear, and one whole key file remains, which opens every
// value.
#include "store_kill/expected_contents.h"
#include "store_kill/store_folder.h"
#include "store_kill/writer_run.h"

#include <QString>

#include <random>

namespace store_kill {

struct KillFigures {
    int kills = 0;
    int freshFolders = 0;
    // On a fresh folder, before the writer reported the store open; then
    // what the kill left of the first open.
    int killedInFirstOpen = 0;
    int firstOpenLeftNothing = 0;
    int firstOpenLeftKeyFile = 0;
    int firstOpenLeftDatabase = 0;
    int killedInReopening = 0; // on a folder already used
    int killedAfterOpen = 0; // the writer had reported the store open
    int temporaryKeyFilesLeft = 0;
    qint64 roundsFlushed = 0;
    qint64 changesFlushed = 0;
    qint64 largestWalBytes = 0;
};

QString describe(const KillFigures &figures);

class KillCampaign {
public:
    KillCampaign(quint32 seed, QString root);

    // One start of the writer, its kill and the checks; gtest failures on
    // anything wrong.
    void killOnce();

    const KillFigures &figures() const { return figures_; }

private:
    struct Plan {
        bool freshFolder = false;
        KillMoment moment;
    };

    Plan choosePlan();
    void startFreshFolder();
    StoreContents durableAfter(const WriterReport &report) const;
    std::optional<UnfinishedRound> unfinishedOf(const WriterReport &report) const;
    void tally(const Plan &plan, const WriterReport &report, const FolderLook &look);
    void checkFiles(const FolderLook &look) const;
    std::optional<StoreContents> reopenAndRead(const FolderLook &look) const;
    void checkTemporaryKeyFilesGo(const FolderLook &look) const;

    std::mt19937 random_;
    QString root_;
    QString dataDir_;
    int folders_ = 0;
    // What the store held at the last check.
    StoreContents contents_ = emptyContents();
    qint64 nextRound_ = 1;
    KillFigures figures_;
};

} // namespace store_kill
