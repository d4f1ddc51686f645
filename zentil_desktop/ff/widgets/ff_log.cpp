/*
 * Defines the logging category under which UI warnings can be filtered.
 */
#include "ff/widgets/ff_log.h"

Q_LOGGING_CATEGORY(lcUi, "zentil.ui")
