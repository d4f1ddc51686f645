#pragma once

// The store's data folder as a kill left it, seen through its raw files,
// before anything opens the store again.
#include <QString>
#include <QStringList>

#include <optional>

namespace store_kill {

struct FolderLook {
    // Each file that holds the clear-text marker, and where.
    QStringList clearText;
    qint64 walBytes = 0;
    std::optional<qint64> keyFileBytes; // absent: no store.key
    QStringList temporaryKeyFiles; // store.key.new-*, full paths
    bool hasDatabase = false;
    // The keys of the rows in the database, read from a copy of its files.
    QStringList storedKeys;
};

FolderLook lookAt(const QString &dataDir);

// store.key and any temporary key file beside it.
QStringList keyFilesIn(const QString &dataDir);

// Sets the files' modification time this many seconds back.
bool makeOlder(const QStringList &paths, int seconds);

} // namespace store_kill
