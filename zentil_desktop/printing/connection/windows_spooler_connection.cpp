/*
 * Lists the printers known to the Windows spooler and sends bytes to one of them as a RAW job.
 * connect opens a handle, checks the printer's state and keeps the handle only when the printer is
 * ready. send then needs that handle: it spools the bytes as one job and waits for the job's end
 * through followSpoolerJob. disconnect closes the handle, and both connect and the destructor call
 * it.
 */
#include "printing/connection/windows_spooler_connection.h"

#include "printing/connection/windows_spooler_job.h"
#include "printing/connection/windows_text.h"

#include <windows.h>
#include <winspool.h>

#include <utility>
#include <vector>

namespace {

// The first GetPrinterW call has no buffer and only asks for the size; the second fills it. An
// empty result means the details could not be read, and connect then goes on without the readiness
// check.
std::vector<BYTE> printerInfo(HANDLE printer)
{
    DWORD needed = 0;
    GetPrinterW(printer, 2, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed);
    if (needed == 0 || !GetPrinterW(printer, 2, buffer.data(), needed, &needed))
        buffer.clear();
    return buffer;
}

PrintOutcome openFailed(const std::string &name, DWORD error)
{
    const std::string detail
        = "the spooler cannot open printer \"" + name + "\": " + windowsErrorText(error);
    switch (error) {
    case ERROR_INVALID_PRINTER_NAME:
        return PrintOutcome::failed(PrintFailure::NoSuchPrinter, detail);
    case ERROR_ACCESS_DENIED:
        return PrintOutcome::failed(PrintFailure::AccessDenied, detail);
    default: // RPC_S_SERVER_UNAVAILABLE and the like: the spooler is not running
        return PrintOutcome::failed(PrintFailure::ServiceNotRunning, detail);
    }
}

std::string describePrinter(const PRINTER_INFO_2W &info)
{
    // The first text that is neither null nor empty wins: a comment before the driver's name, the
    // driver's name before the port.
    for (const wchar_t *text : { info.pComment, info.pDriverName, info.pPortName }) {
        if (text && *text)
            return utf8FromWide(text);
    }
    return {};
}

} // namespace

WindowsSpoolerConnection::WindowsSpoolerConnection(WindowsSpoolerSettings settings)
    : settings_(std::move(settings))
{
}

WindowsSpoolerConnection::~WindowsSpoolerConnection()
{
    disconnect();
}

PrinterListing WindowsSpoolerConnection::listPrinters()
{
    const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    DWORD needed = 0;
    DWORD count = 0;
    // Asks for the buffer size only. If needed stays 0, the second call and the loop below are
    // both skipped and the list is empty.
    EnumPrintersW(flags, nullptr, 2, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    if (needed > 0 && !EnumPrintersW(flags, nullptr, 2, buffer.data(), needed, &needed, &count))
        return PrinterListing::failed(
            "the spooler could not list its printers: " + windowsErrorText(GetLastError()));
    std::vector<PrinterInfo> printers;
    // The structures lie at the start of the buffer and their string pointers lead into the same
    // buffer, so the texts must be copied out while it is alive.
    const auto *infos = reinterpret_cast<const PRINTER_INFO_2W *>(buffer.data());
    for (DWORD i = 0; needed > 0 && i < count; ++i)
        printers.push_back({ utf8FromWide(infos[i].pPrinterName), describePrinter(infos[i]) });
    return PrinterListing::found(std::move(printers));
}

PrintOutcome WindowsSpoolerConnection::connect(const std::string &name)
{
    disconnect();
    if (name.empty())
        return PrintOutcome::failed(PrintFailure::NoPrinterChosen, "no printer name given");
    // Not const, because OpenPrinterW takes a pointer to writable text.
    std::wstring wideName = wideFromUtf8(name);
    HANDLE printer = nullptr;
    if (!OpenPrinterW(wideName.data(), &printer, nullptr))
        return openFailed(name, GetLastError());
    const std::vector<BYTE> info = printerInfo(printer);
    if (!info.empty()) {
        const auto &details = *reinterpret_cast<const PRINTER_INFO_2W *>(info.data());
        if (PrintOutcome ready = spoolerReadiness(details.Status, details.Attributes, name);
            !ready.ok()) {
            // printer_ is not set yet, so disconnect would not close this handle; it has to be
            // closed here.
            ClosePrinter(printer);
            return ready;
        }
    }
    // Set only once the checks are over, so a non-null printer_ means connect succeeded.
    printer_ = printer;
    name_ = name;
    return PrintOutcome::success();
}

PrintOutcome WindowsSpoolerConnection::send(std::string_view bytes)
{
    if (!printer_)
        return PrintOutcome::failed(PrintFailure::SendFailed, "not connected to a printer");
    unsigned long job = 0;
    if (PrintOutcome spooled = spool(bytes, job); !spooled.ok())
        return spooled;
    // Spooling only hands the bytes over. The job number filled in by spool is followed until the
    // job ends or completionLimit, counted from here, runs out.
    return followSpoolerJob(printer_, name_, job, Deadline(settings_.completionLimit));
}

// One RAW document of one page holding all the bytes.
PrintOutcome WindowsSpoolerConnection::spool(std::string_view bytes, unsigned long &job)
{
    // Reads GetLastError when it is called, so it must run before any other API call that could
    // change that value.
    const auto failed = [this](const char *step) {
        return PrintOutcome::failed(PrintFailure::SendFailed,
            std::string(step) + " failed for printer \"" + name_
                + "\": " + windowsErrorText(GetLastError()));
    };
    wchar_t documentName[] = L"Nota";
    wchar_t dataType[] = L"RAW";
    DOC_INFO_1W document { documentName, nullptr, dataType };
    // The returned job number is what send follows later; 0 means no job was started.
    job = StartDocPrinterW(printer_, 1, reinterpret_cast<LPBYTE>(&document));
    if (job == 0)
        return failed("starting the document");
    bool ok = StartPagePrinter(printer_);
    DWORD written = 0;
    ok = ok
        && WritePrinter(
            printer_, const_cast<char *>(bytes.data()), static_cast<DWORD>(bytes.size()), &written);
    // A short write counts as a failure: with 500 bytes given and 300 written, the job is dropped
    // rather than printed in part.
    ok = ok && written == bytes.size();
    if (!ok) {
        // The outcome is built before the clean-up calls, which could overwrite the error code it
        // reports.
        PrintOutcome outcome = failed("writing the document");
        // Deleted before the document is ended, so the spooler is not handed an incomplete job as
        // a finished one.
        SetJobW(printer_, job, 0, nullptr, JOB_CONTROL_DELETE);
        EndDocPrinter(printer_);
        return outcome;
    }
    if (!EndPagePrinter(printer_) || !EndDocPrinter(printer_))
        return failed("finishing the document");
    return PrintOutcome::success();
}

void WindowsSpoolerConnection::disconnect()
{
    if (printer_)
        ClosePrinter(printer_);
    // Null marks the connection as closed: send refuses, and another disconnect does nothing.
    printer_ = nullptr;
    name_.clear();
}
