#include "support/fault_proxy.h"

#include "support/loopback_http_server.h"

#include <QPointer>
#include <QTcpSocket>

namespace test_support {

namespace {

// The head of a request or reply with "Connection: close" in place of any
// Connection header: one exchange per connection, ended by the close.
QByteArray closingHead(const QByteArray &head)
{
    QList<QByteArray> lines = head.split('\n');
    QByteArrayList kept;
    for (const QByteArray &line : lines) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.toLower().startsWith("connection:"))
            continue;
        kept << trimmed;
    }
    kept << "Connection: close";
    return kept.join("\r\n") + "\r\n\r\n";
}

// Splits a message into its head (without the blank line) and its body.
std::pair<QByteArray, QByteArray> headAndBody(const QByteArray &message)
{
    const qsizetype end = message.indexOf("\r\n\r\n");
    if (end < 0)
        return { message, {} };
    return { message.left(end), message.mid(end + 4) };
}

QByteArray pathOf(const QByteArray &target)
{
    const qsizetype query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

} // namespace

FaultProxy::FaultProxy(const QUrl &upstream)
    : upstream_(upstream)
{
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, &FaultProxy::onConnection);
}

QString FaultProxy::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
}

void FaultProxy::failNext(
    const QByteArray &method, const QByteArray &pathPrefix, Fault fault, int times)
{
    rules_.append({ method, pathPrefix, fault, times });
}

int FaultProxy::count(const QByteArray &method, const QByteArray &pathPrefix) const
{
    int n = 0;
    for (const QString &request : seen) {
        const QStringList parts = request.split(QLatin1Char(' '));
        n += parts.value(0) == QLatin1String(method)
            && parts.value(1).startsWith(QLatin1String(pathPrefix));
    }
    return n;
}

std::optional<FaultProxy::Fault> FaultProxy::takeFault(
    const QByteArray &method, const QByteArray &path)
{
    for (Rule &rule : rules_) {
        if (rule.times > 0 && rule.method == method && path.startsWith(rule.pathPrefix)) {
            --rule.times;
            return rule.fault;
        }
    }
    return std::nullopt;
}

void FaultProxy::onConnection()
{
    while (QTcpSocket *client = server_.nextPendingConnection()) {
        client->setParent(this);
        connect(client, &QTcpSocket::readyRead, this, [this, client] { onReadable(client); });
        connect(client, &QTcpSocket::disconnected, this, [this, client] {
            buffers_.remove(client);
            client->deleteLater();
        });
    }
}

void FaultProxy::onReadable(QTcpSocket *client)
{
    QByteArray &buffer = buffers_[client];
    buffer += client->readAll();
    const auto request = LoopbackHttpServer::parseRequest(buffer);
    if (!request)
        return;
    buffer.remove(0, request->raw.size());
    const QByteArray path = pathOf(request->target);
    seen << QString::fromLatin1(request->method + ' ' + path);
    const std::optional<Fault> fault = takeFault(request->method, path);
    if (fault == Fault::Silent)
        return;
    if (fault == Fault::Answer500) {
        const QByteArray body = R"({"errors":[{"message":"Injected failure"}]})";
        client->write("HTTP/1.1 500 Internal Server Error\r\nContent-Type: "
                      "application/json\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        client->disconnectFromHost();
        return;
    }
    const auto [head, body] = headAndBody(request->raw);
    forward(client, closingHead(head) + body, fault);
}

void FaultProxy::forward(QTcpSocket *client, const QByteArray &request, std::optional<Fault> fault)
{
    auto *upstream = new QTcpSocket(this);
    auto reply = std::make_shared<QByteArray>();
    const QPointer<QTcpSocket> to(client);
    connect(upstream, &QTcpSocket::connected, upstream,
        [upstream, request] { upstream->write(request); });
    connect(upstream, &QTcpSocket::readyRead, upstream,
        [upstream, reply] { *reply += upstream->readAll(); });
    connect(upstream, &QTcpSocket::disconnected, this, [upstream, reply, to, fault] {
        *reply += upstream->readAll();
        upstream->deleteLater();
        if (!to)
            return;
        const auto [head, body] = headAndBody(*reply);
        if (fault == Fault::CloseAfterHeaders)
            to->write(closingHead(head));
        else if (!fault)
            to->write(closingHead(head) + body);
        to->disconnectFromHost();
    });
    connect(upstream, &QTcpSocket::errorOccurred, this,
        [upstream, to](QAbstractSocket::SocketError error) {
            if (error == QAbstractSocket::RemoteHostClosedError)
                return; // the end of every reply here
            upstream->deleteLater();
            if (to)
                to->disconnectFromHost();
        });
    upstream->connectToHost(upstream_.host(), quint16(upstream_.port()));
}

} // namespace test_support
