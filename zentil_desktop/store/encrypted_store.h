#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

// The encrypted per-user key-value store: an SQLite file (WAL) in the user's
// data folder whose values are each sealed with XChaCha20-Poly1305, the entry's
// key bound as associated data. The secret key lives in the OS keychain; where
// no keychain service answers (headless machines, CI) it lives in a key file
// with mode 0600 beside the data.
//
// All operations run in call order on one worker thread that owns the database,
// so a read always sees every write queued before it, and writes reach the file
// one at a time.
class EncryptedStore final {
public:
    struct Options {
        // Folder of the database and, without a keychain, the key file.
        QString dataDir;
        // Keychain service that holds the key; empty means "key file only".
        QString keychainService;
        // How long to wait for the keychain before falling back to the key file.
        int keychainTimeoutMs = 3000;
    };

    // The store in the user's data folder with the keychain, as the
    // application uses it. ZENTIL_DATA_DIR overrides the folder.
    static Options defaultOptions();

    // Opens (creating when needed) the store; absent when it cannot be opened.
    static QCoro::Task<std::shared_ptr<EncryptedStore>> open(Options options);

    ~EncryptedStore();
    EncryptedStore(const EncryptedStore &) = delete;
    EncryptedStore &operator=(const EncryptedStore &) = delete;

    // The text under key; absent when missing or when it cannot be decrypted
    // (the latter goes to the debug log, never with the value).
    QCoro::Task<std::optional<QString>> read(QString key);
    // Several keys in one trip to the worker; every key asked for is in the map.
    QCoro::Task<std::map<QString, std::optional<QString>>> readMany(QStringList keys);

    // Queued in call order; the caller never waits. Failures go to the debug log.
    void write(QString key, QString value);
    void remove(QString key);
    // Several writes (a value) and removals (none) that reach the file
    // together or not at all, queued like one write; true once they are in
    // the file.
    using Change = std::pair<QString, std::optional<QString>>;
    QCoro::Task<bool> writeTogether(QList<Change> changes);
    // Like write, but the value is encoded on the worker, in queue order, so a
    // large value costs its caller nothing.
    void writeEncoded(QString key, std::function<QString()> encode);
    // Hands the value under key to use, on the worker thread, in queue order.
    void readOnWorker(QString key, std::function<void(std::optional<QString>)> use);

    // The same for a value that is bytes, not text (a large block whose
    // text form would cost a conversion each way): sealed alike, under its key.
    void writeBytes(QString key, QByteArray value);
    // A value read but not opened yet: opening a large one takes longer than
    // the store's queue should wait, so it is opened where it is used, on
    // any thread. Absent when it was not sealed with this store's key for
    // this entry.
    class SealedEntry {
    public:
        QString key;
        std::optional<QByteArray> open() const;

    private:
        friend class EncryptedStore;
        QByteArray sealed_;
        std::shared_ptr<const void> secret_;
    };
    // The first of keys that holds a value; none when none does.
    void readFirstSealedOnWorker(
        QStringList keys, std::function<void(std::optional<SealedEntry>)> use);

    // Completes when everything queued before it has reached the file.
    QCoro::Task<> flush();
    // The same, blocking the caller: for the end of the process, when no
    // event loop runs any more.
    void waitForWrites();

    QString databasePath() const;

    struct Impl;

private:
    explicit EncryptedStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};
