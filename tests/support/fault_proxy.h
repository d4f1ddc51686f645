#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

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
    };

    explicit FaultProxy(const QUrl &upstream);
    QString baseUrl() const;

    // The next `times` requests with this method whose path starts with
    // `pathPrefix` (query excluded) meet `fault`.
    void failNext(
        const QByteArray &method, const QByteArray &pathPrefix, Fault fault, int times = 1);

    // "METHOD path" of every request, in order of arrival.
    QStringList seen;
    // How many requests with this method and path prefix arrived.
    int count(const QByteArray &method, const QByteArray &pathPrefix) const;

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
    void forward(QTcpSocket *client, const QByteArray &request, std::optional<Fault> fault);

    QTcpServer server_;
    QUrl upstream_;
    QList<Rule> rules_;
    QMap<QTcpSocket *, QByteArray> buffers_;
};

} // namespace test_support
