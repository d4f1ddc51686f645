/*
 * Listens on a loopback port, gathers the bytes of each connection until parseRequest finds a
 * whole request, records it and writes the reply chosen for its path. How the reply is cut decides
 * how much of it goes out and whether the connection then closes. Each answered connection serves
 * one exchange. parseRequest keeps no state, and the fault proxy uses it too.
 */
#include "support/loopback_http_server.h"

#include <QTcpSocket>

namespace test_support {

std::optional<LoopbackHttpServer::Request> LoopbackHttpServer::parseRequest(
    const QByteArray &buffer)
{
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return std::nullopt;
    LoopbackHttpServer::Request request;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // A line without a name before the colon is ignored. A repeated header adds to its list of
        // values instead of replacing the first.
        if (colon > 0)
            request.headers[lines[i].left(colon).trimmed().toLower()]
                << lines[i].mid(colon + 1).trimmed();
    }
    // A missing or unreadable length counts as 0, so a chunked body is not waited for.
    const int length = request.headers.value("content-length").value(0, "0").toInt();
    // With the blank line at offset 40 and a Content-Length of 10, the request is whole at 54
    // bytes.
    if (buffer.size() < end + 4 + length)
        return std::nullopt;
    request.body = buffer.mid(end + 4, length);
    request.raw = buffer.left(end + 4 + length);
    return request;
}

LoopbackHttpServer::LoopbackHttpServer()
{
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, &LoopbackHttpServer::onConnection);
}

QString LoopbackHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void LoopbackHttpServer::onConnection()
{
    while (QTcpSocket *socket = server_.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            buffers_.remove(socket);
            socket->deleteLater();
        });
    }
}

void LoopbackHttpServer::onReadable(QTcpSocket *socket)
{
    QByteArray &buffer = buffers_[socket];
    buffer += socket->readAll();
    auto request = parseRequest(buffer);
    if (!request) {
        // A TLS handshake: record it and hang up, so the client fails at
        // once instead of waiting out its time limit for an answer.
        if (!buffer.isEmpty() && buffer[0] == 0x16) {
            requests << Request { "TLS", {}, {}, {}, buffer };
            buffer.clear();
            socket->abort();
        }
        return;
    }
    buffer.clear();
    requests << *request;
    const qsizetype query = request->target.indexOf('?');
    const QByteArray path = query < 0 ? request->target : request->target.left(query);
    // A copy, so the test may change its replies later. The member needs `this->` because the new
    // local hides it.
    const Reply reply = pathReplies.value(path, this->reply);
    if (reply.silent)
        return;
    if (reply.cut == Reply::Cut::Unanswered) {
        socket->disconnectFromHost();
        return;
    }
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\n";
    if (!reply.contentType.isEmpty())
        answer += "Content-Type: " + reply.contentType + "\r\n";
    if (!reply.location.isEmpty())
        answer += "Location: " + reply.location + "\r\n";
    // The length is that of the full body even when less follows, which lets the client notice the
    // cut.
    answer += "Content-Length: " + QByteArray::number(reply.body.size())
        + "\r\nConnection: close\r\n\r\n";
    using Cut = Reply::Cut;
    // AfterHeaders and SilentAfterHeaders match neither branch, so only the head goes out.
    if (reply.cut == Cut::InBody)
        answer += reply.body.left(reply.body.size() / 2);
    else if (reply.cut == Cut::None && reply.status != 204)
        answer += reply.body;
    socket->write(answer);
    if (reply.cut == Cut::SilentAfterHeaders)
        return;
    socket->flush();
    socket->disconnectFromHost();
}

} // namespace test_support
