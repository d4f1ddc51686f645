#include "store/store_aside.h"

#include "store/store_log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace store {

namespace {

QString timestamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

// A name not taken yet: two damaged starts within a second get two folders.
QString freePath(const QString &wanted)
{
    QString path = wanted;
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = wanted + QLatin1Char('-') + QString::number(n);
    return path;
}

// rename() moves files and folders alike, and never copies. A file already
// gone was moved by another instance of the till starting on the same folder.
bool moveEntry(const QString &from, const QString &to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0
        || errno == ENOENT)
        return true;
    qCWarning(storeLog) << "cannot move" << from << "aside";
    return false;
}

} // namespace

QString keepAsideInDataDir(const QString &dataDir, const QStringList &names)
{
    const QString aside = freePath(QDir(dataDir).filePath(QStringLiteral("rusak-") + timestamp()));
    if (::mkdir(QFile::encodeName(aside).constData(), S_IRWXU) != 0) {
        qCWarning(storeLog) << "cannot create" << aside;
        return {};
    }
    const QDir from(dataDir);
    for (const QString &name : names) {
        const QString path = from.filePath(name);
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            continue;
        if (!moveEntry(path, QDir(aside).filePath(name)))
            return {};
    }
    qCWarning(storeLog) << "the damaged store was moved to" << aside;
    return aside;
}

QString keepAsideBeside(const QString &path)
{
    const QString aside = freePath(path + QStringLiteral(".rusak-") + timestamp());
    if (!moveEntry(path, aside))
        return {};
    qCWarning(storeLog) << "what stood in place of the data folder was moved to" << aside;
    return aside;
}

} // namespace store
