/*
 * Accepts HTTP connections on a loopback port, waits for a whole request, picks the fault it meets
 * and then answers, drops or holds it here, or sends it upstream on a fresh connection. Control
 * runs from onConnection through onReadable and takeFault to forward, which gathers the reply
 * until the upstream closes and only then writes to the client. That rests on closingHead: the
 * upstream is asked to close after one exchange, so the close marks the end of the reply.
 * Everything happens in socket and timer signals, so the event loop must be running.
 */
#include "support/fault_proxy.h"

#include "support/loopback_http_server.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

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
        // Splitting at the line feed leaves a carriage return that trimming removes. Blank lines
        // are skipped because one in the middle would end the head before the Connection header
        // added below.
        if (trimmed.isEmpty() || trimmed.toLower().startsWith("connection:"))
            continue;
        kept << trimmed;
    }
    kept << "Connection: close";
    return kept.join("\r\n") + "\r\n\r\n";
}

// The head without the headers that describe the body as it was sent.
QByteArray headWithout(const QByteArray &head, const QList<QByteArray> &names)
{
    QByteArrayList kept;
    for (const QByteArray &line : head.split('\n')) {
        // The names passed in must be lower case and without the colon. The colon added in the
        // comparison keeps "content-length" from matching a longer header name that starts the
        // same.
        const QByteArray lower = line.trimmed().toLower();
        const bool dropped = std::any_of(names.begin(), names.end(),
            [&](const QByteArray &name) { return lower.startsWith(name + ':'); });
        if (!dropped)
            kept << line.trimmed();
    }
    // There is no line break at the end, so a caller adding a header must start it with one.
    return kept.join("\r\n");
}

// The reply with its status and half its body, whole by its own headers:
// the client reads it to the end and finds no JSON in it.
QByteArray garbled(const QByteArray &head, const QByteArray &body)
{
    // A body of {"data":[1]} has 12 bytes, so its first 6 are sent: {"data. An empty body has no
    // half to cut, so an unfinished object stands in for it.
    const QByteArray half = body.isEmpty() ? QByteArray("{\"data\":") : body.left(body.size() / 2);
    // The half goes out unchunked with a length of its own, so the old framing headers would
    // contradict it. A content encoding left in place would make the client try to decompress the
    // half before it looked for JSON.
    const QByteArray plain
        = headWithout(head, { "content-length", "transfer-encoding", "content-encoding" });
    return closingHead(plain + "\r\nContent-Length: " + QByteArray::number(half.size())) + half;
}

// An answer of the proxy's own, the back office never asked.
QByteArray answerAtOnce(int status, const QByteArray &reason)
{
    const QByteArray body = R"({"errors":[{"message":"Injected failure"}]})";
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
        + "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
}

// Splits a message into its head (without the blank line) and its body.
std::pair<QByteArray, QByteArray> headAndBody(const QByteArray &message)
{
    // Without a blank line, as when the upstream closes early, everything counts as head and the
    // body is empty.
    const qsizetype end = message.indexOf("\r\n\r\n");
    if (end < 0)
        return { message, {} };
    return { message.left(end), message.mid(end + 4) };
}

QByteArray pathOf(const QByteArray &target)
{
    // For example "/items/orders?limit=1" gives "/items/orders".
    const qsizetype query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

} // namespace

FaultProxy::FaultProxy(const QUrl &upstream)
    : upstream_(upstream)
{
    // Port 0 lets the system pick a free port, so several test programs can run side by side.
    // baseUrl reads the port back.
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, &FaultProxy::onConnection);
}

QString FaultProxy::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
}

