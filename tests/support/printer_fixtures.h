#pragma once

#include "printing/connection/printer_connection.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <thread>

namespace test_support {

// USB printer device nodes in a temporary folder, as the kernel's usblp
// driver would make them: <dev>/lpN (a file or a FIFO) and the IEEE 1284 id
// in <sys>/lpN/device/ieee1284_id.
class FakeUsbDevices final {
public:
    FakeUsbDevices();
    bool isValid() const { return dir_.isValid(); }
    QString deviceFolder() const;
    QString sysfsFolder() const;
    QString nodePath(const QString &node) const;

    // A node that takes whatever is written (a file); no id file when `id` is empty.
    void addFile(const QString &node, const QByteArray &id);
    // A node that takes bytes only while someone reads it (a FIFO).
    void addFifo(const QString &node, const QByteArray &id);
    QByteArray nodeBytes(const QString &node) const;

private:
    void addId(const QString &node, const QByteArray &id);
    QTemporaryDir dir_;
};

// The printer's side of a FIFO node: reads everything, or holds the FIFO
// open without reading (a printer that stopped taking bytes).
class FifoReader final {
public:
    enum Mode { Reads, NeverReads };
    explicit FifoReader(const QString &path, Mode mode = Reads);
    ~FifoReader();
    FifoReader(const FifoReader &) = delete;
    FifoReader &operator=(const FifoReader &) = delete;

    // Everything written so far; call after the writer has closed.
    QByteArray takeAll();

private:
    void readAvailable();
    int fd_ = -1;
    QByteArray bytes_;
    std::atomic<bool> stop_ { false };
    std::thread thread_;
};

// Runs `attempt` as a user without rights on `lockedPath` (a file or a
// folder): as root, in a child process switched to "nobody"; otherwise by
// taking the rights away for the time of the call.
PrintOutcome asUnprivilegedUser(
    const std::function<PrintOutcome()> &attempt, const QString &lockedPath);

} // namespace test_support
