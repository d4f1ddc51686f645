/*
 * Stands in for USB printers with files and FIFOs in a temporary folder laid out like the device
 * and sysfs trees, reads back what was written to them, and runs a print attempt without the right
 * to write. Tests add nodes first, then print to them, then collect the bytes through nodeBytes
 * for a plain file or a FifoReader for a FIFO. A process running as root makes the attempt in a
 * child that gives up its rights.
 */
#include "support/printer_fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {

FakeUsbDevices::FakeUsbDevices()
{
    // Made up front because opening a file or making a FIFO does not create the folders above it.
    QDir().mkpath(deviceFolder());
    QDir().mkpath(sysfsFolder());
}

QString FakeUsbDevices::deviceFolder() const
{
    return dir_.filePath(QStringLiteral("dev/usb"));
}

QString FakeUsbDevices::sysfsFolder() const
{
    return dir_.filePath(QStringLiteral("sys/class/usbmisc"));
}

QString FakeUsbDevices::nodePath(const QString &node) const
{
    return QDir(deviceFolder()).filePath(node);
}

void FakeUsbDevices::addId(const QString &node, const QByteArray &id)
{
    // Without an id the node gets no sysfs entry at all.
    if (id.isEmpty())
        return;
    const QString folder = QDir(sysfsFolder()).filePath(node + QStringLiteral("/device"));
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/ieee1284_id"));
    file.open(QIODevice::WriteOnly);
    file.write(id + '\n'); // sysfs ends the id with a line feed
}

void FakeUsbDevices::addFile(const QString &node, const QByteArray &id)
{
    QFile file(nodePath(node));
    file.open(QIODevice::WriteOnly);
    addId(node, id);
}

void FakeUsbDevices::addFifo(const QString &node, const QByteArray &id)
{
    mkfifo(nodePath(node).toLocal8Bit().constData(), 0600);
    addId(node, id);
}

QByteArray FakeUsbDevices::nodeBytes(const QString &node) const
{
    // Meant for plain files: opening a FIFO this way would wait for a writer.
    QFile file(nodePath(node));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

FifoReader::FifoReader(const QString &path, Mode mode)
{
    // Opening the read end without waiting for a writer.
    fd_ = open(path.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // In the other mode nothing is read until takeAll, so a writer can fill the FIFO and find it
    // full.
    if (mode == Reads && fd_ >= 0) {
        thread_ = std::thread([this] {
            while (!stop_) {
                pollfd p { fd_, POLLIN, 0 };
                // The time limit lets the thread notice `stop_` within about 10 ms even when
                // nothing arrives.
                poll(&p, 1, 10);
                readAvailable();
            }
        });
    }
}

FifoReader::~FifoReader()
{
    // The thread must have ended before the descriptor is closed, because it still reads from it.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (fd_ >= 0)
        close(fd_);
}

void FifoReader::readAvailable()
{
    char buffer[65536];
    ssize_t n = 0;
    while ((n = read(fd_, buffer, sizeof buffer)) > 0)
        bytes_.append(buffer, n);
    // Once a writer has closed, poll returns at once, so this short sleep keeps the thread from
    // spinning.
    if (n == 0) // no writer at the moment
        usleep(1000);
}

QByteArray FifoReader::takeAll()
{
    // Ending the thread first leaves `bytes_` with a single user. Later bytes are then read only
    // by another takeAll.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    readAvailable();
    return std::exchange(bytes_, {});
}

namespace {

// Lets others pass through the temporary folders down to `path`.
void openTheWayTo(const QString &path)
{
    const QString temp = QDir::tempPath();
    // For /tmp/a/b/c this opens /tmp/a/b and /tmp/a and stops at /tmp. Temporary folders usually
    // admit only their owner.
    for (QString dir = QFileInfo(path).absolutePath(); dir.startsWith(temp + QLatin1Char('/'));
         dir = QFileInfo(dir).absolutePath())
        chmod(dir.toLocal8Bit().constData(), 0755);
}

void writeAll(int fd, const std::string &text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        // A write may take only part of the text, so the rest is tried again from `done`.
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

// As "nobody", in a child; the outcome comes back through a pipe.
PrintOutcome inChildAsNobody(const std::function<PrintOutcome()> &attempt)
{
    int channel[2];
    if (pipe(channel) != 0)
        return PrintOutcome::failed(PrintFailure::SendFailed, "no pipe");
    // Giving up root cannot be undone within a process, so a child does it and the test program
    // keeps its rights.
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        // The user id goes last: without root the groups could no longer be changed.
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
        const PrintOutcome outcome = attempt();
        writeAll(
            channel[1], std::to_string(static_cast<int>(outcome.failure)) + "\n" + outcome.detail);
        // Leaves without running the exit handlers and static destructors inherited from the
        // parent.
        _exit(0);
    }
    // While the parent held this end open, the read loop below would never see the end of the
    // answer.
    close(channel[1]);
    std::string answer;
    char buffer[4096];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(n));
    close(channel[0]);
    waitpid(child, nullptr, 0);
    // The answer is the failure number, a line feed and the detail, which may hold further line
    // feeds. A child that could not change its user writes nothing and ends up here without one.
    const auto newline = answer.find('\n');
    if (newline == std::string::npos)
        return PrintOutcome::failed(PrintFailure::SendFailed, "the child did not answer");
    return PrintOutcome::failed(static_cast<PrintFailure>(std::stoi(answer.substr(0, newline))),
        answer.substr(newline + 1));
}

} // namespace

PrintOutcome asUnprivilegedUser(
    const std::function<PrintOutcome()> &attempt, const QString &lockedPath)
{
    const QByteArray path = lockedPath.toLocal8Bit();
    const bool folder = QFileInfo(lockedPath).isDir();
    // Root is not held back by file modes, so locking the path alone would not make its attempt
    // fail.
    if (geteuid() == 0) {
        openTheWayTo(lockedPath);
        chmod(path.constData(), folder ? 0755 : 0600); // others may look, not write
        return inChildAsNobody(attempt);
    }
    chmod(path.constData(), folder ? 0555 : 0000);
    PrintOutcome outcome = attempt();
    // Gives the owner access again, so the temporary folder can be cleared; the earlier mode is
    // not kept.
    chmod(path.constData(), 0700);
    return outcome;
}

} // namespace test_support
