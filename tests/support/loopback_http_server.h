#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QTcpServer>

#include <optional>

namespace test_support {

// A tiny HTTP/1.1 server on 127.0.0.1 for the faults a real back office
// cannot be made to produce. It answers every request with the reply set
// for it and records what it received.
class LoopbackHttpServer final : public QObject {
    Q_OBJECT

public:
    struct Request {
        QByteArray method;
        QByteArray target; // path and query as sent on the request line
        QMap<QByteArray, QList<QByteArray>> headers; // names in lower case
        QByteArray body;
        QByteArray raw;
    };
    struct Reply {
        int status = 200;
        QByteArray contentType = "application/json";
        QByteArray body;
        bool silent = false; // accept and never answer
        // What becomes of the reply once its status line and headers are out
        // (they promise the whole body by Content-Length).
        enum class Cut {
            None, // the body follows and the connection closes
            AfterHeaders, // the connection closes at once
            InBody, // half the body, then the connection closes
            SilentAfterHeaders, // nothing more, the connection stays open
            Unanswered, // no reply at all: the connection closes once the request is in
        };
        Cut cut = Cut::None;
        QByteArray location; // sent as the Location header when set (a redirect)
    };

    LoopbackHttpServer();
    quint16 port() const { return server_.serverPort(); }
    QString baseUrl() const;

    Reply reply;
    // Replies for particular paths (the target up to "?"); `reply` answers
    // every other one.
    QMap<QByteArray, Reply> pathReplies;
    QList<Request> requests;

    // A whole request at the start of `buffer` (headers and a body of
    // Content-Length bytes); none while it is still incomplete.
    static std::optional<Request> parseRequest(const QByteArray &buffer);

private:
    void onConnection();
    void onReadable(class QTcpSocket *socket);

    QTcpServer server_;
    QMap<QTcpSocket *, QByteArray> buffers_;
};

} // namespace test_support
