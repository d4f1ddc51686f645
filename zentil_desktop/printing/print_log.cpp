/*
 * Defines the logging category that filter rules address as zentil.print.
 */
#include "printing/print_log.h"

Q_LOGGING_CATEGORY(lcPrint, "zentil.print")
