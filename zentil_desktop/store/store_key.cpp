#include "store/store_key.h"

#include "store/key_file.h"
#include "store/sealed_value.h"
#include "store/store_log.h"

#include <QCoro/QCoroSignal>
#include <QDir>

#include <qt6keychain/keychain.h>

#include <algorithm>
#include <chrono>

namespace store {

namespace {

const QString keychainEntryName = QStringLiteral("state-store-key");

enum class KeychainAnswer { Found, NotFound, Unavailable };

struct KeychainRead {
    KeychainAnswer answer = KeychainAnswer::Unavailable;
    QByteArray bytes;
};

// Starts job and waits for it at most timeoutMs; false when it did not answer
// in time. The caller owns a job that answered; one that did not deletes itself
// whenever it ends, since nobody is left to read it.
QCoro::Task<bool> answersInTime(QKeychain::Job *job, int timeoutMs)
{
    job->setAutoDelete(false);
    // Waiting starts before the job does, so an answer cannot slip past.
    auto finished
        = qCoro(job, &QKeychain::Job::finished, std::chrono::milliseconds(std::max(timeoutMs, 0)));
    job->start();
    const bool answered = (co_await finished).has_value();
    if (!answered)
        job->setAutoDelete(true);
    co_return answered;
}

void logKeychainError(const char *action, const QKeychain::Job &job)
{
    qCWarning(storeLog) << "keychain" << action << "failed with error" << job.error() << ":"
                        << job.errorString() << "- using the key file";
}

KeychainRead describeAnswer(const QKeychain::ReadPasswordJob &job)
{
    KeychainRead read;
    if (job.error() == QKeychain::NoError) {
        read.answer = KeychainAnswer::Found;
        read.bytes = job.binaryData();
    } else if (job.error() == QKeychain::EntryNotFound) {
        read.answer = KeychainAnswer::NotFound;
    } else {
        logKeychainError("read", job);
    }
    return read;
}

QCoro::Task<KeychainRead> readFromKeychain(QString service, int timeoutMs)
{
    auto *job = new QKeychain::ReadPasswordJob(service);
    job->setKey(keychainEntryName);
    if (!co_await answersInTime(job, timeoutMs)) {
        qCWarning(storeLog) << "keychain did not answer within" << timeoutMs
                            << "ms - using the key file";
        co_return KeychainRead();
    }
    KeychainRead read = describeAnswer(*job);
    job->deleteLater();
    co_return read;
}

QCoro::Task<bool> storeInKeychain(
    QString service, std::shared_ptr<const SecretKey> key, int timeoutMs)
{
    auto *job = new QKeychain::WritePasswordJob(service);
    job->setKey(keychainEntryName);
    job->setBinaryData(QByteArray(reinterpret_cast<const char *>(key->data()), SecretKey::size));
    if (!co_await answersInTime(job, timeoutMs)) {
        qCWarning(storeLog) << "keychain did not store the key within" << timeoutMs
                            << "ms - using the key file";
        co_return false;
    }
    const bool stored = job->error() == QKeychain::NoError;
    if (!stored)
        logKeychainError("write", *job);
    job->deleteLater();
    co_return stored;
}

// An entry that is not a key cannot have sealed anything: the key file is
// used instead, as when the keychain does not answer.
std::shared_ptr<const SecretKey> keyFromKeychainEntry(QByteArray bytes)
{
    auto key = SecretKey::fromBytes(bytes);
    wipe(bytes);
    if (!key)
        qCWarning(storeLog) << "keychain entry" << keychainEntryName << "is not a"
                            << SecretKey::size << "byte key - using the key file";
    return key;
}

std::shared_ptr<const SecretKey> keepInKeyFile(
    const QString &path, std::shared_ptr<const SecretKey> key)
{
    switch (writeKeyFile(path, *key)) {
    case KeyFileWrite::Written:
        return key;
    case KeyFileWrite::AlreadyExists:
        // Another instance won the race; its key is the one its values use.
        return readKeyFile(path).key;
    case KeyFileWrite::Failed:
        break;
    }
    return nullptr;
}

} // namespace

QString keyFileName()
{
    return QStringLiteral("store.key");
}

QString keyFilePath(const QString &dataDir)
{
    return QDir(dataDir).filePath(keyFileName());
}

QCoro::Task<ObtainedKey> obtainStoreKey(KeyLocation location)
{
    ObtainedKey obtained;
    if (!ensureSodium())
        co_return obtained;
    bool keychainAnswers = !location.keychainService.isEmpty();
    if (keychainAnswers) {
        KeychainRead read
            = co_await readFromKeychain(location.keychainService, location.keychainTimeoutMs);
        if (read.answer == KeychainAnswer::Found) {
            obtained.key = keyFromKeychainEntry(std::move(read.bytes));
            if (obtained.key)
                co_return obtained;
        }
        keychainAnswers = read.answer == KeychainAnswer::NotFound;
    }

    const QString path = keyFilePath(location.dataDir);
    removeAbandonedKeyFiles(path);
    KeyFileContent fromFile = readKeyFile(path);
    if (fromFile.status != KeyFileContent::Status::Missing) {
        obtained.key = std::move(fromFile.key);
        obtained.keyFileUnusable = fromFile.status == KeyFileContent::Status::Unusable;
        co_return obtained;
    }

    auto key = SecretKey::generate();
    // A keychain that just failed to read is not asked again: it would only
    // double the wait before the key file is used.
    if (keychainAnswers
        && co_await storeInKeychain(location.keychainService, key, location.keychainTimeoutMs)) {
        obtained.key = std::move(key);
        co_return obtained;
    }
    obtained.key = keepInKeyFile(path, std::move(key));
    co_return obtained;
}

} // namespace store