QString faultName(FaultProxy::Fault fault)
{
    using Fault = FaultProxy::Fault;
    // There is no default case, so a compiler that warns about switches can point out a new fault
    // without a name here.
    switch (fault) {
    case Fault::Answer500:
        return QStringLiteral("Answer500");
    case Fault::CloseAfterHeaders:
        return QStringLiteral("CloseAfterHeaders");
    case Fault::Silent:
        return QStringLiteral("Silent");
    case Fault::LoseReply:
        return QStringLiteral("LoseReply");
    case Fault::Refused:
        return QStringLiteral("Refused");
    case Fault::Drop:
        return QStringLiteral("Drop");
    case Fault::Late:
        return QStringLiteral("Late");
    case Fault::Slow:
        return QStringLiteral("Slow");
    case Fault::Answer502:
        return QStringLiteral("Answer502");
    case Fault::Answer503:
        return QStringLiteral("Answer503");
    case Fault::Garbled:
        return QStringLiteral("Garbled");
    }
    return QString();
}

void FaultProxy::failNext(
    const QByteArray &method, const QByteArray &pathPrefix, Fault fault, int times)
{
    // Rules for the same requests are used up in the order they were added: Drop twice, then Late
    // once, gives Drop, Drop, Late.
    rules_.append({ method, pathPrefix, fault, times });
}

void FaultProxy::failAtRandom(const QList<Odds> &odds, quint32 seed)
{
    // This replaces earlier odds and restarts the sequence. The probabilities of the faults other
    // than Refused should add up to at most 1, or the later ones are cut short.
    odds_ = odds;
    random_.seed(seed);
}

void FaultProxy::heal()
{
    // The counters, the recorded requests and `down` stay as they are, and so do replies already
    // being held back.
    rules_.clear();
    odds_.clear();
}

int FaultProxy::count(const QByteArray &method, const QByteArray &pathPrefix) const
{
    int n = 0;
    for (const QString &request : seen) {
        const QStringList parts = request.split(QLatin1Char(' '));
        // Each match adds 1. The recorded paths have no query, so a prefix containing one matches
        // nothing.
        n += parts.value(0) == QLatin1String(method)
            && parts.value(1).startsWith(QLatin1String(pathPrefix));
    }
    return n;
}

std::optional<FaultProxy::Fault> FaultProxy::takeFault(
    const QByteArray &method, const QByteArray &path)
{
    for (Rule &rule : rules_) {
        // A rule that is used up stays in the list with times at 0 and is passed over. A request
        // taken by a rule makes no random draw.
        if (rule.times > 0 && rule.method == method && path.startsWith(rule.pathPrefix)) {
            --rule.times;
            return rule.fault;
        }
    }
    return drawFault(false);
}

// A refusal is drawn as the connection comes, every other fault as its
// request does; one draw each, so a run's draws depend only on its requests.
std::optional<FaultProxy::Fault> FaultProxy::drawFault(bool atConnection)
{
    if (odds_.isEmpty())
        return std::nullopt;
    // With Drop at 0.1 and Late at 0.2, a draw of 0.25 passes Drop, leaves 0.15 and meets Late; a
    // draw of 0.5 passes both and meets nothing.
    double left = std::uniform_real_distribution<double>(0.0, 1.0)(random_);
    for (const Odds &odds : odds_) {
        // Entries of the other kind are skipped without lowering `left`, so they take no share of
        // this draw.
        if ((odds.fault == Fault::Refused) != atConnection)
            continue;
        if (left < odds.probability)
            return odds.fault;
        left -= odds.probability;
    }
    return std::nullopt;
}

