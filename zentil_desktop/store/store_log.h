#pragma once

#include <QLoggingCategory>

namespace store {

// Messages of the encrypted store. Entry keys may appear here; values and the
// secret key never do.
Q_DECLARE_LOGGING_CATEGORY(storeLog)

} // namespace store
