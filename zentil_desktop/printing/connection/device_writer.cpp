/*
 * Opens a printer's device node and writes a receipt to it, turning errno values into print
 * failures. openDeviceForWriting opens the node non-blocking and writeWithin relies on that: a
 * full device answers EAGAIN at once, and the waiting happens in poll, bounded by the deadline.
 * The descriptor passes to the caller, who has to close it after success and failure alike.
 */
#include "printing/connection/device_writer.h"

#include "printing/connection/sigpipe_guard.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Falls back to "lp" when the node cannot be examined, and to the numeric id when the group has no
// name.
std::string groupOf(const std::string &path)
{
    struct stat info { };
    if (stat(path.c_str(), &info) != 0)
        return "lp";
    const group *g = getgrgid(info.st_gid);
    return g ? g->gr_name : std::to_string(info.st_gid);
}

// Takes the error as a value because the stat in groupOf can overwrite errno.
PrintOutcome openFailed(const std::string &path, int error)
{
    const std::string detail = "cannot open " + path + ": " + std::strerror(error);
    switch (error) {
    case EACCES:
    case EPERM:
        return PrintOutcome::failed(PrintFailure::AccessDenied,
            detail + "; the user must be in the group \"" + groupOf(path)
                + "\" (usually \"lp\") to print to it");
    case ENOENT:
        return PrintOutcome::failed(PrintFailure::NoSuchPrinter, detail);
    case EBUSY:
        return PrintOutcome::failed(
            PrintFailure::PrinterNotReady, detail + " (another program, CUPS perhaps, holds it)");
    default: // ENXIO, ENODEV, EIO: unplugged, switched off, nobody reading
        return PrintOutcome::failed(PrintFailure::PrinterOffline, detail);
    }
}

std::string progress(std::size_t written, std::size_t total)
{
    return std::to_string(written) + " of " + std::to_string(total) + " bytes";
}

// Waits until the device takes more, at most until the deadline.
bool waitWritable(int fd, const Deadline &deadline)
{
    for (;;) {
        pollfd p { fd, POLLOUT, 0 };
        // The time left is worked out anew on each round, so repeated signals cannot stretch the
        // wait. With nothing left, poll gets 0 and returns at once.
        const int ready = poll(&p, 1, static_cast<int>(deadline.remaining().count()));
        if (ready >= 0 || errno != EINTR)
            return ready > 0; // a hang-up counts as writable: write() then says why
    }
}

} // namespace

OpenedDevice openDeviceForWriting(const std::string &path)
{
    // O_NONBLOCK also covers the open itself: a FIFO without a reader fails with ENXIO instead of
    // hanging. O_NOCTTY keeps a serial port from becoming the controlling terminal.
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return { -1, openFailed(path, errno) };
    return { fd, PrintOutcome::success() };
}

PrintOutcome writeWithin(
    int fd, std::string_view bytes, const Deadline &deadline, const std::string &path)
{
    // Has to span the whole loop: by default SIGPIPE would end the process before EPIPE could be
    // reported.
    SigpipeGuard guard;
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n > 0) {
            // A device may take part of the data: after 4096 of 10000 bytes, the next write starts
            // at offset 4096 and offers 5904.
            written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            // Saved first, since building the message may change errno.
            const int error = errno;
            return PrintOutcome::failed(error == EPIPE || error == ENODEV || error == EIO
                    ? PrintFailure::PrinterOffline
                    : PrintFailure::SendFailed,
                "writing to " + path + " stopped after " + progress(written, bytes.size()) + ": "
                    + std::strerror(error));
        }
        if (deadline.passed() || !waitWritable(fd, deadline))
            return PrintOutcome::failed(PrintFailure::NotCompletedInTime,
                "the printer at " + path + " took only " + progress(written, bytes.size())
                    + " in time");
    }
    return PrintOutcome::success();
}
