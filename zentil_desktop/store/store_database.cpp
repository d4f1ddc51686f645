#include "store/store_database.h"

#include "store/store_log.h"

#include <QFile>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

namespace store {

namespace {

// Resets a statement when a call is done with it, whichever way it returns.
class StatementUse final {
public:
    explicit StatementUse(sqlite3_stmt *statement)
        : statement_(statement)
    {
    }
    ~StatementUse()
    {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse &) = delete;
    StatementUse &operator=(const StatementUse &) = delete;

private:
    sqlite3_stmt *statement_;
};

QString lastError(sqlite3 *connection)
{
    return QString::fromUtf8(sqlite3_errmsg(connection));
}

// Creating the file ourselves with mode 0600 makes SQLite give its -wal and
// -shm files the same mode instead of the umask's usual 0644.
void createOwnerOnlyFile(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

bool execute(sqlite3 *connection, const char *sql)
{
    if (sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    qCWarning(storeLog) << "database statement" << sql << "failed:" << lastError(connection);
    return false;
}

// PRAGMA journal_mode answers with the mode in force, which stays "delete"
// where WAL is impossible (e.g. file systems without shared memory).
void enableWriteAheadLog(sqlite3 *connection)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(connection, "PRAGMA journal_mode=WAL", -1, &statement, nullptr)
        != SQLITE_OK) {
        qCWarning(storeLog) << "cannot switch the database to WAL:" << lastError(connection);
        return;
    }
    if (sqlite3_step(statement) == SQLITE_ROW) {
        const auto mode
            = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        if (mode.compare("wal", Qt::CaseInsensitive) != 0)
            qCWarning(storeLog) << "database journal stays in mode" << mode;
    }
    sqlite3_finalize(statement);
}

bool bindKey(sqlite3_stmt *statement, const QString &key)
{
    const QByteArray utf8 = key.toUtf8();
    return sqlite3_bind_text(statement, 1, utf8.constData(), utf8.size(), SQLITE_TRANSIENT)
        == SQLITE_OK;
}

bool prepare(sqlite3 *connection, const char *sql, sqlite3_stmt **statement)
{
    if (sqlite3_prepare_v3(connection, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr)
        == SQLITE_OK)
        return true;
    qCWarning(storeLog) << "cannot prepare" << sql << ":" << lastError(connection);
    return false;
}

// A damaged file can open and even answer simple reads; its pages and their
// links are checked once, at open, so damage is told before anything is kept.
bool structureIsSound(sqlite3 *connection)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(connection, "PRAGMA quick_check(1)", -1, &statement, nullptr)
        != SQLITE_OK) {
        qCWarning(storeLog) << "cannot check the database:" << lastError(connection);
        return false;
    }
    const bool sound = sqlite3_step(statement) == SQLITE_ROW
        && QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))) == "ok";
    if (!sound)
        qCWarning(storeLog) << "the database's structure is damaged";
    sqlite3_finalize(statement);
    return sound;
}

} // namespace

