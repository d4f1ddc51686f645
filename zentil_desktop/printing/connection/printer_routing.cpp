/*
 * Treats several printer connections as one, asking them in the order given. Listing merges what
 * they offer, while printing and checking share one template that finds the first connection to
 * accept the name, runs an action on it and disconnects it. The connections are borrowed, so they
 * have to outlive the call.
 */
#include "printing/connection/printer_routing.h"

#include <algorithm>

namespace {

bool named(const std::vector<PrinterInfo> &printers, const std::string &name)
{
    return std::any_of(
        printers.begin(), printers.end(), [&name](const PrinterInfo &p) { return p.name == name; });
}

// Runs `use` on the connection that takes the name; disconnects each one tried.
template <typename Use>
PrintOutcome throughFirstThatConnects(
    const std::vector<PrinterConnection *> &connections, const std::string &name, Use use)
{
    if (name.empty())
        return PrintOutcome::failed(PrintFailure::NoPrinterChosen, "no printer chosen");
    // Starts out as a success, which here means "nothing worth telling yet". The first failure
    // other than NoSuchPrinter is kept: NoSuchPrinter, AccessDenied, PrinterOffline in turn report
    // AccessDenied.
    PrintOutcome telling;
    std::string tried;
    for (PrinterConnection *connection : connections) {
        PrintOutcome connected = connection->connect(name);
        if (connected.ok()) {
            // This result is final even when it is a failure: trying another connection after a
            // partial send could print the receipt twice.
            PrintOutcome used = use(*connection);
            connection->disconnect();
            return used;
        }
        connection->disconnect();
        if (connected.failure != PrintFailure::NoSuchPrinter && telling.ok())
            telling = connected;
        tried += (tried.empty() ? "" : "; ") + connected.detail;
    }
    if (!telling.ok())
        return telling;
    return PrintOutcome::failed(
        PrintFailure::NoSuchPrinter, "no printer named \"" + name + "\" (" + tried + ")");
}

} // namespace

CombinedListing listEveryPrinter(const std::vector<PrinterConnection *> &connections)
{
    CombinedListing combined;
    std::vector<PrinterInfo> printers;
    // No connections at all counts as an empty listing, not as a failed one.
    bool anyListed = connections.empty();
    for (PrinterConnection *connection : connections) {
        PrinterListing listing = connection->listPrinters();
        if (!listing.printers) {
            combined.errors.push_back(listing.error);
            continue;
        }
        anyListed = true;
        for (PrinterInfo &printer : *listing.printers) {
            // The first connection to offer a name keeps it, matching the order in which printing
            // tries them.
            if (!named(printers, printer.name))
                printers.push_back(std::move(printer));
        }
    }
    // One working connection is enough; printers stays unset only when each of them failed.
    if (anyListed)
        combined.printers = std::move(printers);
    return combined;
}

PrintOutcome printThrough(const std::vector<PrinterConnection *> &connections,
    const std::string &name, std::string_view bytes)
{
    return throughFirstThatConnects(
        connections, name, [bytes](PrinterConnection &c) { return c.send(bytes); });
}

// Sends nothing: the checks made by connect are the whole answer.
PrintOutcome checkThrough(
    const std::vector<PrinterConnection *> &connections, const std::string &name)
{
    return throughFirstThatConnects(
        connections, name, [](PrinterConnection &) { return PrintOutcome::success(); });
}
