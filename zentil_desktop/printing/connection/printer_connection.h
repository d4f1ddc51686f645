#pragma once

// The printer connections: how receipt bytes reach a printer. Plain C++ with
// std types only, so the Windows build (without Qt) shares it.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Why a print did not reach the printer. The cashier sees a short line per
// kind; the detail of the outcome goes to the debug log.
enum class PrintFailure {
    None,
    NoPrinterChosen, // an empty printer name
    ServiceNotRunning, // the printing service (CUPS, the spooler) did not answer
    NoSuchPrinter, // no printer of that name
    AccessDenied, // the printer exists but this user may not use it
    PrinterOffline, // unplugged, switched off, nobody reading the device
    PrinterNotReady, // stopped, paused or not accepting jobs
    SendFailed, // the bytes did not all go out, or the job failed
    NotCompletedInTime, // the printer did not take the job in time; it was cancelled
};

// A stable English name of the kind, for logs and tests.
const char *printFailureName(PrintFailure failure);

struct PrintOutcome {
    PrintFailure failure = PrintFailure::None;
    std::string detail; // English, for the debug log; never the printed bytes

    bool ok() const { return failure == PrintFailure::None; }
    static PrintOutcome success() { return {}; }
    static PrintOutcome failed(PrintFailure failure, std::string detail);
};

struct PrinterInfo {
    std::string name; // what a person recognises and what connect() takes
    std::string description; // model, location or path: shown beside the name
};

// The printers one connection offers now, or why it could not tell.
struct PrinterListing {
    std::optional<std::vector<PrinterInfo>> printers; // absent: discovery failed
    std::string error; // set when printers is absent

    static PrinterListing found(std::vector<PrinterInfo> printers);
    static PrinterListing failed(std::string error);
};

// One way of reaching printers (a print service, device nodes, a folder).
// Not thread-safe: one thread uses an object at a time. connect, send and
// disconnect follow each other; a print is done when send() reports success,
// which means the printer took the bytes, not merely that a queue accepted them.
class PrinterConnection {
public:
    virtual ~PrinterConnection() = default;

    virtual PrinterListing listPrinters() = 0;
    // Checks the printer is there and ready; keeps what send() needs.
    virtual PrintOutcome connect(const std::string &name) = 0;
    virtual PrintOutcome send(std::string_view bytes) = 0;
    // Safe to call in any state, also twice.
    virtual void disconnect() = 0;
};

// A point in time a blocking step must not pass.
class Deadline {
public:
    using Clock = std::chrono::steady_clock;

    explicit Deadline(std::chrono::milliseconds limit)
        : end_(Clock::now() + limit)
    {
    }
    bool passed() const { return Clock::now() >= end_; }
    // What is left, at least zero.
    std::chrono::milliseconds remaining() const;

private:
    Clock::time_point end_;
};
