#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

#include <optional>
#include <random>

class QTcpSocket;

namespace test_support {

// A small HTTP proxy on 127.0.0.1 in front of the real back office that
// breaks chosen requests the way a network or a server can: the till's base
// URL points at it, and every request it is not told to break goes through
// unchanged (one upstream connection per request).
class FaultProxy final : public QObject {
    Q_OBJECT

public:
    enum class Fault {
        Answer500, // answered 500 at once; the back office never sees the request
        CloseAfterHeaders, // forwarded; only the reply's headers come back, then the connection
                           // closes
        Silent, // never forwarded, never answered: the client's time limit ends it
        // Forwarded and done; the reply is dropped and the connection closed.
        // The client sends such a request again by itself, unless it is a POST.
        LoseReply,
        // The connection is reset as soon as it is made, before anything is
        // read, as by a host that takes no connections: nothing is forwarded.
        Refused,
        Drop, // read, never forwarded; the connection closes without a reply
        Late, // forwarded and done; the reply comes only after lateMs
        // Forwarded only after lateMs, as by a server too slow to start on
        // it: the back office does it after the client has given up.
        Slow,
        Answer502, // a gateway that could not reach the back office, at once
        Answer503, // a back office too busy to take it, at once
        // Forwarded and done; the reply keeps its status, but its body is cut
        // to half (with a Content-Length to match): JSON no one can read.
        Garbled,
    };

    // A fault and how likely a request is to meet it.
    struct Odds {
        Fault fault;
        double probability;
    };

    explicit FaultProxy(const QUrl &upstream);
    QString baseUrl() const;

    // The next `times` requests with this method whose path starts with
    // `pathPrefix` (query excluded) meet `fault`.
    void failNext(
        const QByteArray &method, const QByteArray &pathPrefix, Fault fault, int times = 1);
    // From now on every request meets at most one of these faults, each with
    // its probability, drawn from `seed`: the same requests meet the same
    // faults in every run. Requests failNext names go by it first.
    void failAtRandom(const QList<Odds> &odds, quint32 seed);
    // No more faults, set or random: every request goes through.
    void heal();

    // How long a Late reply is held back.
    int lateMs = 2000;
    // The back office out of reach: while set, every connection is refused
    // (counted in refusedWhileDown, apart from the faults drawn).
    bool down = false;
    int refusedWhileDown = 0;

    // "METHOD path" of every request, in order of arrival (a refused
    // connection brings none).
    QStringList seen;
    // The fault each request of `seen` met, none when it went through.
    QList<std::optional<Fault>> met;
    // How many requests with this method and path prefix arrived.
    int count(const QByteArray &method, const QByteArray &pathPrefix) const;
    // How many requests or connections met each fault.
    QMap<Fault, int> injected;

private:
    struct Rule {
        QByteArray method;
        QByteArray pathPrefix;
        Fault fault;
        int times;
    };

    void onConnection();
    void onReadable(QTcpSocket *client);
    std::optional<Fault> takeFault(const QByteArray &method, const QByteArray &path);
    std::optional<Fault> drawFault(bool atConnection);
    void forward(
        QPointer<QTcpSocket> client, const QByteArray &request, std::optional<Fault> fault);

    QTcpServer server_;
    QUrl upstream_;
    QList<Rule> rules_;
    QList<Odds> odds_;
    std::mt19937 random_;
    QMap<QTcpSocket *, QByteArray> buffers_;
};

// The fault's name as figures print it, e.g. "LoseReply".
QString faultName(FaultProxy::Fault fault);

} // namespace test_support
