#pragma once

// Windows only: printers through the print spooler, jobs in RAW mode so the
// ESC/POS bytes reach the printer untouched.

#include "printing/connection/printer_connection.h"

#include <chrono>
#include <string>

struct WindowsSpoolerSettings {
    // How long a spooled job may take to be printed before it is deleted.
    std::chrono::milliseconds completionLimit { 5000 };
};

class WindowsSpoolerConnection final : public PrinterConnection {
public:
    explicit WindowsSpoolerConnection(WindowsSpoolerSettings settings = {});
    ~WindowsSpoolerConnection() override;
    WindowsSpoolerConnection(const WindowsSpoolerConnection &) = delete;
    WindowsSpoolerConnection &operator=(const WindowsSpoolerConnection &) = delete;

    // The names shown in "Printers & scanners".
    PrinterListing listPrinters() override;
    PrintOutcome connect(const std::string &name) override;
    PrintOutcome send(std::string_view bytes) override;
    void disconnect() override;

private:
    PrintOutcome spool(std::string_view bytes, unsigned long &job);

    WindowsSpoolerSettings settings_;
    void *printer_ = nullptr; // HANDLE from OpenPrinterW
    std::string name_;
};
