/*
 * Turns typed arguments into a path, headers and a body, and hands them to the shared ApiManager,
 * whose answer comes back unchanged. Reads go through get() and writes through sendJson(), both of
 * which put the configured base URL in front; the picture fetch takes a complete URL instead.
 * Collection reads pass through everyRow() first, while reads of a single record do not. The only
 * state used here is the settings object, read anew for each request. Failures arrive as a status
 * in the response, so callers have to check it before using the body.
 */
#include "backend/api_requests/api_calls.h"

#include "backend/api_requests/backoffice_settings.h"

namespace DirectusDevGroup {

namespace {

ApiManager::Headers bearer(const QString &token)
{
    // The header is built even for an empty token, so a caller that may have none must test for
    // that first, as GetPictureCall does.
    return { { QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token } };
}

QString jsonString(const QString &text)
{
    // Dumping a string value adds the quotes and escapes what JSON requires: a"b becomes "a\"b".
    // The result is ready to be placed in templateBody() as it is.
    return toQString(Json(toUtf8(text)).dump());
}

// The template layout: one member per line, indented by two spaces.
QString templateBody(const QList<std::pair<const char *, QString>> &members)
{
    // Values are inserted unescaped, so each must already be JSON text, either from jsonString()
    // or from a dump. Only the names get their quotes here.
    QStringList lines;
    for (const auto &[name, value] : members)
        lines << QStringLiteral("  \"%1\": %2").arg(QLatin1String(name), value);
    return QStringLiteral("{\n") + lines.join(QStringLiteral(",\n")) + QStringLiteral("\n}");
}

// Parameters are taken by value because a coroutine keeps its own copies across a suspension; a
// reference could outlive the caller's string.
QCoro::Task<ApiCallResponse> get(QString callName, QString path, QString token)
{
    co_return co_await ApiManager::instance().makeApiCall(
        baseUrl() + path, callName, ApiCallType::GET, bearer(token), {});
}

QCoro::Task<ApiCallResponse> sendJson(
    QString callName, ApiCallType type, QString path, ApiManager::Headers headers, QString body)
{
    // The empty braces are the URL parameters, unused because the body is given as finished text.
    // BodyType::JSON makes ApiManager add the matching Content-Type.
    co_return co_await ApiManager::instance().makeApiCall(
        baseUrl() + path, callName, type, std::move(headers), {}, std::move(body), BodyType::JSON);
}

} // namespace

QString baseUrl()
{
    // Looked up at each request, so a changed setting applies from the next call on. Paths added
    // to it start with their own slash.
    return backOfficeSettings().baseUrl;
}

QString loginBody(const QString &idCompany, const QString &idUser, const QString &pin)
{
    // All three go out as JSON strings, even when they look like numbers, so a pin of 0042 keeps
    // its leading zeros.
    return templateBody({ { "id_company", jsonString(idCompany) },
        { "id_user", jsonString(idUser) }, { "pin", jsonString(pin) } });
}

QString fillOrderItemsBody(const QList<Json> &orderItems)
{
    QString items = QStringLiteral("[]");
    try {
        Json array = Json::array();
        // The items are gathered in list order into one array, dumped compactly and placed as a
        // single value in the indented layout. An empty list gives "[]".
        for (const Json &item : orderItems)
            array.push_back(item);
        items = toQString(array.dump());
    } catch (const Json::exception &) {
    }
    return templateBody({ { "order_items", items } });
}

QString stockBody(const QString &orderId)
{
    return templateBody({ { "order_id", jsonString(orderId) } });
}

QString compactJsonBody(const Json &object)
{
    // The dump throws when a string inside holds bytes that are not valid UTF-8.
    try {
        return toQString(object.dump());
    } catch (const Json::exception &) {
        return QStringLiteral("{}");
    }
}

QString everyRow(const QString &pathWithQuery)
{
    // A caller that sets its own limit keeps it, since a second one would contradict the first.
    if (pathWithQuery.contains(QLatin1String("limit=")))
        return pathWithQuery;
    // back() must not be called on an empty string; the null QChar stands in and matches neither
    // separator.
    const QChar last = pathWithQuery.isEmpty() ? QChar() : pathWithQuery.back();
    // A path ending in a separator needs no other: "/items/Outlets?" becomes
    // "/items/Outlets?limit=-1", while "/items/Products?filter[deleted][_eq]=false" gets
    // "&limit=-1". This also covers callers that pass an empty query.
    const bool openQuery = last == QLatin1Char('?') || last == QLatin1Char('&');
    return pathWithQuery + (openQuery ? QString() : QStringLiteral("&"))
        + QStringLiteral("limit=-1");
}

QCoro::Task<ApiCallResponse> AuthLoginCall::call(
    QString idCompany, QString idUser, QString pin) const
{
    // With no Authorization header, a 401 here is not announced through SignInRejections as a
    // refused sign-in.
    co_return co_await sendJson(QStringLiteral("Auth Login"), ApiCallType::POST,
        QStringLiteral("/flows/trigger/") + encodeUriComponent(backOfficeSettings().loginFlowId),
        {}, loginBody(idCompany, idUser, pin));
}

QCoro::Task<ApiCallResponse> GetMeCall::call(QString token) const
{
    co_return co_await get(QStringLiteral("Get Me"), QStringLiteral("/users/me"), token);
}

QCoro::Task<ApiCallResponse> GetCompanyCall::call(QString token) const
{
    co_return co_await get(
        QStringLiteral("Get Company"), everyRow(QStringLiteral("/items/Companies?")), token);
}

QCoro::Task<ApiCallResponse> GetProductsCall::call(QString token) const
{
    co_return co_await get(QStringLiteral("Get Products"),
        everyRow(QStringLiteral("/items/Products?filter[deleted][_eq]=false")), token);
}

QCoro::Task<ApiCallResponse> GetItemsCall::call(QString token) const
{
    // The fields list asks for the linked product and variant records along with each item, which
    // spares a request for each of them.
    co_return co_await get(QStringLiteral("Get Items"),
        everyRow(
            QStringLiteral("/items/Items?fields=*,product.*,variant.*&filter[deleted][_eq]=false")),
        token);
}

QCoro::Task<ApiCallResponse> GetCustomersCall::call(QString query, QString token) const
{
    co_return co_await get(QStringLiteral("Get Customers"),
        everyRow(QStringLiteral("/items/Customers?") + query), token);
}

QCoro::Task<ApiCallResponse> AddCustomerCall::call(Json customer, QString token) const
{
    co_return co_await sendJson(QStringLiteral("Add Customer"), ApiCallType::POST,
        QStringLiteral("/items/Customers"), bearer(token), compactJsonBody(customer));
}

QCoro::Task<ApiCallResponse> GetDiscountsCall::call(QString token) const
{
    co_return co_await get(
        QStringLiteral("Get Discounts"), everyRow(QStringLiteral("/items/Discounts?")), token);
}

QCoro::Task<ApiCallResponse> GetOutletsCall::call(QString token) const
{
    co_return co_await get(
        QStringLiteral("Get Outlets"), everyRow(QStringLiteral("/items/Outlets?")), token);
}

QCoro::Task<ApiCallResponse> GetOrderCall::call(QString query, QString token) const
{
    co_return co_await get(
        QStringLiteral("Get Order"), everyRow(QStringLiteral("/items/Orders?") + query), token);
}

QCoro::Task<ApiCallResponse> GetOrderDetailCall::call(
    QString id, QString query, QString token) const
{
    // The id is encoded here because it becomes a path segment; the query is appended as given, so
    // its values must be encoded already.
    co_return co_await get(QStringLiteral("Get Order Detail"),
        QStringLiteral("/items/Orders/") + encodeUriComponent(id) + QLatin1Char('?') + query,
        token);
}

QCoro::Task<ApiCallResponse> CreateOrderJsonCall::call(Json order, QString token) const
{
    // ApiManager does not let a POST body be replayed, so a dropped connection ends as -1. That
    // status does not tell whether the order was stored.
    co_return co_await sendJson(QStringLiteral("Create Order Json"), ApiCallType::POST,
        QStringLiteral("/items/Orders"), bearer(token), compactJsonBody(order));
}

QCoro::Task<ApiCallResponse> UpdateFillOrderItemsCall::call(
    QString id, QList<Json> orderItems, QString token) const
{
    co_return co_await sendJson(QStringLiteral("Update Fill Order Items"), ApiCallType::PATCH,
        QStringLiteral("/items/Orders/") + encodeUriComponent(id), bearer(token),
        fillOrderItemsBody(orderItems));
}

QCoro::Task<ApiCallResponse> UpdateOrderCall::call(QString id, Json members, QString token) const
{
    co_return co_await sendJson(QStringLiteral("Update Order"), ApiCallType::PATCH,
        QStringLiteral("/items/Orders/") + encodeUriComponent(id), bearer(token),
        compactJsonBody(members));
}

// Outside the coroutine: g++ cannot copy a string literal into a coroutine's
// braced initialiser.
static Json cancelledStatus()
{
    // A list of pairs that each start with a string is read as an object, here
    // {"status":"cancel"}, not as an array.
    return Json { { "status", "cancel" } };
}

QCoro::Task<ApiCallResponse> CancelOrderCall::call(QString id, QString token) const
{
    co_return co_await sendJson(QStringLiteral("Cancel Order"), ApiCallType::PATCH,
        QStringLiteral("/items/Orders/") + encodeUriComponent(id), bearer(token),
        compactJsonBody(cancelledStatus()));
}

QCoro::Task<ApiCallResponse> UpdateStockByCheckoutCall::call(QString orderId, QString token) const
{
    // The flow id comes from the settings and the order id travels in the body, unlike the order
    // calls, which put it in the path.
    co_return co_await sendJson(QStringLiteral("Update stock by checkout"), ApiCallType::POST,
        QStringLiteral("/flows/trigger/") + encodeUriComponent(backOfficeSettings().stockFlowId),
        bearer(token), stockBody(orderId));
}

QCoro::Task<ApiCallResponse> GetStocksCall::call(QString query, QString token) const
{
    co_return co_await get(
        QStringLiteral("Get Stocks"), everyRow(QStringLiteral("/items/Stocks?") + query), token);
}

QCoro::Task<ApiBytesResponse> GetPictureCall::call(QString url, QString token) const
{
    // Named, not temporaries: GCC 12 mishandles temporaries inside co_await.
    ApiManager::Headers headers;
    // Without a token the headers stay empty instead of carrying a bare "Bearer ". A 401 reaches
    // the caller only as a status, because getBytes() does not announce refused sign-ins.
    if (!token.isEmpty())
        headers = bearer(token);
    auto fetching = ApiManager::instance().getBytes(url, QStringLiteral("Get Picture"), headers);
    co_return co_await std::move(fetching);
}

} // namespace DirectusDevGroup