std::unique_ptr<StoreDatabase> StoreDatabase::open(const QString &path)
{
    const QByteArray nativePath = QFile::encodeName(path);
    createOwnerOnlyFile(nativePath);
    sqlite3 *connection = nullptr;
    // The connection never leaves the worker thread, so SQLite's own locking is not needed.
    const int opened = sqlite3_open_v2(nativePath.constData(), &connection,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<StoreDatabase> database(new StoreDatabase(connection));
    if (opened != SQLITE_OK) {
        qCWarning(storeLog) << "cannot open database" << path << ":" << lastError(connection);
        return nullptr;
    }
    // SQLite opens a file it may not write read-only, without an error.
    if (sqlite3_db_readonly(connection, "main") == 1) {
        qCWarning(storeLog) << "database" << path << "cannot be written";
        return nullptr;
    }
    // Closing would fold the log into the file; a file found damaged, or
    // sealed with another key, is kept aside exactly as it was found.
    sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Another instance of the app may hold the write lock for a moment.
    sqlite3_busy_timeout(connection, 5000);
    enableWriteAheadLog(connection);
    // With WAL, NORMAL keeps the file consistent and skips an fsync per write; a
    // process that dies loses nothing committed, a power cut may lose the last
    // writes (those that must survive it commit with FULL, see inTransaction).
    if (!execute(connection, "PRAGMA synchronous=NORMAL")
        || !execute(
            connection, "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY, value BLOB)")
        || !structureIsSound(connection) || !database->prepareStatements())
        return nullptr;
    return database;
}

StoreDatabase::StoreDatabase(sqlite3 *connection)
    : connection_(connection)
{
}

StoreDatabase::~StoreDatabase()
{
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    // sqlite3_close accepts null, which is what a failed open may leave.
    if (sqlite3_close(connection_) != SQLITE_OK)
        qCWarning(storeLog) << "closing the database failed:" << lastError(connection_);
}

bool StoreDatabase::prepareStatements()
{
    return prepare(connection_, "SELECT value FROM entries WHERE key = ?1", &select_)
        && prepare(connection_,
            "INSERT INTO entries (key, value) VALUES (?1, ?2) "
            "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
            &upsert_)
        && prepare(connection_, "DELETE FROM entries WHERE key = ?1", &delete_);
}

std::optional<QByteArray> StoreDatabase::load(const QString &key)
{
    const StatementUse use(select_);
    if (!bindKey(select_, key))
        return std::nullopt;
    const int step = sqlite3_step(select_);
    if (step == SQLITE_DONE)
        return std::nullopt;
    if (step != SQLITE_ROW) {
        qCWarning(storeLog) << "reading entry" << key << "failed:" << lastError(connection_);
        return std::nullopt;
    }
    const auto *bytes = static_cast<const char *>(sqlite3_column_blob(select_, 0));
    return QByteArray(bytes, sqlite3_column_bytes(select_, 0));
}

bool StoreDatabase::save(const QString &key, QByteArrayView sealed)
{
    const StatementUse use(upsert_);
    const bool bound = bindKey(upsert_, key)
        && sqlite3_bind_blob(upsert_, 2, sealed.data(), sealed.size(), SQLITE_TRANSIENT)
            == SQLITE_OK;
    if (bound && sqlite3_step(upsert_) == SQLITE_DONE)
        return true;
    qCWarning(storeLog) << "writing entry" << key << "failed:" << lastError(connection_);
    return false;
}

bool StoreDatabase::erase(const QString &key)
{
    const StatementUse use(delete_);
    if (bindKey(delete_, key) && sqlite3_step(delete_) == SQLITE_DONE)
        return true;
    qCWarning(storeLog) << "removing entry" << key << "failed:" << lastError(connection_);
    return false;
}

bool StoreDatabase::inTransaction(const std::function<bool()> &body)
{
    // What is written together is what the till promises to keep (a sale
    // kept for later, a checkout under way): its commit reaches the disk
    // before it returns, so not even a power cut loses it.
    if (!execute(connection_, "PRAGMA synchronous=FULL"))
        return false;
    bool committed = execute(connection_, "BEGIN IMMEDIATE");
    if (committed && !(body() && execute(connection_, "COMMIT"))) {
        execute(connection_, "ROLLBACK");
        committed = false;
    }
    execute(connection_, "PRAGMA synchronous=NORMAL");
    return committed;
}

void StoreDatabase::acceptAsSound()
{
    sqlite3_db_config(connection_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

std::vector<std::pair<QString, QByteArray>> StoreDatabase::firstEntries(int count)
{
    std::vector<std::pair<QString, QByteArray>> entries;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(
            connection_, "SELECT key, value FROM entries LIMIT ?1", -1, &statement, nullptr)
        != SQLITE_OK)
        return entries;
    sqlite3_bind_int(statement, 1, count);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const auto *key = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
        const auto *value = static_cast<const char *>(sqlite3_column_blob(statement, 1));
        entries.emplace_back(QString::fromUtf8(key, sqlite3_column_bytes(statement, 0)),
            QByteArray(value, sqlite3_column_bytes(statement, 1)));
    }
    sqlite3_finalize(statement);
    return entries;
}

} // namespace store
