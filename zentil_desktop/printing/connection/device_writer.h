#pragma once

// Writing to a printer's device node (POSIX): never blocking past a deadline,
// and never killed by a reader that went away.

#include "printing/connection/printer_connection.h"

#include <string>
#include <string_view>

struct OpenedDevice {
    int fd = -1; // -1 when the outcome says why not
    PrintOutcome outcome;
};

OpenedDevice openDeviceForWriting(const std::string &path);

PrintOutcome writeWithin(
    int fd, std::string_view bytes, const Deadline &deadline, const std::string &path);