void FaultProxy::onConnection()
{
    while (QTcpSocket *client = server_.nextPendingConnection()) {
        client->setParent(this);
        // While `down` is set the draw is not made at all, so an outage does not move the random
        // sequence on.
        const bool refused = down || drawFault(true) == Fault::Refused;
        if (refused)
            ++(down ? refusedWhileDown : injected[Fault::Refused]);
        if (refused) {
            client->abort();
            client->deleteLater();
            continue;
        }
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
    // A request may arrive in several pieces; they gather here until parseRequest finds it whole.
    buffer += client->readAll();
    const auto request = LoopbackHttpServer::parseRequest(buffer);
    if (!request)
        return;
    buffer.remove(0, request->raw.size());
    const QByteArray path = pathOf(request->target);
    seen << QString::fromLatin1(request->method + ' ' + path);
    const std::optional<Fault> fault = takeFault(request->method, path);
    // Appended for every request, before any early return, so that `met` and `seen` keep matching
    // indexes.
    met << fault;
    if (fault)
        ++injected[*fault];
    // The socket stays open, and its buffer is dropped once the client disconnects.
    if (fault == Fault::Silent)
        return;
    // Only a failNext rule leads here, since the draw made for a request leaves Refused out. The
    // request has then been read and recorded.
    if (fault == Fault::Refused) {
        client->abort();
        return;
    }
    if (fault == Fault::Drop) {
        client->disconnectFromHost();
        return;
    }
    if (fault == Fault::Answer500 || fault == Fault::Answer502 || fault == Fault::Answer503) {
        const int status = fault == Fault::Answer500 ? 500 : fault == Fault::Answer502 ? 502 : 503;
        const QByteArray reason = fault == Fault::Answer500 ? "Internal Server Error"
            : fault == Fault::Answer502                     ? "Bad Gateway"
                                                            : "Service Unavailable";
        client->write(answerAtOnce(status, reason));
        // Closes only after the answer just written has been sent.
        client->disconnectFromHost();
        return;
    }
    const auto [head, body] = headAndBody(request->raw);
    const QByteArray forwarded = closingHead(head) + body;
    // The fault is not passed on: after the delay this is an ordinary exchange, and a client still
    // connected gets the full reply.
    if (fault == Fault::Slow) {
        // Sent on even when the client has gone meanwhile.
        QTimer::singleShot(lateMs, this,
            [this, to = QPointer(client), forwarded] { forward(to, forwarded, std::nullopt); });
        return;
    }
    forward(client, forwarded, fault);
}

void FaultProxy::forward(
    QPointer<QTcpSocket> client, const QByteArray &request, std::optional<Fault> fault)
{
    auto *upstream = new QTcpSocket(this);
    // Shared by the two handlers below, which add to the same bytes and free them when the
    // upstream socket goes.
    auto reply = std::make_shared<QByteArray>();
    const QPointer<QTcpSocket> to(client);
    connect(upstream, &QTcpSocket::connected, upstream,
        [upstream, request] { upstream->write(request); });
    connect(upstream, &QTcpSocket::readyRead, upstream,
        [upstream, reply] { *reply += upstream->readAll(); });
    // Copied now, so a later change of the member does not affect a reply already on its way.
    const int lateMs = this->lateMs;
    connect(upstream, &QTcpSocket::disconnected, this, [upstream, reply, to, fault, lateMs] {
        *reply += upstream->readAll();
        upstream->deleteLater();
        // The client has gone, but the upstream has already had the request.
        if (!to)
            return;
        const auto [head, body] = headAndBody(*reply);
        if (fault == Fault::Late) {
            // Timed on the client socket: gone with it when the client gives up.
            QTimer::singleShot(lateMs, to, [to, answer = closingHead(head) + body] {
                to->write(answer);
                to->disconnectFromHost();
            });
            return;
        }
        // LoseReply matches none of these branches: nothing is written and the client only sees
        // the close.
        if (fault == Fault::CloseAfterHeaders)
            to->write(closingHead(head));
        else if (fault == Fault::Garbled)
            to->write(garbled(head, body));
        else if (!fault)
            to->write(closingHead(head) + body);
        to->disconnectFromHost();
    });
    connect(upstream, &QTcpSocket::errorOccurred, this,
        [upstream, to](QAbstractSocket::SocketError error) {
            if (error == QAbstractSocket::RemoteHostClosedError)
                return; // the end of every reply here
            // After a failed connect no disconnected signal follows, so the socket is released and
            // the client let go here.
            upstream->deleteLater();
            if (to)
                to->disconnectFromHost();
        });
    // The URL must name its port, as no default is filled in, and the connection is plain TCP
    // without TLS.
    upstream->connectToHost(upstream_.host(), quint16(upstream_.port()));
}

} // namespace test_support
