/*
 * Runs blocking printer work on one worker thread and lets callers await it with a time limit.
 * Each operation hands raw connection pointers to a job on the hub's pool and waits through
 * finishedWithin(); no answer in time becomes an error text or a NotCompletedInTime outcome. The
 * till's hub and its receipt folder live in two function-local statics. printerHub() builds the
 * hub on first use from the folder set by then, while a changed folder or a replacement destroys
 * the old hub, which first waits for its jobs.
 */
#include "printing/printer_hub.h"

#include "printing/connection/file_printer_connection.h"
#include "printing/connection/printer_routing.h"
#include "printing/print_log.h"
#ifdef Q_OS_WIN
#include "printing/connection/windows_spooler_connection.h"
#else
#include "printing/connection/cups_connection.h"
#include "printing/connection/usb_device_connection.h"
#endif

#include <QCoro/QCoroSignal>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace {

// The worker's answer, or nothing when it did not come within the limit
// (the operation then goes on alone; its answer is dropped).
template <typename T>
QCoro::Task<std::optional<T>> finishedWithin(QFuture<T> future, std::chrono::milliseconds limit)
{
    if (!future.isFinished()) {
        QFutureWatcher<T> watcher;
        // The watcher reports through this thread's event loop, so a job that ends between this
        // call and the co_await is still noticed.
        watcher.setFuture(future);
        const auto finished = co_await qCoro(&watcher, &QFutureWatcherBase::finished, limit);
        if (!finished.has_value())
            co_return std::nullopt;
    }
    co_return future.result();
}

QString milliseconds(std::chrono::milliseconds limit)
{
    return QString::number(limit.count()) + QStringLiteral(" ms");
}

PrinterDiscovery toDiscovery(const CombinedListing &listing)
{
    PrinterDiscovery discovery;
    for (const std::string &error : listing.errors)
        discovery.errors.append(QString::fromStdString(error));
    // Errors are copied before this test, so they survive a partial failure as well as a full one.
    // An absent list stays absent and is not turned into an empty one, which would mean that no
    // printers were found.
    if (!listing.printers)
        return discovery;
    QList<PrinterEntry> entries;
    for (const PrinterInfo &printer : *listing.printers)
        entries.append(
            { QString::fromStdString(printer.name), QString::fromStdString(printer.description) });
    discovery.printers = entries;
    return discovery;
}

std::unique_ptr<PrinterHub> &currentHub()
{
    static std::unique_ptr<PrinterHub> hub;
    return hub;
}

QString &receiptFolderInForce()
{
    static QString folder;
    return folder;
}

} // namespace

PrinterHub::PrinterHub(
    std::vector<std::unique_ptr<PrinterConnection>> connections, PrinterHubLimits limits)
    : connections_(std::move(connections))
    , limits_(limits)
{
    // One thread that stays: libcups keeps its per-thread state on it, and
    // operations run one after the other.
    worker_.setMaxThreadCount(1);
    worker_.setExpiryTimeout(-1);
}

PrinterHub::~PrinterHub()
{
    // A job given up after its limit still runs with raw pointers into connections_, so this
    // blocks until running and queued jobs are done.
    worker_.waitForDone();
}

std::vector<PrinterConnection *> PrinterHub::connections() const
{
    std::vector<PrinterConnection *> plain;
    for (const auto &connection : connections_)
        plain.push_back(connection.get());
    return plain;
}

QCoro::Task<PrinterDiscovery> PrinterHub::listPrinters()
{
    // Copied into the coroutine's frame: nothing after the co_await reads the hub, which may be
    // gone by then.
    const std::chrono::milliseconds limit = limits_.discovery;
    auto listing = co_await finishedWithin(
        QtConcurrent::run(&worker_, listEveryPrinter, connections()), limit);
    if (!listing) {
        PrinterDiscovery late;
        late.errors.append(
            QStringLiteral("looking for printers took longer than ") + milliseconds(limit));
        co_return late;
    }
    co_return toDiscovery(*listing);
}

