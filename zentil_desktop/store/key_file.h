#pragma once

#include "store/secret_key.h"

#include <QString>

#include <memory>

namespace store {

// The secret key kept in a file readable by its owner only, for machines where
// no keychain answers.

struct KeyFileContent {
    enum class Status { Missing, Loaded, Unusable };
    Status status = Status::Missing;
    // Set only when status is Loaded.
    std::shared_ptr<const SecretKey> key;
};

// Reads the key file at path, first tightening a mode wider than 0600. A file
// that cannot be read or is not exactly one key long is Unusable: replacing it
// would orphan every value sealed with the key it once held.
KeyFileContent readKeyFile(const QString &path);

enum class KeyFileWrite { Written, AlreadyExists, Failed };

// Creates the key file at path with mode 0600 holding key. It appears complete
// or not at all, and never replaces a file that is already there.
KeyFileWrite writeKeyFile(const QString &path, const SecretKey &key);

// Removes the temporary files a writeKeyFile stopped midway (a killed
// process) left beside path. Only those older than a minute: a younger one
// may be another instance's write in progress.
void removeAbandonedKeyFiles(const QString &path);

} // namespace store
