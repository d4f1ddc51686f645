#pragma once

#include "store/secret_key.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace store {

// Where the store's secret key is looked for and kept.
struct KeyLocation {
    // Folder of the key file used when no keychain answers.
    QString dataDir;
    // Keychain service holding the key; empty means the key file only.
    QString keychainService;
    // How long the keychain may take to answer before it counts as unavailable.
    int keychainTimeoutMs = 3000;
};

// The key file's name, and its path inside the data folder.
QString keyFileName();
QString keyFilePath(const QString &dataDir);

struct ObtainedKey {
    // Null when no key can be had.
    std::shared_ptr<const SecretKey> key;
    // The key file is there but holds no key: it is damaged, and so is every
    // value it sealed.
    bool keyFileUnusable = false;
};

// The store's secret key: the keychain's entry when it has one, else the key
// file, else a new key kept in the keychain or, when the keychain does not
// answer, in a new key file. No key when the key file is unusable or there is
// nowhere to keep a new key.
QCoro::Task<ObtainedKey> obtainStoreKey(KeyLocation location);

} // namespace store