QCoro::Task<PrintOutcome> PrinterHub::printBytes(QString printerName, QByteArray bytes)
{
    const std::chrono::milliseconds limit = limits_.print;
    // The worker gets its own copies: a late answer may outlive this frame.
    auto work = [connections = connections(), name = printerName.toStdString(), bytes] {
        // The view points into the job's own copy, and its explicit size keeps zero bytes in the
        // data from ending it early.
        return printThrough(connections, name, std::string_view(bytes.constData(), bytes.size()));
    };
    auto outcome = co_await finishedWithin(QtConcurrent::run(&worker_, std::move(work)), limit);
    // The job is not cancelled, so this outcome does not prove that nothing was printed.
    if (!outcome)
        co_return PrintOutcome::failed(PrintFailure::NotCompletedInTime,
            "printing to \"" + printerName.toStdString() + "\" took longer than "
                + milliseconds(limit).toStdString());
    co_return *outcome;
}

QCoro::Task<PrintOutcome> PrinterHub::checkPrinter(QString printerName)
{
    const std::chrono::milliseconds limit = limits_.print;
    auto outcome = co_await finishedWithin(
        QtConcurrent::run(&worker_, checkThrough, connections(), printerName.toStdString()), limit);
    if (!outcome)
        co_return PrintOutcome::failed(PrintFailure::NotCompletedInTime,
            "connecting to \"" + printerName.toStdString() + "\" took longer than "
                + milliseconds(limit).toStdString());
    co_return *outcome;
}

QString printFailureMessage(PrintFailure failure)
{
    switch (failure) {
    case PrintFailure::None:
        return {};
    case PrintFailure::NoPrinterChosen:
        return QStringLiteral("Printer belum dipilih");
    case PrintFailure::PrinterNotReady:
        return QStringLiteral("Printer tidak siap");
    case PrintFailure::ServiceNotRunning:
    case PrintFailure::NoSuchPrinter:
    case PrintFailure::AccessDenied:
    case PrintFailure::PrinterOffline:
        return QStringLiteral("Printer tidak terhubung");
    case PrintFailure::SendFailed:
    case PrintFailure::NotCompletedInTime:
        return QStringLiteral("Gagal mencetak nota");
    }
    // Answers for a value that no case names. With no default label, a compiler can warn when a
    // new enumerator lacks its case.
    return QStringLiteral("Gagal mencetak nota");
}

std::vector<std::unique_ptr<PrinterConnection>> defaultPrinterConnections(
    const QString &receiptFolder)
{
    std::vector<std::unique_ptr<PrinterConnection>> connections;
#ifdef Q_OS_WIN
    connections.push_back(std::make_unique<WindowsSpoolerConnection>());
#else
    connections.push_back(std::make_unique<CupsConnection>());
    connections.push_back(std::make_unique<UsbDeviceConnection>());
#endif
    connections.push_back(std::make_unique<FilePrinterConnection>(receiptFolder.toStdString()));
    return connections;
}

void setTillReceiptFolder(const QString &folder)
{
    // An unchanged folder keeps the hub, even one put in by replacePrinterHub().
    if (receiptFolderInForce() == folder)
        return;
    receiptFolderInForce() = folder;
    currentHub().reset();
}

QString tillReceiptFolder()
{
    return receiptFolderInForce();
}

PrinterHub &printerHub()
{
    // No lock guards the check and the creation, so calls belong on one thread. The reference is
    // good only until the folder changes or the hub is replaced.
    std::unique_ptr<PrinterHub> &hub = currentHub();
    if (!hub)
        hub = std::make_unique<PrinterHub>(defaultPrinterConnections(receiptFolderInForce()));
    return *hub;
}

void replacePrinterHub(std::unique_ptr<PrinterHub> hub)
{
    // A null hub is allowed: the next printerHub() call then builds the default one.
    currentHub() = std::move(hub);
}
