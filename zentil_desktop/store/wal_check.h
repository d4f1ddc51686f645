#pragma once

#include <QString>

namespace store {

// Whether the write-ahead log beside a database was damaged after it was
// written: a header that is not a log's, or a log that goes on with whole
// commits after a frame that does not check. SQLite itself would quietly stop
// reading at that frame and so drop every commit after it.
//
// A log cut short, or whose last transaction stops midway, is what a crash
// leaves; SQLite drops the unfinished part on purpose, so those are not
// damage. Missing and empty logs are not damage either.
bool writeAheadLogIsDamaged(const QString &walPath);

// Whether a connection of another process has the database open: its log is
// then live and may be mid-write, so it cannot be judged.
bool databaseIsOpenElsewhere(const QString &shmPath);

} // namespace store
