#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace test_support {

// A cupsd of the test's own (tests/support/private-cupsd), started as a child
// in a temporary folder, with one raw queue "POS-58" on a fake USB printer
// whose jobs land in files. Stopped when the object goes, or with the test
// process. Works as root and as an ordinary user.
class PrivateCupsd final {
public:
    static constexpr const char *kQueue = "POS-58";
    static constexpr const char *kDescription = "Printer kasir";

    PrivateCupsd();
    ~PrivateCupsd();
    PrivateCupsd(const PrivateCupsd &) = delete;
    PrivateCupsd &operator=(const PrivateCupsd &) = delete;

    // Empty when it runs with its queue; else what went wrong.
    QString startError() const { return error_; }
    // What CUPS_SERVER (or CupsSettings::server) takes: the socket path.
    QString server() const;
    // The same cupsd over TCP, "127.0.0.1:PORT".
    QString tcpServer() const;

    // A raw queue printing to the fake USB printer.
    bool addRawQueue(const QString &queue, const QString &description = kDescription);
    bool stopQueue(const QString &queue = kQueue); // cupsdisable
    bool startQueue(const QString &queue = kQueue); // cupsenable
    bool rejectJobs(const QString &queue = kQueue); // cupsreject
    bool acceptJobs(const QString &queue = kQueue); // cupsaccept
    // The fake printer waits, reporting itself offline, until plugged in again.
    void setUnplugged(bool unplugged);
    // The fake printer fails every job.
    void setBroken(bool broken);
    // Jobs still waiting or printing on the queue (lpstat -o).
    QStringList activeJobs(const QString &queue = kQueue);

    // The bytes of every job the fake printer received on the queue, oldest first.
    QList<QByteArray> printedJobs(const QString &queue = kQueue) const;
    // Waits until the fake printer has received `count` jobs.
    bool waitForJobs(int count, int timeoutMs = 5000, const QString &queue = kQueue) const;

    // Points libcups of threads that have not used it yet at this cupsd.
    void exportServer() const;
    void stop();

private:
    bool start();
    bool runTool(const QString &tool, const QStringList &arguments, QString *output = nullptr);
    void setMarker(const QString &name, bool present);

    QTemporaryDir dir_;
    QProcess cupsd_;
    int port_ = 0;
    QString error_;
};

} // namespace test_support
