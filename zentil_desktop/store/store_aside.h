#pragma once

#include <QString>
#include <QStringList>

namespace store {

// Damaged files are never deleted: they are moved out of the store's way,
// kept for whoever can recover them, and named where the cashier is told.

// Moves the named entries of dataDir (files or folders) into a new folder
// "rusak-<yyyyMMdd-HHmmss>" inside it, readable by the owner only. Its path,
// or empty when one of them could not be moved.
QString keepAsideInDataDir(const QString &dataDir, const QStringList &names);

// Renames what stands at path, a file where a folder belongs, to
// "<path>.rusak-<yyyyMMdd-HHmmss>" beside it. The new path, or empty.
QString keepAsideBeside(const QString &path);

} // namespace store
