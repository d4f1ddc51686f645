#include "backend/api_requests/api_manager.h"

#include "ff/ff_util.h"

#include <QCoroNetworkReply>
#include <QHttpMultiPart>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>
#include <QUrlQuery>

Q_LOGGING_CATEGORY(lcApi, "zentil.api")

namespace {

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

ApiCallResponse fromHttpResponse(QNetworkReply &reply)
{
    ApiCallResponse response;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return response; // no HTTP reply at all: -1
    response.statusCode = status.toInt();
    const QByteArray bytes = reply.readAll();
    response.jsonBody = parseJson(std::string_view(bytes.constData(), size_t(bytes.size())));
    return response;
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

QCoro::Task<ApiCallResponse> ApiManager::makeApiCall(QString apiUrl, QString callName,
    ApiCallType callType, Headers headers, Params params, std::optional<QString> body,
    std::optional<BodyType> bodyType)
{
    const QUrl url = buildUrl(apiUrl, callType, params);
    if (!url.isValid() || url.host().isEmpty()) {
        qCDebug(lcApi) << callName << "not sent: invalid URL";
        co_return ApiCallResponse {};
    }
    const bool withBody = callType == ApiCallType::POST || callType == ApiCallType::PUT
        || callType == ApiCallType::PATCH;
    Body payload;
    if (withBody)
        payload = createBody(headers, params, body, bodyType);

    QNetworkRequest request(url);
    request.setTransferTimeout(timeLimitMs_);
    for (auto it = headers.begin(); it != headers.end(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());

    QNetworkReply *sent = payload.multipart
        ? network().sendCustomRequest(request, methodName(callType), payload.multipart)
        : network().sendCustomRequest(request, methodName(callType), payload.bytes);
    if (payload.multipart)
        payload.multipart->setParent(sent);
    QPointer<QNetworkReply> reply(sent);
    // Named, not temporaries: GCC 12 mishandles temporaries inside co_await.
    auto awaitable = qCoro(sent);
    auto finished = awaitable.waitForFinished();
    co_await std::move(finished);
    if (!reply)
        co_return ApiCallResponse {};
    ApiCallResponse response = fromHttpResponse(*reply);
    qCDebug(lcApi) << callName << "answered" << response.statusCode;
    reply->deleteLater();
    co_return response;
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
