#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace store {

// The SQLite file holding one sealed value per entry key. It knows nothing of
// encryption. Opened, used and closed on the store's worker thread only.
class StoreDatabase final {
public:
    // Opens or creates the file in WAL mode and checks its structure; null
    // when it cannot be opened and written, or is damaged.
    static std::unique_ptr<StoreDatabase> open(const QString &path);

    ~StoreDatabase();
    StoreDatabase(const StoreDatabase &) = delete;
    StoreDatabase &operator=(const StoreDatabase &) = delete;

    // The sealed value under key; absent when there is none or it cannot be read.
    std::optional<QByteArray> load(const QString &key);
    bool save(const QString &key, QByteArrayView sealed);
    bool erase(const QString &key);
    // Runs `body` in one transaction: all its changes reach the file, or none
    // (rolled back when it returns false).
    bool inTransaction(const std::function<bool()> &body);
    // The store's key opens this file: closing may fold the log into it again.
    void acceptAsSound();
    // Up to count entries, whichever come first: a sample to try the key on.
    std::vector<std::pair<QString, QByteArray>> firstEntries(int count);

private:
    explicit StoreDatabase(sqlite3 *connection);
    bool prepareStatements();

    sqlite3 *connection_ = nullptr;
    sqlite3_stmt *select_ = nullptr;
    sqlite3_stmt *upsert_ = nullptr;
    sqlite3_stmt *delete_ = nullptr;
};

} // namespace store
