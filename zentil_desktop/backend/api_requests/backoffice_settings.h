#pragma once

#include <QString>
#include <QStringList>

// Where the back office is: chosen at deployment, never built into the code.
// Read from the user's settings file, then the environment, then the command
// line, each overriding the one before.
struct BackOfficeSettings {
    QString baseUrl; // scheme and host, no trailing slash
    QString loginFlowId; // the flow that checks a login
    QString stockFlowId; // the flow that updates stock after a sale
    int requestTimeLimitMs = 30000;
    // Where the file printer keeps receipts; empty: no file printer.
    QString receiptFolder;
    // The printer a till starts with until one is chosen on the printer
    // settings screen (the demo's "Printer file").
    QString defaultPrinter;

    // The settings file: "zentil_desktop.ini" in the user's config folder,
    // or ZENTIL_SETTINGS.
    static QString settingsFilePath();
    static BackOfficeSettings load(const QStringList &arguments = {});
    // What the file alone says, without the environment or the command line.
    static BackOfficeSettings fromFile(const QString &path);
    // Writes these settings into the file, keeping whatever else it holds;
    // an empty value removes its key. False when the file cannot be written.
    bool save(const QString &path) const;
};

// The settings in force, used by every endpoint.
BackOfficeSettings &backOfficeSettings();
