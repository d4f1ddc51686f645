/*
 * Runs the till binary as a child process that finds its settings, preferences and data in one
 * temporary folder. start() writes the files first, then builds an environment that points at
 * them, then launches; a failed write or launch leaves its message in error_ and returns false.
 * stop() asks the process to end and kills it if it lingers, while crash() kills at once. The path
 * methods build on the same folder, so a test looks where the till was told to write.
 */
#include "display/real_till.h"

#include "display/x_session.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

namespace display_test {

namespace {

// The const [] lookup needs its key to exist, hence the check; a missing key gives an empty
// string.
QString infoText(const Json &info, const char *key)
{
    return info.contains(key) ? jsonText(&info[key]) : QString();
}

bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    // The count is compared in UTF-8 bytes, not characters: "é" is one character but two bytes. A
    // short write therefore counts as a failure.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(text.toUtf8()) == text.toUtf8().size();
}

} // namespace

RealTill::~RealTill()
{
    // The process has to end before the members go, because folder_ removes the directory from
    // disk when it is destroyed.
    stop();
}

QString RealTill::screenDumpPath() const
{
    return folder_.filePath(QStringLiteral("screen-dump.json"));
}

QString RealTill::receiptFolder() const
{
    return folder_.filePath(QStringLiteral("receipts"));
}

QString RealTill::settingsFile() const
{
    return folder_.filePath(QStringLiteral("zentil_desktop.ini"));
}

// The same settings scripts/run gives the demo till: receipts to files.
bool RealTill::writeSettings(const Json &info, bool backOfficeSet) const
{
    const QString printing
        = QStringLiteral("[printing]\nreceipt_folder=%1\ndefault_printer=Printer file\n")
              .arg(receiptFolder());
    // Leaves out the whole [backoffice] section rather than writing its keys with empty values.
    if (!backOfficeSet)
        return writeText(settingsFile(), printing);
    return writeText(settingsFile(),
        QStringLiteral("[backoffice]\nbase_url=%1\nlogin_flow_id=%2\nstock_flow_id=%3\nrequest_"
                       "time_limit_ms=30000\n")
                .arg(infoText(info, "base_url"), infoText(info, "login_flow_id"),
                    infoText(info, "stock_flow_id"))
            + printing);
}

// Light or dark fixed by the preferences file, never taken from the machine.
bool RealTill::writePreferences(bool darkMode) const
{
    // Must stay in step with XDG_CONFIG_HOME in start(), which names the "config" part of this
    // path.
    const QString folder = folder_.filePath(QStringLiteral("config/zentil_desktop"));
    return QDir().mkpath(folder)
        && writeText(folder + QStringLiteral("/preferences.ini"),
            QStringLiteral("[General]\n__theme_mode__=%1\n").arg(darkMode ? "true" : "false"));
}

bool RealTill::start(const QString &binary, const Json &info, const TillOptions &options)
{
    if (!folder_.isValid() || !writeSettings(info, options.backOfficeSet)
        || !writePreferences(options.darkMode)) {
        error_ = QStringLiteral("could not write the till folder");
        return false;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), options.display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("ZENTIL_SETTINGS"), settingsFile());
    environment.insert(QStringLiteral("ZENTIL_DATA_DIR"), dataFolder());
    environment.insert(
        QStringLiteral("XDG_CONFIG_HOME"), folder_.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("ZENTIL_SCREEN_DUMP"), screenDumpPath());
    // No keychain of the person running the tests: the till keeps its key
    // file in its own folder, as on a headless machine.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
        QStringLiteral("unix:path=") + folder_.filePath(QStringLiteral("no-bus")));
    // The desktop convention wants a runtime directory that only its owner can enter, so the
    // permissions are narrowed after mkpath() has made it.
    const QString runtime = folder_.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(
        runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.remove(QStringLiteral("QT_IM_MODULE"));
    // Values inherited from the shell that runs the tests are dropped, so they cannot reach the
    // till beside the files written above.
    for (const char *name : { "ZENTIL_BACKOFFICE_URL", "ZENTIL_LOGIN_FLOW_ID",
             "ZENTIL_STOCK_FLOW_ID", "ZENTIL_REQUEST_TIME_LIMIT_MS", "ZENTIL_FIRST_FRAME_REPORT" })
        environment.remove(QString::fromLatin1(name));
    // The environment, channel mode and output file are read at launch, so they are set before
    // process_.start().
    process_.setProcessEnvironment(environment);
    endWithTheTest(process_);
    // Standard error joins standard output, so one log holds both, or the null device swallows
    // both when no path is given.
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardOutputFile(
        options.logPath.isEmpty() ? QProcess::nullDevice() : options.logPath);
    process_.start(binary, {});
    // Waits only until the process exists, not until it shows a window.
    if (!process_.waitForStarted(15000)) {
        error_ = QStringLiteral("%1 did not start: %2").arg(binary, process_.errorString());
        return false;
    }
    return true;
}

// The folder outlives the process, so a later start() on the same object meets the data left
// behind. Waiting here means isRunning() is already false on return.
void RealTill::crash()
{
    process_.kill();
    process_.waitForFinished();
}

void RealTill::stop()
{
    // Makes a second stop(), or one after crash(), do nothing.
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished();
    }
}

QString RealTill::dataFolder() const
{
    return folder_.filePath(QStringLiteral("till"));
}

} // namespace display_test
