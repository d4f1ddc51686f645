/*
 * Opens the encrypted store and, when it will not open, moves its files aside and tries once more
 * with a fresh one. Something other than a folder at the data path is moved away first; a folder
 * that cannot be written ends the attempt. The result starts out as FolderUnusable, so each early
 * return reports failure without setting it again.
 */
#include "store/store_opening.h"

#include "store/secret_key.h"
#include "store/store_aside.h"
#include "store/store_files.h"
#include "store/store_key.h"
#include "store/store_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

using store::storeLog;
using Trouble = StoreOpening::Trouble;

namespace {

bool writable(const QString &path)
{
    // Asking the system also accounts for read-only mounts, which permission bits alone would not
    // show.
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

// The folder, and the database when there is one, can be written: what is
// wrong otherwise is the files, not the folder.
bool folderUsable(const QString &dataDir)
{
    const QString database = QDir(dataDir).filePath(store::databaseFileName());
    if (writable(dataDir) && (!QFileInfo::exists(database) || writable(database)))
        return true;
    qCWarning(storeLog) << "data folder" << dataDir << "or its database cannot be written";
    return false;
}

// A file or a link standing where the data folder belongs.
bool standsInTheFoldersPlace(const QString &dataDir)
{
    // exists() follows links and is false for a dangling one, hence isSymLink(); a link to a
    // folder passes as a folder.
    const QFileInfo info(dataDir);
    return (info.exists() || info.isSymLink()) && !info.isDir();
}

} // namespace

QStringList storeFileNames()
{
    const QString databaseName = store::databaseFileName();
    return { databaseName, databaseName + QStringLiteral("-wal"),
        databaseName + QStringLiteral("-shm"), databaseName + QStringLiteral("-journal"),
        store::keyFileName() };
}

QCoro::Task<StoreOpening> openStoreReporting(EncryptedStore::Options options)
{
    StoreOpening opening;
    opening.trouble = Trouble::FolderUnusable;
    if (options.dataDir.isEmpty() || !store::ensureSodium())
        co_return opening;
    const QString dataDir = QDir::cleanPath(QFileInfo(options.dataDir).absoluteFilePath());
    options.dataDir = dataDir;
    opening.place = dataDir;
    QString aside;
    if (standsInTheFoldersPlace(dataDir)) {
        qCWarning(storeLog) << "data folder" << dataDir << "is not a folder";
        aside = store::keepAsideBeside(dataDir);
        if (aside.isEmpty())
            co_return opening;
    }
    // A missing folder is created by the store, for its owner only.
    if (QFileInfo(dataDir).isDir() && !folderUsable(dataDir))
        co_return opening;

    auto store = co_await EncryptedStore::open(options);
    if (!store) {
        // Without a folder there are no files to move, so a second try would gain nothing.
        if (!QFileInfo(dataDir).isDir())
            co_return opening;
        aside = store::keepAsideInDataDir(dataDir, storeFileNames());
        if (aside.isEmpty())
            co_return opening;
        store = co_await EncryptedStore::open(options);
        if (!store)
            co_return opening;
    }
    opening.store = std::move(store);
    opening.trouble = aside.isEmpty() ? Trouble::None : Trouble::KeptAside;
    // Replaces the data folder set earlier: now where the old files lie, or empty when nothing was
    // moved.
    opening.place = aside;
    co_return opening;
}
