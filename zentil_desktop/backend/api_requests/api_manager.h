#pragma once

#include "ff/core/json.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QCoro/QCoroTask>
#include <QMap>
#include <QString>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

enum class ApiCallType { GET, POST, DELETE, PUT, PATCH };

enum class BodyType { JSON, TEXT, X_WWW_FORM_URL_ENCODED, MULTIPART };

// What every back-office call answers: the body decoded as JSON (absent when
// there is none or it is not JSON) and the status, -1 when no reply came.
struct ApiCallResponse {
    std::optional<Json> jsonBody;
    int statusCode = -1;

    bool succeeded() const { return statusCode >= 200 && statusCode <= 299; }
    // The value at a JSONPath of the body, absent when there is no body.
    std::optional<Json> get(const QString &path, bool forList = false) const;
};

// What a GET for a file (a picture) answers: the body's bytes as they came
// and the status, -1 when no whole reply came (then no bytes).
struct ApiBytesResponse {
    QByteArray body;
    int statusCode = -1;

    bool succeeded() const { return statusCode >= 200 && statusCode <= 299; }
};

// The one place HTTP requests are made. It never raises and never waits
// forever: a transport failure or a silent server ends as status -1.
class ApiManager final {
public:
    static ApiManager &instance();

    using Headers = QMap<QString, QString>;
    using Params = QMap<QString, QString>;

    QCoro::Task<ApiCallResponse> makeApiCall(QString apiUrl, QString callName, ApiCallType callType,
        Headers headers, Params params, std::optional<QString> body = std::nullopt,
        std::optional<BodyType> bodyType = std::nullopt);
    // A GET whose body is not JSON but a file, handed back undecoded.
    QCoro::Task<ApiBytesResponse> getBytes(QString url, QString callName, Headers headers);

    // Bodies up to this size are decoded on the calling thread; larger ones
    // on a pool thread, the call still resuming on its own.
    static constexpr qsizetype kInlineDecodeLimit = 64 * 1024;
    // A body leaves the reply this much per turn of the event loop.
    static constexpr qsizetype kReadSliceBytes = 1024 * 1024;

    // How long a request may go without any data before it ends as -1.
    void setTimeLimitMs(int ms) { timeLimitMs_ = ms; }
    int timeLimitMs() const { return timeLimitMs_; }

    // Ends every request under way (each answers -1) and lets the network
    // go, before the application object does: Qt's network thread must not
    // outlive it. A call made after this answers -1 at once.
    void closeDown();

private:
    // A reply's status and whole body, in slices as read.
    struct Received {
        int statusCode = -1;
        QByteArrayList body;
    };

    ApiManager();
    QNetworkAccessManager &network();
    // Waits for the reply and takes its body; status -1 and no body when no
    // whole reply came.
    QCoro::Task<Received> receive(QNetworkReply *sent, QString callName);

    QNetworkAccessManager *network_ = nullptr;
    int timeLimitMs_ = 30000;
    bool closed_ = false;
};

// "key=value&…", each percent-encoded as a URI component.
QString asQueryParams(const ApiManager::Params &params);
// A value made safe to put into a URL query or path segment.
QString encodeUriComponent(const QString &value);
