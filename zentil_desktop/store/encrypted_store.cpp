#include "store/encrypted_store.h"

#include "store/sealed_value.h"
#include "store/secret_key.h"
#include "store/serial_worker.h"
#include "store/store_database.h"
#include "store/store_files.h"
#include "store/store_key.h"
#include "store/store_log.h"
#include "store/wal_check.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>

#include <algorithm>

using store::storeLog;

// Everything the worker thread touches is reached through Impl, which outlives
// every job: its destructor waits for the queue to drain.
struct EncryptedStore::Impl {
    Impl(QString path, std::shared_ptr<const store::SecretKey> secret)
        : databasePath(std::move(path))
        , key(std::move(secret))
    {
    }

    ~Impl()
    {
        // Closing is queued like any other job, so every earlier write lands first.
        worker.post([this] { database.reset(); });
    }

    // Run on the worker thread only.
    std::optional<QString> readEntry(const QString &entryKey)
    {
        const std::optional<QByteArray> sealed = database->load(entryKey);
        if (!sealed)
            return std::nullopt;
        std::optional<QString> value = store::openSealedValue(*key, entryKey, *sealed);
        if (!value)
            qCWarning(storeLog) << "entry" << entryKey
                                << "cannot be decrypted (altered, moved or sealed with another "
                                   "key); reading it as absent";
        return value;
    }

    void writeEntry(const QString &entryKey, const QString &value)
    {
        database->save(entryKey, store::sealValue(*key, entryKey, value));
    }

    void removeEntry(const QString &entryKey) { database->erase(entryKey); }

    // Whether the key opens this store's values. A store that has a value
    // and opens none of them was sealed with another key: its key file was
    // lost, replaced or damaged into another 32 bytes.
    bool keyOpensValues()
    {
        const std::optional<QByteArray> check = database->load(keyCheckEntry);
        if (check && store::openSealedValue(*key, keyCheckEntry, *check))
            return true;
        auto sample = database->firstEntries(keyTrialEntries + 1);
        std::erase_if(sample, [](const auto &entry) { return entry.first == keyCheckEntry; });
        const bool opens = (sample.empty() && !check)
            || std::any_of(sample.begin(), sample.end(), [this](const auto &entry) {
                   return store::openSealedValue(*key, entry.first, entry.second).has_value();
               });
        if (opens)
            writeEntry(keyCheckEntry, keyCheckText);
        else
            qCWarning(storeLog) << "the key does not open the store's values";
        return opens;
    }

    // An entry written with every new store; it opening proves the key.
    static inline const QString keyCheckEntry = QStringLiteral("zentil_store_check");
    static inline const QString keyCheckText = QStringLiteral("zentil_desktop");
    static constexpr int keyTrialEntries = 8;

    const QString databasePath;
    const std::shared_ptr<const store::SecretKey> key;
    std::unique_ptr<store::StoreDatabase> database;
    // Last member: destroyed first, so the drain happens while the rest still exists.
    store::SerialWorker worker;
};

namespace {

// QCoro's Task cannot take a bare nullptr for a shared_ptr result.
std::shared_ptr<EncryptedStore> noStore()
{
    return {};
}

// Creates the folder and its parents; the folder itself only its owner may enter.
bool prepareDataDir(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    if (info.exists()) {
        qCWarning(storeLog) << "data folder" << path << "is not a folder";
        return false;
    }
    QDir().mkpath(info.absolutePath());
    if (::mkdir(QFile::encodeName(path).constData(), S_IRWXU) == 0 || QFileInfo(path).isDir())
        return true;
    qCWarning(storeLog) << "cannot create data folder" << path;
    return false;
}

// Runs on the worker: opens the database and proves the key on it.
bool openDatabase(EncryptedStore::Impl &impl)
{
    impl.database = store::StoreDatabase::open(impl.databasePath);
    if (!impl.database || !impl.keyOpensValues())
        return false;
    impl.database->acceptAsSound();
    return true;
}

} // namespace

EncryptedStore::Options EncryptedStore::defaultOptions()
{
    Options options;
    options.dataDir = qEnvironmentVariableIsEmpty("ZENTIL_DATA_DIR")
        ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        : qEnvironmentVariable("ZENTIL_DATA_DIR");
    options.keychainService = QStringLiteral("zentil_desktop");
    return options;
}

QCoro::Task<std::shared_ptr<EncryptedStore>> EncryptedStore::open(Options options)
{
    if (options.dataDir.isEmpty()) {
        qCWarning(storeLog) << "no data folder given; the store cannot be opened";
        co_return noStore();
    }
    const QString dataDir = QDir::cleanPath(QFileInfo(options.dataDir).absoluteFilePath());
    if (!store::ensureSodium() || !prepareDataDir(dataDir))
        co_return noStore();

    // Filled in by name: GCC 12 destroys a braced temporary inside a co_await
    // expression twice.
    store::KeyLocation location;
    location.dataDir = dataDir;
    location.keychainService = options.keychainService;
    location.keychainTimeoutMs = options.keychainTimeoutMs;
    store::ObtainedKey obtained = co_await store::obtainStoreKey(std::move(location));
    if (!obtained.key)
        co_return noStore();

    const QString databasePath = QDir(dataDir).filePath(store::databaseFileName());
    // A log another instance is writing cannot be judged; this one then
    // simply opens what that instance keeps.
    if (!store::databaseIsOpenElsewhere(databasePath + QStringLiteral("-shm"))
        && store::writeAheadLogIsDamaged(databasePath + QStringLiteral("-wal")))
        co_return noStore();
    auto impl = std::make_unique<Impl>(databasePath, std::move(obtained.key));
    Impl *opening = impl.get();
    const QFuture<bool> openedDatabase
        = opening->worker.submit([opening] { return openDatabase(*opening); });
    if (!co_await openedDatabase)
        co_return noStore();
    co_return std::shared_ptr<EncryptedStore>(new EncryptedStore(std::move(impl)));
}

