/*
 * Runs a cupsd as a child process in a temporary folder and drives it with the CUPS command-line
 * tools. The constructor starts the daemon, waits until its socket answers and then adds the
 * default queue; a failure on the way is kept as text in error_. After that the test steers the
 * fake printer through empty marker files in the folder and reads the received jobs back from
 * files under "out". Both the tools and libcups find this daemon through CUPS_SERVER, which holds
 * the socket path.
 */
#include "support/private_cupsd.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace test_support {

namespace {

// A free TCP port on the loopback, as the OS hands one out.
int freePort()
{
    // The port in the zeroed address is 0, which asks the OS to pick an unused one; getsockname()
    // then reads back its choice. The result is 0 when either call fails.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr *>(&address), size) == 0
        && getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

bool socketAnswers(const QString &path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = path.toLocal8Bit();
    // Copies at most one byte less than the field holds, so the zeroed last byte still ends the
    // path.
    std::copy_n(bytes.constData(), std::min<qsizetype>(bytes.size(), sizeof address.sun_path - 1),
        address.sun_path);
    // Only a listening process makes connect() succeed; a socket file by itself is not enough.
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

// "POS-58.12" → 12, for ordering jobs by their id.
int jobNumber(const QString &file)
{
    // A missing or non-numeric last part counts as 0. Ordering by number puts "POS-58.9" before
    // "POS-58.12", which ordering by text would not.
    return file.section(QLatin1Char('.'), -1).toInt();
}

} // namespace

PrivateCupsd::PrivateCupsd()
{
    // The queue is added only once start() has succeeded. When start() fails it has already set
    // error_ itself, and the && keeps that message from being overwritten.
    if (!dir_.isValid())
        error_ = QStringLiteral("no temporary folder");
    else if (start() && !addRawQueue(kQueue))
        error_ = QStringLiteral("lpadmin could not add the queue");
}

PrivateCupsd::~PrivateCupsd()
{
    // Runs before the members are destroyed, so cupsd has its folder until it has been told to
    // end.
    stop();
}

QString PrivateCupsd::server() const
{
    return dir_.filePath(QStringLiteral("cups.sock"));
}

QString PrivateCupsd::tcpServer() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}

bool PrivateCupsd::start()
{
    // Chosen before the arguments are built, because cupsd gets the number on its command line and
    // tcpServer() reports the same one.
    port_ = freePort();
    cupsd_.setProgram(QStringLiteral(ZENTIL_PRIVATE_CUPSD));
    cupsd_.setArguments({ dir_.path(), QString::number(port_) });
    cupsd_.setProcessChannelMode(QProcess::ForwardedChannels);
    // The test process may die without cleaning up: cupsd goes with it.
    cupsd_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    cupsd_.start();
    QElapsedTimer waited;
    waited.start();
    // Ready means that the socket answers, not that the process exists, since lpadmin connects
    // right after this returns. The wait ends after 10 seconds at the latest.
    while (cupsd_.state() != QProcess::NotRunning && waited.elapsed() < 10000) {
        if (socketAnswers(server()))
            return true;
        QThread::msleep(10);
    }
    error_ = QStringLiteral("cupsd did not start; see ") + dir_.filePath(QStringLiteral("log"));
    // Keeps the folder on disk, so the log named in the message can still be read after the test.
    dir_.setAutoRemove(false);
    return false;
}

void PrivateCupsd::stop()
{
    // Lets a test call stop() itself and the destructor call it again.
    if (cupsd_.state() == QProcess::NotRunning)
        return;
    cupsd_.terminate(); // cupsd ignores SIGINT
    // A daemon that has not ended within 5 seconds of SIGTERM is killed, with up to 2 more seconds
    // to collect it.
    if (!cupsd_.waitForFinished(5000)) {
        cupsd_.kill();
        cupsd_.waitForFinished(2000);
    }
}

// Sets CUPS_SERVER for the tool alone, so it talks to this cupsd while the test's own environment
// stays as it was. True needs an end within 10 seconds, no crash and exit code 0; `output` is
// filled in either case.
bool PrivateCupsd::runTool(const QString &tool, const QStringList &arguments, QString *output)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), server());
    process.setProcessEnvironment(environment);
    process.start(tool, arguments);
    const bool finished = process.waitForFinished(10000);
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The -E must follow -p: there it enables the queue and lets it accept jobs, while before -p it
// would ask for encryption.
bool PrivateCupsd::addRawQueue(const QString &queue, const QString &description)
{
    // Without -m the queue is raw: the bytes reach the device as sent.
    return runTool(QStringLiteral("/usr/sbin/lpadmin"),
        { QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
            QStringLiteral("usb://Fake/%1?serial=FK0001").arg(queue), QStringLiteral("-D"),
            description });
}

