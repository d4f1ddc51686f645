#pragma once

// Starts the writer on a data folder and kills it (SIGKILL) at a chosen
// moment, then tells what it had reported.
#include <QString>

#include <optional>

namespace store_kill {

struct KillMoment {
    enum class From {
        Start, // the writer's start
        FirstFile, // the first file in the data folder: the key file's creation begins
        Rounds, // the report of `rounds` flushed rounds
    };
    From from = From::Start;
    int rounds = 0;
    // The wait from then to the kill.
    int delayMicroseconds = 0;
};

struct WriterRun {
    QString dataDir;
    qint64 firstRound = 1;
    // Stop writing after this round, the store still open, until the kill.
    std::optional<qint64> pauseAfter;
};

struct WriterReport {
    bool opened = false; // the store had opened
    std::optional<qint64> lastFlushed; // the last round reported flushed
    // Why the run went wrong (the writer ended on its own, or stayed
    // silent); empty when the kill ended it as planned.
    QString failure;
};

WriterReport runAndKill(const WriterRun &run, const KillMoment &moment);

} // namespace store_kill
