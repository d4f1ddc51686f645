#pragma once

// The real zentil_desktop binary as a new till: a folder of its own for the
// settings, the till data and the preferences, pointed at the test back
// office, shown on a given X display, writing its screen dump.
#include "ff/core/json.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace display_test {

struct TillOptions {
    QString display; // ":N"
    bool darkMode = false;
    // False: a till just installed, whose settings name no back office.
    bool backOfficeSet = true;
    QString logPath; // the application's output, kept for a look after a failure
};

class RealTill {
public:
    RealTill() = default;
    ~RealTill();
    RealTill(const RealTill &) = delete;
    RealTill &operator=(const RealTill &) = delete;

    // False with error() set when the folder or the process could not be made.
    bool start(const QString &binary, const Json &backOfficeInfo, const TillOptions &options);
    void stop();
    // Ends the process at once, as a crash or a pulled plug would.
    void crash();
    bool isRunning() const { return process_.state() == QProcess::Running; }
    QString screenDumpPath() const;
    // Where the till's file printer keeps what it prints.
    QString receiptFolder() const;
    // The till's own data: its encrypted store.
    QString dataFolder() const;
    QString settingsFile() const;
    QString error() const { return error_; }

private:
    bool writeSettings(const Json &backOfficeInfo, bool backOfficeSet) const;
    bool writePreferences(bool darkMode) const;

    QTemporaryDir folder_;
    QProcess process_;
    QString error_;
};

} // namespace display_test
