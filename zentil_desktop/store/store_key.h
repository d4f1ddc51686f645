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

// The key file's name inside the data folder.
QString keyFilePath(const QString &dataDir);

// The store's secret key: the keychain's entry when it has one, else the key
// file, else a new key kept in the keychain or, when the keychain does not
// answer, in a new key file. Null when no key can be had (an unusable key file
// or nowhere to keep a new key).
QCoro::Task<std::shared_ptr<const SecretKey>> obtainStoreKey(KeyLocation location);

} // namespace store
