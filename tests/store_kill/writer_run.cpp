#include "store_kill/writer_run.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QStringList>

#include <chrono>
#include <thread>

namespace store_kill {

namespace {

// Generous: the writer flushes a round in milliseconds.
constexpr int silenceLimitMs = 60'000;

void startWriter(QProcess &process, const WriterRun &run)
{
    QStringList arguments { run.dataDir, QString::number(run.firstRound) };
    if (run.pauseAfter)
        arguments << QString::number(*run.pauseAfter);
    process.setProgram(QStringLiteral(ZENTIL_STORE_KILL_WRITER));
    process.setArguments(arguments);
    process.start();
}

int flushedLinesIn(const QByteArray &output)
{
    return static_cast<int>(output.count("flushed "));
}

// Reads until `rounds` rounds are reported; false when the writer ended or
// stayed silent first.
bool waitForRounds(QProcess &process, QByteArray &output, int rounds)
{
    const QDeadlineTimer deadline(silenceLimitMs);
    while (flushedLinesIn(output) < rounds) {
        if (process.state() != QProcess::Running || deadline.hasExpired())
            return false;
        process.waitForReadyRead(100);
        output += process.readAllStandardOutput();
    }
    return true;
}

// Polls the folder, so the kill can land while the key file is being written.
bool waitForFirstFile(QProcess &process, const QString &dataDir)
{
    const QDeadlineTimer deadline(silenceLimitMs);
    while (QDir(dataDir).isEmpty()) {
        // Without the event loop, only a wait notices that the writer ended.
        if (process.waitForFinished(0) || deadline.hasExpired())
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

bool waitForMoment(
    QProcess &process, QByteArray &output, const WriterRun &run, const KillMoment &moment)
{
    switch (moment.from) {
    case KillMoment::From::Start:
        return true;
    case KillMoment::From::FirstFile:
        return waitForFirstFile(process, run.dataDir);
    case KillMoment::From::Rounds:
        return waitForRounds(process, output, moment.rounds);
    }
    return false;
}

void readReport(const QByteArray &output, WriterReport &report)
{
    for (const QByteArray &line : output.split('\n')) {
        if (line == "opened")
            report.opened = true;
        else if (line.startsWith("flushed "))
            report.lastFlushed = line.mid(8).toLongLong();
    }
}

QString failureOf(QProcess &process)
{
    return QStringLiteral("the writer ended before the kill (exit %1): %2")
        .arg(process.exitCode())
        .arg(QString::fromLocal8Bit(process.readAllStandardError()));
}

} // namespace

WriterReport runAndKill(const WriterRun &run, const KillMoment &moment)
{
    QProcess process;
    startWriter(process, run);
    WriterReport report;
    if (!process.waitForStarted(silenceLimitMs)) {
        report.failure = QStringLiteral("the writer did not start: ") + process.errorString();
        return report;
    }
    QByteArray output;
    const bool reached = waitForMoment(process, output, run, moment);
    std::this_thread::sleep_for(std::chrono::microseconds(moment.delayMicroseconds));
    process.kill();
    process.waitForFinished(silenceLimitMs);
    output += process.readAllStandardOutput();
    readReport(output, report);
    // An exit of its own is a normal one; the kill's is a crash.
    if (process.exitStatus() == QProcess::NormalExit)
        report.failure = failureOf(process);
    else if (!reached)
        report.failure
            = QStringLiteral("the moment to kill did not come in %1 s").arg(silenceLimitMs / 1000);
    return report;
}

} // namespace store_kill
