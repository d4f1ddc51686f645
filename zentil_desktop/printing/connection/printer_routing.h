#pragma once

// Several connections as one: a printer is known by its name alone, and the
// connection that has that name prints to it.

#include "printing/connection/printer_connection.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CombinedListing {
    // Each name once, the first connection's entry winning; absent only when
    // every connection failed to list.
    std::optional<std::vector<PrinterInfo>> printers;
    std::vector<std::string> errors; // of the connections that failed
};

CombinedListing listEveryPrinter(const std::vector<PrinterConnection *> &connections);

// Connects to the printer of that name through the first connection that
// has it, sends, and disconnects whatever happened. When none connects, the
// most telling failure wins (a stopped queue over "no such printer").
PrintOutcome printThrough(const std::vector<PrinterConnection *> &connections,
    const std::string &name, std::string_view bytes);

// Connects and disconnects: is the printer there and ready?
PrintOutcome checkThrough(
    const std::vector<PrinterConnection *> &connections, const std::string &name);
