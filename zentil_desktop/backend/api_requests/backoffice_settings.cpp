/*
 * Gathers the settings from three layers, each overriding the one before: the INI file, the
 * environment, then the command line. One table ties each text setting to its name in every layer,
 * and loading and saving both loop over it; the time limit, a number, is handled beside it. Empty
 * or unusable values never replace what a lower layer gave. backOfficeSettings() loads once, on
 * first use, and then shares that one object.
 */
#include "backend/api_requests/backoffice_settings.h"

#include <QSettings>
#include <QStandardPaths>

namespace {

// One table of the settings: file key, environment variable, option.
struct Source {
    const char *key;
    const char *environment;
    const char *option;
    // A pointer to member lets the same loop read or write whichever field the row names.
    QString BackOfficeSettings::*field;
};

// A new text setting needs only a row here to be loaded, overridden and saved.
const Source sources[] = {
    { "backoffice/base_url", "ZENTIL_BACKOFFICE_URL", "--backoffice-url",
        &BackOfficeSettings::baseUrl },
    { "backoffice/login_flow_id", "ZENTIL_LOGIN_FLOW_ID", "--login-flow-id",
        &BackOfficeSettings::loginFlowId },
    { "backoffice/stock_flow_id", "ZENTIL_STOCK_FLOW_ID", "--stock-flow-id",
        &BackOfficeSettings::stockFlowId },
    { "printing/receipt_folder", "ZENTIL_RECEIPT_FOLDER", "--receipt-folder",
        &BackOfficeSettings::receiptFolder },
    { "printing/default_printer", "ZENTIL_DEFAULT_PRINTER", "--default-printer",
        &BackOfficeSettings::defaultPrinter },
};

const char *const kTimeLimitKey = "backoffice/request_time_limit_ms";
const char *const kTimeLimitEnvironment = "ZENTIL_REQUEST_TIME_LIMIT_MS";
const QString kTimeLimitOption = QStringLiteral("--request-time-limit-ms");

// "--name=value" or "--name value".
QString optionValue(const QStringList &arguments, const QString &name)
{
    QString value;
    // The scan runs to the end, so the last occurrence wins: "--login-flow-id=a --login-flow-id b"
    // gives "b".
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // Matching the name together with "=" keeps a longer option with the same beginning from
        // being taken for this one. A bare name at the very end has no value and is ignored;
        // otherwise ++i steps over the value so that it is not read as an option itself.
        if (arguments[i].startsWith(name + QLatin1Char('=')))
            value = arguments[i].mid(name.size() + 1);
        else if (arguments[i] == name && i + 1 < arguments.size())
            value = arguments[++i];
    }
    return value;
}

void overrideIfSet(QString &field, const QString &value)
{
    // A missing file key, an unset variable and an absent option all arrive as an empty string, so
    // empty means "not given" and cannot blank a field.
    if (!value.isEmpty())
        field = value;
}

void overrideTimeLimit(int &field, const QString &value)
{
    bool ok = false;
    // "5000" is accepted; "0", "-1", "30s", an empty text and a number too large for int leave the
    // field as it was.
    const int ms = value.toInt(&ok);
    if (ok && ms > 0)
        field = ms;
}

QString withoutTrailingSlash(QString url)
{
    // Request paths begin with a slash, so one left here would double it. The loop removes several
    // in a row.
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

} // namespace

QString BackOfficeSettings::settingsFilePath()
{
    // A variable that is set but empty counts as unset, and the standard location is used.
    if (!qEnvironmentVariableIsEmpty("ZENTIL_SETTINGS"))
        return qEnvironmentVariable("ZENTIL_SETTINGS");
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/zentil_desktop.ini");
}

BackOfficeSettings BackOfficeSettings::fromFile(const QString &path)
{
    // Starts from the struct's defaults, which remain for every key the file lacks, or for all of
    // them when there is no file.
    BackOfficeSettings settings;
    const QSettings file(path, QSettings::IniFormat);
    for (const Source &s : sources)
        overrideIfSet(settings.*s.field, file.value(QLatin1String(s.key)).toString());
    overrideTimeLimit(
        settings.requestTimeLimitMs, file.value(QLatin1String(kTimeLimitKey)).toString());
    settings.baseUrl = withoutTrailingSlash(settings.baseUrl);
    return settings;
}

BackOfficeSettings BackOfficeSettings::load(const QStringList &arguments)
{
    BackOfficeSettings settings = fromFile(settingsFilePath());
    // The order within the loop sets the precedence: the option comes after the variable and so
    // wins over it.
    for (const Source &s : sources) {
        overrideIfSet(settings.*s.field, qEnvironmentVariable(s.environment));
        overrideIfSet(settings.*s.field, optionValue(arguments, QLatin1String(s.option)));
    }
    overrideTimeLimit(settings.requestTimeLimitMs, qEnvironmentVariable(kTimeLimitEnvironment));
    overrideTimeLimit(settings.requestTimeLimitMs, optionValue(arguments, kTimeLimitOption));
    // Trimmed again, because the variable or the option may have brought in a new URL after
    // fromFile() trimmed its own.
    settings.baseUrl = withoutTrailingSlash(settings.baseUrl);
    return settings;
}

bool BackOfficeSettings::save(const QString &path) const
{
    QSettings file(path, QSettings::IniFormat);
    for (const Source &s : sources) {
        // Removing the key, rather than storing an empty text, makes the next load fall back to
        // the default.
        if ((this->*s.field).isEmpty())
            file.remove(QLatin1String(s.key));
        else
            file.setValue(QLatin1String(s.key), this->*s.field);
    }
    file.setValue(QLatin1String(kTimeLimitKey), requestTimeLimitMs);
    // QSettings may delay its writes; syncing first makes the status below reflect whether the
    // file was really written.
    file.sync();
    return file.status() == QSettings::NoError;
}

BackOfficeSettings &backOfficeSettings()
{
    // Initialised on the first call and handed out by reference, so a change made through it is
    // seen by later callers, baseUrl() among them.
    static BackOfficeSettings settings = BackOfficeSettings::load();
    return settings;
}
