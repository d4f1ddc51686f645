#pragma once

#include "printing/connection/printer_connection.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

// The one printer of this kind: a till has one receipt folder.
inline constexpr const char *kFilePrinterName = "Printer file";

// A "printer" that keeps each receipt as a new file in a folder
// (nota-YYYYMMDD-HHMMSS-mmm.bin, local time), for a till without a printer
// or for a program that picks receipts up. Offered only when a folder is set.
class FilePrinterConnection final : public PrinterConnection {
public:
    explicit FilePrinterConnection(std::string folder);
    ~FilePrinterConnection() override;
    FilePrinterConnection(const FilePrinterConnection &) = delete;
    FilePrinterConnection &operator=(const FilePrinterConnection &) = delete;

    PrinterListing listPrinters() override;
    // Creates the folder if needed and opens the receipt's temporary file,
    // so a folder that cannot be written fails here, before any printing.
    PrintOutcome connect(const std::string &name) override;
    // Writes the bytes and gives the file its final name; never overwrites.
    PrintOutcome send(std::string_view bytes) override;
    void disconnect() override;

private:
    std::string folder_;
    std::FILE *file_ = nullptr;
    std::filesystem::path partPath_; // the temporary file while connected
};

// The name of a receipt printed at `time`; `attempt` > 1 when that name is taken.
std::string receiptFileName(std::chrono::system_clock::time_point time, int attempt = 1);
