/*
 * Supplies the failure names, the builders of outcomes and listings, and the deadline arithmetic
 * that the printer connections share.
 */
#include "printing/connection/printer_connection.h"

#include <utility>

const char *printFailureName(PrintFailure failure)
{
    switch (failure) {
    case PrintFailure::None:
        return "none";
    case PrintFailure::NoPrinterChosen:
        return "no printer chosen";
    case PrintFailure::ServiceNotRunning:
        return "printing service not running";
    case PrintFailure::NoSuchPrinter:
        return "no such printer";
    case PrintFailure::AccessDenied:
        return "access denied";
    case PrintFailure::PrinterOffline:
        return "printer offline";
    case PrintFailure::PrinterNotReady:
        return "printer not ready";
    case PrintFailure::SendFailed:
        return "send failed";
    case PrintFailure::NotCompletedInTime:
        return "not completed in time";
    }
    // Reached only by a value outside the enum. Without a default label, compilers can warn when a
    // new kind has no case.
    return "unknown";
}

PrintOutcome PrintOutcome::failed(PrintFailure failure, std::string detail)
{
    return { failure, std::move(detail) };
}

// An empty vector still means discovery worked; only failed() leaves printers absent.
PrinterListing PrinterListing::found(std::vector<PrinterInfo> printers)
{
    return { std::move(printers), {} };
}

PrinterListing PrinterListing::failed(std::string error)
{
    return { std::nullopt, std::move(error) };
}

std::chrono::milliseconds Deadline::remaining() const
{
    // The cast cuts off fractions: with 0.7 ms left this gives 0 although passed() is still false.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end_ - Clock::now());
    return left.count() > 0 ? left : std::chrono::milliseconds(0);
}
