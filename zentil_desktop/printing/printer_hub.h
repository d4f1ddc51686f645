#pragma once

#include "printing/connection/printer_connection.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

struct PrinterEntry {
    QString name; // what the cashier sees and chooses; prints go by this name
    QString description; // model, location, device or folder

    bool operator==(const PrinterEntry &) const = default;
};

struct PrinterDiscovery {
    // Each name once; absent when no connection could list its printers.
    std::optional<QList<PrinterEntry>> printers;
    QStringList errors; // English, one per connection that failed to list
};

struct PrinterHubLimits {
    // The longest a print (connect, send, the printer taking it) may take,
    // waiting behind an earlier print included. The connections keep their
    // own shorter limits; this one holds even if one of them hangs.
    std::chrono::milliseconds print { 15000 };
    std::chrono::milliseconds discovery { 10000 };
};

// Every way this till reaches printers, behind one list of names. The
// connections block, so they run on one worker thread of the hub's own,
// one operation after the other (a printer never gets two receipts mixed).
// Use the hub from the thread that made it.
class PrinterHub final {
public:
    explicit PrinterHub(
        std::vector<std::unique_ptr<PrinterConnection>> connections, PrinterHubLimits limits = {});
    // Waits for an operation still running on the worker.
    ~PrinterHub();
    PrinterHub(const PrinterHub &) = delete;
    PrinterHub &operator=(const PrinterHub &) = delete;

    QCoro::Task<PrinterDiscovery> listPrinters();
    // Connects by name, sends the bytes in one piece, disconnects, whatever happened.
    QCoro::Task<PrintOutcome> printBytes(QString printerName, QByteArray bytes);
    // Connects and disconnects: is the printer there and ready?
    QCoro::Task<PrintOutcome> checkPrinter(QString printerName);

private:
    std::vector<PrinterConnection *> connections() const;

    std::vector<std::unique_ptr<PrinterConnection>> connections_;
    PrinterHubLimits limits_;
    QThreadPool worker_; // declared last: stops before the connections go
};

// The short line the cashier sees for a failure (empty for success).
QString printFailureMessage(PrintFailure failure);

// This machine's connections: CUPS queues and USB device nodes on Linux, the
// print spooler on Windows; the file printer when a receipt folder is set.
std::vector<std::unique_ptr<PrinterConnection>> defaultPrinterConnections(
    const QString &receiptFolder);

// The folder where the till's file printer keeps receipts; empty: none. The
// application gives it from its settings at start-up; a different folder
// drops the till's hub, so the next use makes it with that folder.
void setTillReceiptFolder(const QString &folder);
QString tillReceiptFolder();

// The till's hub, made on first use with this machine's connections and the
// till's receipt folder.
PrinterHub &printerHub();
// Puts another hub in its place (tests).
void replacePrinterHub(std::unique_ptr<PrinterHub> hub);
