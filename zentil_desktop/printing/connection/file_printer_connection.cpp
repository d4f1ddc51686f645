/*
 * Acts as a printer that stores each receipt as a file. connect opens a randomly named temporary
 * file in the folder, send fills and closes it and then gives it its final name, and disconnect
 * removes whatever temporary file is left. A program watching for the final names thus finds only
 * complete receipts. file_ and partPath_ carry this state: send clears file_ in any case but
 * partPath_ only on success, so each receipt needs its own connect.
 */
#include "printing/connection/file_printer_connection.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Both variants fill the caller's buffer, unlike std::localtime, which shares a static one between
// threads.
std::tm localTime(std::time_t seconds)
{
    std::tm parts {};
#ifdef _WIN32
    localtime_s(&parts, &seconds);
#else
    localtime_r(&seconds, &parts);
#endif
    return parts;
}

// Settings hold UTF-8; Windows would read a narrow path in its ANSI code page.
fs::path pathFromUtf8(const std::string &utf8)
{
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::FILE *openForWriting(const fs::path &path)
{
#ifdef _WIN32
    return _wfopen(path.c_str(), L"wb");
#else
    return std::fopen(path.c_str(), "wb");
#endif
}

// Two 32-bit values as 16 hex digits, plus the terminator, fill the 17 characters. The tag keeps
// programs that share a folder from opening the same temporary file.
std::string randomTag()
{
    std::random_device random;
    char tag[17];
    std::snprintf(tag, sizeof tag, "%08x%08x", random(), random());
    return tag;
}

// Only errors about permission become AccessDenied; others, such as a full disk, become
// PrinterNotReady.
PrintOutcome folderUnusable(const std::string &what, const std::error_code &error)
{
    const bool denied = error == std::errc::permission_denied
        || error == std::errc::operation_not_permitted || error == std::errc::read_only_file_system;
    return PrintOutcome::failed(denied ? PrintFailure::AccessDenied : PrintFailure::PrinterNotReady,
        what + ": " + error.message());
}

// Links the finished file under a name nobody has yet (a link fails when the
// name exists, a rename would overwrite); renames where links are unknown.
bool claimName(const fs::path &part, const fs::path &final, std::error_code &error)
{
    // Three results for send: true means the name is ours, false with a clear error means it is
    // taken, and false with an error set means that trying further names is pointless.
    fs::create_hard_link(part, final, error);
    if (!error) {
        fs::remove(part, error);
        // The receipt already has its final name, so a temporary name that could not be removed
        // must not turn success into failure.
        error.clear();
        return true;
    }
    // File systems without hard links may report another error even when the name exists, hence
    // the second look before a rename that could overwrite.
    const bool taken = error == std::errc::file_exists || fs::exists(final);
    error.clear();
    if (taken)
        return false; // try the next name
    fs::rename(part, final, error);
    return !error;
}

} // namespace

// A receipt from 14:30:05.042 ends in "143005-042.bin", and on attempt 2 in "143005-042-2.bin".
std::string receiptFileName(std::chrono::system_clock::time_point time, int attempt)
{
    using namespace std::chrono;
    const std::tm parts = localTime(system_clock::to_time_t(time));
    const int millis
        = static_cast<int>(duration_cast<milliseconds>(time.time_since_epoch()).count() % 1000);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    char name[64];
    if (attempt > 1)
        std::snprintf(name, sizeof name, "nota-%s-%03d-%d.bin", stamp, millis, attempt);
    else
        std::snprintf(name, sizeof name, "nota-%s-%03d.bin", stamp, millis);
    return name;
}

FilePrinterConnection::FilePrinterConnection(std::string folder)
    : folder_(std::move(folder))
{
}

FilePrinterConnection::~FilePrinterConnection()
{
    disconnect();
}

PrinterListing FilePrinterConnection::listPrinters()
{
    // No folder is an empty list rather than a failed discovery: this kind of printer is simply
    // not offered.
    if (folder_.empty())
        return PrinterListing::found({});
    return PrinterListing::found({ { kFilePrinterName, folder_ } });
}

PrintOutcome FilePrinterConnection::connect(const std::string &name)
{
    // Drops the temporary file of an earlier connect that was never sent.
    disconnect();
    if (name.empty())
        return PrintOutcome::failed(PrintFailure::NoPrinterChosen, "no printer name given");
    if (folder_.empty() || name != kFilePrinterName)
        return PrintOutcome::failed(PrintFailure::NoSuchPrinter,
            folder_.empty() ? "no receipt folder is set" : "no file printer \"" + name + "\"");
    std::error_code error;
    const fs::path folder = pathFromUtf8(folder_);
    fs::create_directories(folder, error);
    if (error)
        return folderUnusable("cannot create the receipt folder " + folder_, error);
    partPath_ = folder / (".nota-" + randomTag() + ".part");
    file_ = openForWriting(partPath_);
    if (!file_) {
        // errno is captured before any other call can change it.
        const std::error_code openError(errno, std::generic_category());
        // Nothing was opened, so disconnect must find no path to remove.
        partPath_.clear();
        return folderUnusable("cannot write in the receipt folder " + folder_, openError);
    }
    return PrintOutcome::success();
}

PrintOutcome FilePrinterConnection::send(std::string_view bytes)
{
    if (!file_)
        return PrintOutcome::failed(PrintFailure::SendFailed, "not connected to the file printer");
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size();
    // Closes even after a short write, and its result counts because buffered bytes may reach the
    // disk only here.
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!written || !closed)
        return PrintOutcome::failed(PrintFailure::SendFailed,
            "writing the receipt file in " + folder_ + " failed: " + std::strerror(errno));
    // Taken once, so the attempts differ only in their number and not in the time.
    const auto now = std::chrono::system_clock::now();
    std::error_code error;
    for (int attempt = 1; attempt < 1000; ++attempt) {
        if (claimName(partPath_, pathFromUtf8(folder_) / receiptFileName(now, attempt), error)) {
            partPath_.clear();
            return PrintOutcome::success();
        }
        if (error)
            break;
    }
    return PrintOutcome::failed(PrintFailure::SendFailed,
        "naming the receipt file in " + folder_ + " failed: " + error.message());
}

// Closes before removing, because Windows does not delete a file that is still open this way.
// After a successful send both members are already empty, so the finished receipt is left alone.
void FilePrinterConnection::disconnect()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    if (!partPath_.empty()) {
        std::error_code ignored;
        fs::remove(partPath_, ignored);
    }
    partPath_.clear();
}
