#pragma once

#include "store/encrypted_store.h"

#include <QString>
#include <QStringList>

// Opening the store as the till does at start: a damaged store is never used
// as it is nor lost, and what was found is told.

// What opening the store found, so the cashier can be told once.
struct StoreOpening {
    enum class Trouble {
        None,
        // The old files were damaged and now lie in `place`; the store is fresh.
        KeptAside,
        // The data folder `place` cannot be written; there is no store.
        FolderUnusable,
    };
    std::shared_ptr<EncryptedStore> store;
    Trouble trouble = Trouble::None;
    QString place;
};

// Opens the store; when it cannot be opened as it is (a database SQLite
// cannot open or whose pages do not check, a damaged log, a key file that
// holds no key, a key that opens none of the values), its files are moved
// aside and a fresh store is opened instead. A file standing where the data
// folder belongs is moved aside too.
QCoro::Task<StoreOpening> openStoreReporting(EncryptedStore::Options options);

// The names in the data folder that make the store: the database, its log,
// shared memory and journal, and the key file.
QStringList storeFileNames();

namespace secure_storage {
// What opening the user's store found (secure_storage::userStore): trouble to
// tell the cashier, and where. Its store member is left empty.
StoreOpening userStoreOpening();
} // namespace secure_storage
