/*
 * Defines the logging category through which the store reports its troubles.
 */
#include "store/store_log.h"

namespace store {

Q_LOGGING_CATEGORY(storeLog, "zentil.store")

} // namespace store
