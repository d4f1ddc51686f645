#pragma once

#include "printing/connection/printer_connection.h"

#include <chrono>
#include <string>

struct _http_s; // libcups' http_t

struct CupsSettings {
    // "host", "host:port" or the path of cupsd's socket; empty: the user's
    // default (CUPS_SERVER, client.conf), read on the thread that connects.
    std::string server;
    // How long cupsd may take to take a connection or answer one request.
    std::chrono::milliseconds answerLimit { 2000 };
    // How long a sent job may take to be completed before it is cancelled.
    std::chrono::milliseconds completionLimit { 5000 };
};

// The machine's CUPS queues. Every call opens its own connection to cupsd,
// so the per-thread defaults of libcups never matter; still, one thread uses
// an object at a time (the printer hub's worker).
class CupsConnection final : public PrinterConnection {
public:
    explicit CupsConnection(CupsSettings settings = {});
    ~CupsConnection() override;
    CupsConnection(const CupsConnection &) = delete;
    CupsConnection &operator=(const CupsConnection &) = delete;

    PrinterListing listPrinters() override;
    PrintOutcome connect(const std::string &name) override;
    PrintOutcome send(std::string_view bytes) override;
    void disconnect() override;

private:
    PrintOutcome openServer();
    PrintOutcome checkReady(const std::string &name);
    PrintOutcome submit(std::string_view bytes, int &job);

    CupsSettings settings_;
    _http_s *http_ = nullptr;
    std::string queue_; // the connected queue; empty when not connected
};
