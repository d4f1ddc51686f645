/*
 * Runs the back office fixture script with "pause" or "resume" and keeps one flag that says
 * whether the server may be down. The destructor goes by that flag when it decides to bring the
 * server back.
 */
#include "display/back_office_switch.h"

#include <QFileInfo>
#include <QProcess>

namespace display_test {

namespace {

// A server start on a busy machine takes some 20 s; a set-up never runs here.
constexpr int kFixtureMs = 180000;

} // namespace

BackOfficeSwitch::~BackOfficeSwitch()
{
    if (away_)
        bringBack();
}

bool BackOfficeSwitch::takeAway()
{
    // Set before the script runs, so that a pause which fails halfway is still followed by a
    // resume on destruction.
    away_ = true;
    return runFixture(QStringLiteral("pause"));
}

bool BackOfficeSwitch::bringBack()
{
    const bool back = runFixture(QStringLiteral("resume"));
    // A failed resume leaves the flag set, and the destructor then tries once more.
    away_ = !back;
    return back;
}

bool BackOfficeSwitch::runFixture(const QString &command)
{
    const QString folder = QFileInfo(QStringLiteral(ZENTIL_BACKOFFICE_INFO)).absolutePath();
    QProcess fixture;
    fixture.setProcessChannelMode(QProcess::MergedChannels);
    fixture.start(QStringLiteral(ZENTIL_BACKOFFICE_FIXTURE), { command, folder });
    const bool finished = fixture.waitForFinished(kFixtureMs);
    if (finished && fixture.exitStatus() == QProcess::NormalExit && fixture.exitCode() == 0)
        return true;
    if (!finished)
        fixture.kill();
    error_ = QStringLiteral("fixture %1 failed: %2")
                 .arg(command, QString::fromUtf8(fixture.readAll()).trimmed());
    return false;
}

} // namespace display_test
