#include "store/secure_storage.h"

#include "store/persisted_values.h"
#include "store/store_opening.h"

#include <QCoreApplication>

namespace secure_storage {

namespace {
// The store shared by every caller once opened.
std::shared_ptr<EncryptedStore> openedUserStore;
// What its opening found.
StoreOpening userStoreReport;
} // namespace

QCoro::Task<std::shared_ptr<EncryptedStore>> userStore()
{
    if (!openedUserStore) {
        // Built in statements of their own: GCC 12 mishandles temporaries
        // made inside a co_await expression.
        auto opening = openStoreReporting(EncryptedStore::defaultOptions());
        StoreOpening report = co_await std::move(opening);
        auto store = std::move(report.store);
        if (!openedUserStore)
            userStoreReport = report;
        if (!openedUserStore && store) {
            openedUserStore = std::move(store);
            // The state store and the sign-in keep the store for the whole
            // process, so its queue is drained here: a write made just before
            // the window closes still reaches the file.
            qAddPostRoutine([] {
                if (openedUserStore)
                    openedUserStore->waitForWrites();
            });
        }
    }
    // An explicit copy: GCC 12 moves from a named object in co_return even
    // when it is not a local.
    std::shared_ptr<EncryptedStore> shared = openedUserStore;
    co_return shared;
}

QCoro::Task<std::optional<QString>> getString(std::shared_ptr<EncryptedStore> store, QString key)
{
    co_return co_await store->read(std::move(key));
}

QCoro::Task<std::optional<qint64>> getInt(std::shared_ptr<EncryptedStore> store, QString key)
{
    co_return persisted::decodeInt(co_await store->read(std::move(key)));
}

QCoro::Task<std::optional<QStringList>> getStringList(
    std::shared_ptr<EncryptedStore> store, QString key)
{
    co_return persisted::decodeStringList(co_await store->read(std::move(key)));
}

void setString(EncryptedStore &store, const QString &key, const QString &value)
{
    store.write(key, value);
}

void setInt(EncryptedStore &store, const QString &key, qint64 value)
{
    store.write(key, QString::number(value));
}

void setStringList(EncryptedStore &store, const QString &key, const QStringList &value)
{
    store.write(key, writeCsvRow(value));
}

StoreOpening userStoreOpening()
{
    return userStoreReport;
}

} // namespace secure_storage
