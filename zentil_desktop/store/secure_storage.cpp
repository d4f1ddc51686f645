#include "store/secure_storage.h"

#include "store/persisted_values.h"

namespace secure_storage {

QCoro::Task<std::shared_ptr<EncryptedStore>> userStore()
{
    static std::shared_ptr<EncryptedStore> store;
    if (!store)
        store = co_await EncryptedStore::open(EncryptedStore::defaultOptions());
    co_return store;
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

} // namespace secure_storage