bool PrivateCupsd::stopQueue(const QString &queue)
{
    return runTool(QStringLiteral("/usr/sbin/cupsdisable"), { queue });
}

bool PrivateCupsd::startQueue(const QString &queue)
{
    return runTool(QStringLiteral("/usr/sbin/cupsenable"), { queue });
}

bool PrivateCupsd::rejectJobs(const QString &queue)
{
    return runTool(QStringLiteral("/usr/sbin/cupsreject"), { queue });
}

bool PrivateCupsd::acceptJobs(const QString &queue)
{
    return runTool(QStringLiteral("/usr/sbin/cupsaccept"), { queue });
}

QStringList PrivateCupsd::activeJobs(const QString &queue)
{
    QString output;
    // The tool's success is not looked at, so a failed lpstat gives an empty list, just like a
    // queue with no jobs.
    runTool(QStringLiteral("/usr/bin/lpstat"), { QStringLiteral("-o"), queue }, &output);
    return output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The file's existence is the whole signal; nothing is written into it.
void PrivateCupsd::setMarker(const QString &name, bool present)
{
    QFile marker(dir_.filePath(name));
    if (present)
        marker.open(QIODevice::WriteOnly);
    else
        marker.remove();
}

void PrivateCupsd::setUnplugged(bool unplugged)
{
    setMarker(QStringLiteral("unplugged"), unplugged);
}

void PrivateCupsd::setBroken(bool broken)
{
    setMarker(QStringLiteral("broken"), broken);
}

QList<QByteArray> PrivateCupsd::printedJobs(const QString &queue) const
{
    QDir out(dir_.filePath(QStringLiteral("out")));
    // The dot in the pattern keeps queues apart: "POS-58.*" takes "POS-58.12" but not
    // "POS-580.12". Names ending in ".part" are dropped next, so waitForJobs() does not count them
    // either.
    QStringList files = out.entryList({ queue + QStringLiteral(".*") }, QDir::Files);
    files.removeIf([](const QString &file) { return file.endsWith(QLatin1String(".part")); });
    std::sort(files.begin(), files.end(),
        [](const QString &a, const QString &b) { return jobNumber(a) < jobNumber(b); });
    QList<QByteArray> jobs;
    for (const QString &file : files) {
        QFile job(out.filePath(file));
        job.open(QIODevice::ReadOnly);
        jobs.append(job.readAll());
    }
    return jobs;
}

bool PrivateCupsd::waitForJobs(int count, int timeoutMs, const QString &queue) const
{
    QElapsedTimer waited;
    waited.start();
    // The count is checked before the clock, so jobs already there succeed even with a timeout of
    // 0. More jobs than asked for also satisfy the wait.
    while (printedJobs(queue).size() < count) {
        if (waited.elapsed() > timeoutMs)
            return false;
        QThread::msleep(5);
    }
    return true;
}

void PrivateCupsd::exportServer() const
{
    qputenv("CUPS_SERVER", server().toLocal8Bit());
}

} // namespace test_support
