#include "backend/api_requests/api_manager.h"

#include "backend/api_requests/sign_in_rejections.h"
#include "ff/core/ff_util.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>
#include <QCoroNetworkReply>
#include <QHttpMultiPart>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QPromise>
#include <QThreadPool>
#include <QUrl>
#include <QUrlQuery>

#include <chrono>
#include <cstring>
#include <exception>
#include <memory>

// Call names and statuses only when asked for (QT_LOGGING_RULES).
Q_LOGGING_CATEGORY(lcApi, "zentil.api", QtInfoMsg)

namespace {

// Whether the call carries the till's sign-in: a login's own refusal is no
// expired session.
bool sendsSignIn(const ApiManager::Headers &headers)
{
    for (auto it = headers.begin(); it != headers.end(); ++it) {
        if (it.key().compare(QLatin1String("authorization"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QByteArray methodName(ApiCallType type)
{
    switch (type) {
    case ApiCallType::GET:
        return "GET";
    case ApiCallType::POST:
        return "POST";
    case ApiCallType::DELETE:
        return "DELETE";
    case ApiCallType::PUT:
        return "PUT";
    case ApiCallType::PATCH:
        return "PATCH";
    }
    return "GET";
}

bool hasHeader(const ApiManager::Headers &headers, const QString &name)
{
    for (auto it = headers.begin(); it != headers.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString paramsAsJson(const ApiManager::Params &params)
{
    Json object = Json::object();
    for (auto it = params.begin(); it != params.end(); ++it)
        object[toUtf8(it.key())] = toUtf8(it.value());
    return toQString(object.dump());
}

struct Body {
    QByteArray bytes;
    QHttpMultiPart *multipart = nullptr; // owned by the reply once sent
};

// The body to send; adds a Content-Type unless one is set in any letter case.
Body createBody(ApiManager::Headers &headers, const ApiManager::Params &params,
    const std::optional<QString> &body, std::optional<BodyType> bodyType)
{
    if (!bodyType)
        return {};
    QString contentType;
    Body result;
    switch (*bodyType) {
    case BodyType::JSON:
    case BodyType::TEXT:
        contentType = *bodyType == BodyType::JSON ? QStringLiteral("application/json")
                                                  : QStringLiteral("text/plain");
        result.bytes = (body ? *body : paramsAsJson(params)).toUtf8();
        break;
    case BodyType::X_WWW_FORM_URL_ENCODED:
        contentType = QStringLiteral("application/x-www-form-urlencoded");
        result.bytes = asQueryParams(params).toUtf8();
        break;
    case BodyType::MULTIPART: {
        result.multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        for (auto it = params.begin(); it != params.end(); ++it) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                QStringLiteral("form-data; name=\"%1\"").arg(it.key()));
            part.setBody(it.value().toUtf8());
            result.multipart->append(part);
        }
        // The multipart object sets its own Content-Type with the boundary.
        return result;
    }
    }
    if (!hasHeader(headers, QStringLiteral("content-type"))) {
        // A text body is UTF-8: say so when the type names no charset.
        if (!contentType.contains(QLatin1String("charset"))
            && *bodyType != BodyType::X_WWW_FORM_URL_ENCODED)
            contentType += QStringLiteral("; charset=utf-8");
        headers.insert(QStringLiteral("Content-Type"), contentType);
    }
    return result;
}

QUrl buildUrl(QString apiUrl, ApiCallType callType, const ApiManager::Params &params)
{
    if (!apiUrl.startsWith(QLatin1String("http")))
        apiUrl.prepend(QStringLiteral("https://"));
    const bool withoutBody = callType == ApiCallType::GET || callType == ApiCallType::DELETE;
    if (withoutBody && !params.isEmpty()) {
        const QUrl parsed(apiUrl, QUrl::TolerantMode);
        apiUrl += (parsed.hasQuery() ? QLatin1Char('&') : QLatin1Char('?')) + asQueryParams(params);
    }
    // Tolerant parsing encodes what a URL may not hold (a space becomes %20).
    return QUrl(apiUrl, QUrl::TolerantMode);
}

// The HTTP status, -1 when no whole HTTP reply came: none at all, or one cut
// off after its headers (the connection dropped, the time limit ran out).
// Such a reply is no answer, whatever status its headers carried. Errors of
// the network and proxy layers are numbered below 200; above come those that
// an HTTP error status raises, and those replies keep their status and body.
int statusOf(const QNetworkReply &reply)
{
    const QNetworkReply::NetworkError error = reply.error();
    if (error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied)
        return -1;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? status.toInt() : -1;
}

// A request body that can be read once. The HTTP client sends a request
// again, unasked, when its connection closes before any reply; for a POST,
// which creates something (an order), that could store it twice without the
// caller ever knowing. A body that cannot be read again turns that case into
// a failure the caller sees (status -1), and the caller decides what to do.
class OneShotBody final : public QIODevice {
public:
    OneShotBody(QByteArray bytes, QObject *parent)
        : QIODevice(parent)
        , bytes_(std::move(bytes))
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override
    {
        return bytes_.size() - position_ + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 left = bytes_.size() - position_;
        if (left <= 0)
            return -1;
        const qint64 n = qMin(left, maxSize);
        std::memcpy(data, bytes_.constData() + position_, size_t(n));
        position_ += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 position_ = 0;
};

// Sends the request; a POST's body only once (OneShotBody).
QNetworkReply *send(QNetworkAccessManager &network, QNetworkRequest request, ApiCallType callType,
    const QByteArray &method, Body &payload)
{
    if (payload.multipart) {
        QNetworkReply *reply = network.sendCustomRequest(request, method, payload.multipart);
        payload.multipart->setParent(reply);
        return reply;
    }
    if (callType != ApiCallType::POST)
        return network.sendCustomRequest(request, method, payload.bytes);
    // Streamed from the body as it stands, not from a copy the client could replay.
    request.setHeader(QNetworkRequest::ContentLengthHeader, payload.bytes.size());
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    auto *body = new OneShotBody(payload.bytes, nullptr);
    QNetworkReply *reply = network.sendCustomRequest(request, method, body);
    body->setParent(reply);
    return reply;
}

QNetworkRequest requestFor(const QUrl &url, const ApiManager::Headers &headers, int timeLimitMs)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(timeLimitMs);
    for (auto it = headers.begin(); it != headers.end(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    return request;
}

constexpr std::chrono::milliseconds kNextTurn { 0 };

// The reply's body, a slice per turn of the event loop: copying a large
// shop's catalogue (36 MB) out of the reply at once stalls the window ~45 ms.
// Absent when the reply goes away meanwhile.
QCoro::Task<std::optional<QByteArrayList>> takeBody(QPointer<QNetworkReply> reply)
{
    QByteArrayList slices;
    while (reply && reply->bytesAvailable() > 0) {
        if (!slices.isEmpty()) {
            auto nextTurn = QCoro::sleepFor(kNextTurn);
            co_await std::move(nextTurn);
            if (!reply)
                break;
        }
        slices << reply->read(ApiManager::kReadSliceBytes);
    }
    if (!reply)
        co_return std::nullopt;
    co_return slices;
}

qsizetype sizeOf(const QByteArrayList &slices)
{
    qsizetype size = 0;
    for (const QByteArray &slice : slices)
        size += slice.size();
    return size;
}

// A body shorter than its Content-Length: the connection closed mid-body,
// which the client may take for the body's end without an error. (A body
// the client decompresses carries no Content-Length any more.)
bool cutShort(const QNetworkReply &reply, qsizetype received)
{
    const QVariant declared = reply.header(QNetworkRequest::ContentLengthHeader);
    return declared.isValid() && received < declared.toLongLong();
}

std::optional<Json> parseBytes(const QByteArray &bytes)
{
    return parseJson(std::string_view(bytes.constData(), size_t(bytes.size())));
}

// The decoded body travels in a shared_ptr because QCoro hands a future's
// result out by copy: copying a catalogue's document would cost the UI
// thread most of what the pool thread saved it.
using DecodedBody = std::shared_ptr<std::optional<Json>>;

// Joins and decodes on a pool thread, where the bytes are also freed. A
// failure comes back through the future, so the awaiting call sees what an
// inline decode would have thrown.
QFuture<DecodedBody> decodeInBackground(QByteArrayList slices)
{
    auto promise = std::make_shared<QPromise<DecodedBody>>();
    QFuture<DecodedBody> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, slices = std::move(slices)]() mutable {
        try {
            QByteArray bytes = slices.size() == 1 ? slices.front() : slices.join();
            slices.clear();
            promise->addResult(std::make_shared<std::optional<Json>>(parseBytes(bytes)));
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}

// Small bodies, most calls', decode at once: a hop to a pool thread would
// cost them more than their decode does.
QCoro::Task<std::optional<Json>> decodeBody(QByteArrayList slices)
{
    if (slices.size() <= 1 && sizeOf(slices) <= ApiManager::kInlineDecodeLimit)
        co_return parseBytes(slices.value(0));
    QFuture<DecodedBody> decoding = decodeInBackground(std::move(slices));
    const DecodedBody decoded = co_await decoding;
    co_return std::move(*decoded);
}

} // namespace

std::optional<Json> ApiCallResponse::get(const QString &path, bool forList) const
{
    if (!jsonBody)
        return std::nullopt;
    return getJsonField(*jsonBody, path, forList);
}

ApiManager::ApiManager() = default;

ApiManager &ApiManager::instance()
{
    static auto *manager = new ApiManager;
    return *manager;
}

QNetworkAccessManager &ApiManager::network()
{
    if (!network_) {
        network_ = new QNetworkAccessManager;
        // Credentials never follow a redirect to another host.
        network_->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    }
    return *network_;
}

void ApiManager::closeDown()
{
    closed_ = true;
    if (!network_)
        return;
    // Each reply's call ends now instead of staying parked on a reply that
    // is gone. Its call hears of the end through a queued signal of the
    // reply, so what the reply has queued is delivered while it is still
    // there: first what was on its way already (an error, an end), then,
    // for one still under way, the end its abort brings (-1).
    const auto replies = network_->findChildren<QNetworkReply *>();
    for (QNetworkReply *reply : replies) {
        QPointer<QNetworkReply> alive(reply);
        QCoreApplication::sendPostedEvents(reply, QEvent::MetaCall);
        if (!alive || reply->isFinished())
            continue;
        reply->abort();
        if (alive)
            QCoreApplication::sendPostedEvents(reply, QEvent::MetaCall);
    }
    delete network_;
    network_ = nullptr;
}

QCoro::Task<ApiCallResponse> ApiManager::makeApiCall(QString apiUrl, QString callName,
    ApiCallType callType, Headers headers, Params params, std::optional<QString> body,
    std::optional<BodyType> bodyType)
{
    const QUrl url = buildUrl(apiUrl, callType, params);
    if (closed_)
        co_return ApiCallResponse {};
    if (!url.isValid() || url.host().isEmpty()) {
        qCDebug(lcApi) << callName << "not sent: invalid URL";
        co_return ApiCallResponse {};
    }
    const bool withBody = callType == ApiCallType::POST || callType == ApiCallType::PUT
        || callType == ApiCallType::PATCH;
    Body payload;
    if (withBody)
        payload = createBody(headers, params, body, bodyType);

    QNetworkReply *sent = send(
        network(), requestFor(url, headers, timeLimitMs_), callType, methodName(callType), payload);
    // Named, not temporaries: GCC 12 mishandles temporaries inside co_await.
    auto receiving = receive(sent, callName);
    Received received = co_await std::move(receiving);
    ApiCallResponse response;
    response.statusCode = received.statusCode;
    if (response.statusCode != -1) {
        auto decoding = decodeBody(std::move(received.body));
        response.jsonBody = co_await std::move(decoding);
    }
    qCDebug(lcApi) << callName << "answered" << response.statusCode;
    if (response.statusCode == 401 && sendsSignIn(headers))
        Q_EMIT SignInRejections::instance().rejected(callName);
    co_return response;
}

QCoro::Task<ApiBytesResponse> ApiManager::getBytes(QString url, QString callName, Headers headers)
{
    const QUrl target = buildUrl(url, ApiCallType::GET, {});
    if (closed_)
        co_return ApiBytesResponse {};
    if (!target.isValid() || target.host().isEmpty()) {
        qCDebug(lcApi) << callName << "not sent: invalid URL";
        co_return ApiBytesResponse {};
    }
    Body none;
    QNetworkReply *sent = send(network(), requestFor(target, headers, timeLimitMs_),
        ApiCallType::GET, methodName(ApiCallType::GET), none);
    auto receiving = receive(sent, callName);
    Received received = co_await std::move(receiving);
    ApiBytesResponse response;
    response.statusCode = received.statusCode;
    response.body = received.body.size() == 1 ? received.body.front() : received.body.join();
    qCDebug(lcApi) << callName << "answered" << response.statusCode;
    co_return response;
}

QCoro::Task<ApiManager::Received> ApiManager::receive(QNetworkReply *sent, QString callName)
{
    QPointer<QNetworkReply> reply(sent);
    auto awaitable = qCoro(sent);
    auto finished = awaitable.waitForFinished();
    co_await std::move(finished);
    if (!reply)
        co_return Received {};
    const int status = statusOf(*reply);
    if (status == -1) {
        reply->deleteLater();
        co_return Received {};
    }
    auto taking = takeBody(reply);
    std::optional<QByteArrayList> slices = co_await std::move(taking);
    if (!slices)
        co_return Received {};
    reply->deleteLater();
    if (cutShort(*reply, sizeOf(*slices))) {
        qCDebug(lcApi) << callName << "reply cut off";
        co_return Received {};
    }
    co_return Received { status, std::move(*slices) };
}

QString encodeUriComponent(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString asQueryParams(const ApiManager::Params &params)
{
    QStringList pairs;
    for (auto it = params.begin(); it != params.end(); ++it)
        pairs << encodeUriComponent(it.key()) + QLatin1Char('=') + encodeUriComponent(it.value());
    return pairs.join(QLatin1Char('&'));
}
