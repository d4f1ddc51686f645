#pragma once

#include <QString>

namespace store {

// The database's file in the data folder; SQLite keeps its log and shared
// memory beside it under this name with "-wal" and "-shm".
inline QString databaseFileName()
{
    return QStringLiteral("state.sqlite3");
}

} // namespace store
