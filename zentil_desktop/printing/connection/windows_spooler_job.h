#pragma once

// What the Windows spooler says about a printer and a job, in our kinds.

#include "printing/connection/printer_connection.h"

#include <string>

// From PRINTER_INFO_2's Status and Attributes: ready for a job, or why not.
PrintOutcome spoolerReadiness(
    unsigned long status, unsigned long attributes, const std::string &name);

// Waits until the spooler has printed the job (or let it go); deletes it when
// the deadline passes or it ends in an error, and says why.
PrintOutcome followSpoolerJob(
    void *printer, const std::string &name, unsigned long job, const Deadline &deadline);
