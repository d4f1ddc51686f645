/*
 * Inspects the data folder without going through the store. lookAt scans the raw bytes for the
 * marker, takes the sizes of the WAL and key file, sorts out temporary key files, and reads the
 * row keys by SQL from a throwaway copy. The folder itself is only read there; makeOlder is the
 * one function that changes it, and only in file times.
 */
#include "store_kill/store_folder.h"

#include "store_kill/round_plan.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace store_kill {

namespace {

const QString databaseName = QStringLiteral("state.sqlite3");

// The marker as UTF-8 and as UTF-16, whichever a leak would use.
QList<QByteArray> markerForms()
{
    const QString marker = QLatin1String(clearTextMarker);
    // The UTF-16 form is in the machine's own byte order, two bytes for each code unit.
    return { marker.toUtf8(),
        QByteArray(reinterpret_cast<const char *>(marker.utf16()), marker.size() * 2) };
}

QStringList clearTextIn(const QString &dataDir)
{
    QStringList found;
    for (const QFileInfo &info : QDir(dataDir).entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile file(info.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        for (const QByteArray &form : markerForms()) {
            // Reports the first place of each form in a file, so one file adds at most two
            // entries.
            if (const qsizetype at = bytes.indexOf(form); at >= 0)
                found << QStringLiteral("%1 at byte %2").arg(info.fileName()).arg(at);
        }
    }
    return found;
}

QStringList keysInDatabase(const QString &path)
{
    // The store's own entry that proves its key is no value of the writer's.
    const char *writerKeys = "SELECT key FROM entries WHERE key != 'zentil_store_check'";
    sqlite3 *connection = nullptr;
    QStringList keys;
    sqlite3_stmt *select = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &connection) == SQLITE_OK
        && sqlite3_prepare_v2(connection, writerKeys, -1, &select, nullptr) == SQLITE_OK) {
        while (sqlite3_step(select) == SQLITE_ROW)
            keys << QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(select, 0)));
    }
    // Runs after a failure too: finalizing a null statement does nothing, and a failed open can
    // still leave a connection to close. The statement goes first, since sqlite3_close refuses
    // while one is open. A database without the table yet gives an empty list.
    sqlite3_finalize(select);
    sqlite3_close(connection);
    return keys;
}

// Read from a copy: opening the original would recover its WAL before the
// store's own open does.
QStringList storedKeysIn(const QString &dataDir)
{
    QTemporaryDir copy;
    const QDir from(dataDir);
    // The WAL may hold committed rows that the main file lacks, and SQLite finds it only under the
    // database's name plus -wal, so both copies keep their names. The shared-memory file can stay
    // behind, as SQLite rebuilds it from the WAL.
    for (const QString &name : { databaseName, databaseName + QStringLiteral("-wal") }) {
        if (QFileInfo::exists(from.filePath(name)))
            QFile::copy(from.filePath(name), QDir(copy.path()).filePath(name));
    }
    return keysInDatabase(QDir(copy.path()).filePath(databaseName));
}

} // namespace

FolderLook lookAt(const QString &dataDir)
{
    const QDir dir(dataDir);
    FolderLook look;
    look.clearText = clearTextIn(dataDir);
    look.walBytes = QFileInfo(dir.filePath(databaseName + QStringLiteral("-wal"))).size();
    const QFileInfo keyFile(dir.filePath(QStringLiteral("store.key")));
    // Keeps an empty key file, 0 bytes, apart from a missing one, which leaves the value absent.
    if (keyFile.exists())
        look.keyFileBytes = keyFile.size();
    for (const QString &path : keyFilesIn(dataDir)) {
        // Both sides are absolute paths made from the same folder, so plain text comparison is
        // enough to leave out store.key itself.
        if (path != keyFile.absoluteFilePath())
            look.temporaryKeyFiles << path;
    }
    look.hasDatabase = QFileInfo::exists(dir.filePath(databaseName));
    if (look.hasDatabase)
        look.storedKeys = storedKeysIn(dataDir);
    return look;
}

QStringList keyFilesIn(const QString &dataDir)
{
    const QDir dir(dataDir);
    QStringList paths;
    for (const QFileInfo &info : dir.entryInfoList(
             { QStringLiteral("store.key*") }, QDir::Files | QDir::Hidden | QDir::System))
        paths << info.absoluteFilePath();
    return paths;
}

bool makeOlder(const QStringList &paths, int seconds)
{
    const QDateTime then = QDateTime::currentDateTime().addSecs(-seconds);
    bool all = true;
    for (const QString &path : paths) {
        QFile file(path);
        // ReadWrite keeps the contents, where WriteOnly alone would truncate the file. `all`
        // stands last so that a failure on one file does not skip the files after it.
        all = file.open(QIODevice::ReadWrite)
            && file.setFileTime(then, QFileDevice::FileModificationTime) && all;
    }
    return all;
}

} // namespace store_kill