EncryptedStore::EncryptedStore(std::unique_ptr<Impl> impl)
    : d(std::move(impl))
{
}

EncryptedStore::~EncryptedStore() = default;

// The coroutines below queue their job before their first suspension, so call
// order is queue order. After the co_await they touch nothing of the store: it
// may be gone by the time the caller's thread resumes them. The job is queued in
// a statement of its own because GCC 12 destroys a lambda that is a temporary
// inside a co_await expression twice.

QCoro::Task<std::optional<QString>> EncryptedStore::read(QString key)
{
    Impl *impl = d.get();
    const QFuture<std::optional<QString>> value
        = impl->worker.submit([impl, key] { return impl->readEntry(key); });
    co_return co_await value;
}

QCoro::Task<std::map<QString, std::optional<QString>>> EncryptedStore::readMany(QStringList keys)
{
    Impl *impl = d.get();
    const QFuture<std::map<QString, std::optional<QString>>> values
        = impl->worker.submit([impl, keys] {
              std::map<QString, std::optional<QString>> found;
              for (const QString &key : keys)
                  found[key] = impl->readEntry(key);
              return found;
          });
    co_return co_await values;
}

void EncryptedStore::write(QString key, QString value)
{
    Impl *impl = d.get();
    impl->worker.post(
        [impl, key = std::move(key), value = std::move(value)] { impl->writeEntry(key, value); });
}

QCoro::Task<bool> EncryptedStore::writeTogether(QList<Change> changes)
{
    Impl *impl = d.get();
    const QFuture<bool> written = impl->worker.submit([impl, changes = std::move(changes)] {
        const bool done = impl->database->inTransaction([&] {
            return std::all_of(changes.begin(), changes.end(), [impl](const Change &change) {
                const auto &[key, value] = change;
                return value ? impl->database->save(key, store::sealValue(*impl->key, key, *value))
                             : impl->database->erase(key);
            });
        });
        if (!done)
            qCWarning(storeLog) << "writing" << changes.size() << "entries together failed";
        return done;
    });
    co_return co_await written;
}

void EncryptedStore::writeEncoded(QString key, std::function<QString()> encode)
{
    Impl *impl = d.get();
    impl->worker.post([impl, key = std::move(key), encode = std::move(encode)] {
        impl->writeEntry(key, encode());
    });
}

void EncryptedStore::readOnWorker(QString key, std::function<void(std::optional<QString>)> use)
{
    Impl *impl = d.get();
    impl->worker.post(
        [impl, key = std::move(key), use = std::move(use)] { use(impl->readEntry(key)); });
}

void EncryptedStore::writeBytes(QString key, QByteArray value)
{
    Impl *impl = d.get();
    impl->worker.post([impl, key = std::move(key), value = std::move(value)] {
        impl->database->save(key, store::sealBytes(*impl->key, key, value));
    });
}

std::optional<QByteArray> EncryptedStore::SealedEntry::open() const
{
    const auto *secret = static_cast<const store::SecretKey *>(secret_.get());
    std::optional<QByteArray> value = store::openSealedBytes(*secret, key, sealed_);
    if (!value)
        qCWarning(storeLog) << "entry" << key
                            << "cannot be decrypted (altered, moved or sealed with another key); "
                               "reading it as absent";
    return value;
}

void EncryptedStore::readFirstSealedOnWorker(
    QStringList keys, std::function<void(std::optional<SealedEntry>)> use)
{
    Impl *impl = d.get();
    impl->worker.post([impl, keys = std::move(keys), use = std::move(use)] {
        for (const QString &key : keys) {
            if (std::optional<QByteArray> sealed = impl->database->load(key)) {
                SealedEntry entry;
                entry.key = key;
                entry.sealed_ = std::move(*sealed);
                entry.secret_ = impl->key;
                use(std::move(entry));
                return;
            }
        }
        use(std::nullopt);
    });
}

void EncryptedStore::remove(QString key)
{
    Impl *impl = d.get();
    impl->worker.post([impl, key = std::move(key)] { impl->removeEntry(key); });
}

QCoro::Task<> EncryptedStore::flush()
{
    // Every write commits on its own, so having run is having reached the file.
    const QFuture<void> done = d->worker.submit([] {});
    co_await done;
}

void EncryptedStore::waitForWrites()
{
    d->worker.submit([] {}).waitForFinished();
}

QString EncryptedStore::databasePath() const
{
    return d->databasePath;
}
