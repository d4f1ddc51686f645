/*
 * Reads orders and stock deductions back from the back office over HTTP. ordersNotedFrom() and
 * ordersNoted() only build a filter; ordersFiltered() fetches the matching orders, then makes one
 * more request per order for its lines. stockDeducted() signs in through adminToken() and reads
 * with that token. An absent result means the answer is unknown, which callers must keep apart
 * from an empty list or false.
 */
#include "display/stored_sales.h"

#include "display/demo_data.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace display_test {

namespace {

QString infoText(const Json &info, const char *key)
{
    return info.contains(key) ? jsonText(&info[key]) : QString();
}

// Keeps a value from breaking the query string: "A & B" becomes "A%20%26%20B", so its ampersand
// does not start a new parameter.
QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// The admin's access token, signed in with the fixture's admin account.
std::optional<QString> adminToken(const Json &info, QString *error)
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(infoText(info, "base_url") + QStringLiteral("/auth/login")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    const Json body = { { "email", toUtf8(infoText(info, "admin_email")) },
        { "password", toUtf8(infoText(info, "admin_password")) } };
    QNetworkReply *reply = network.post(request, QByteArray::fromStdString(body.dump()));
    // Turns the asynchronous request into a blocking one: the loop ends on the reply or after 30
    // seconds, whichever comes first.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    const auto answer
        = reply->isFinished() ? parseJson(QString::fromUtf8(reply->readAll())) : std::nullopt;
    // Ends a request that ran out of time; on a finished reply it does nothing.
    reply->abort();
    reply->deleteLater();
    // The token's presence decides success, so a refusal, a timeout and an unreadable answer all
    // end here.
    if (!answer || !answer->contains("data") || !(*answer)["data"].contains("access_token")) {
        *error = QStringLiteral("the admin could not sign in");
        return std::nullopt;
    }
    return jsonText(&(*answer)["data"]["access_token"]);
}

std::optional<QList<StoredOrder>> ordersFiltered(
    const Json &info, const QString &filter, QString *error)
{
    // The filter already holds escapes such as %20, which a further chained arg() would take for a
    // place marker.
    const auto orders = getData(info,
        QStringLiteral("/items/Orders?%1&fields=id,order_number,note,total&limit=-1").arg(filter),
        error);
    if (!orders)
        return std::nullopt;
    QList<StoredOrder> stored;
    for (const Json &order : *orders) {
        StoredOrder one { jsonText(&order["id"]), jsonText(&order["order_number"]),
            jsonText(&order["note"]), jsonText(&order["total"]).toLongLong() };
        const auto lines = getData(info,
            QStringLiteral("/items/Order_Items?filter[order][_eq]=%1&fields=qty&limit=-1")
                .arg(encoded(one.id)),
            error);
        // One failed request discards the orders gathered so far, so a partial list is never
        // returned.
        if (!lines)
            return std::nullopt;
        one.lines = qsizetype(lines->size());
        // Two lines with quantities 1 and 3 give lines = 2 and quantity = 4.
        for (const Json &line : *lines)
            one.quantity += jsonText(&line["qty"]).toLongLong();
        stored << one;
    }
    return stored;
}

} // namespace

std::optional<QList<StoredOrder>> ordersNotedFrom(
    const Json &info, const QString &prefix, QString *error)
{
    return ordersFiltered(
        info, QStringLiteral("filter[note][_starts_with]=") + encoded(prefix), error);
}

// Unlike the prefix search, where "run 1" also finds "run 12", this matches the whole note.
std::optional<QList<StoredOrder>> ordersNoted(const Json &info, const QString &note, QString *error)
{
    return ordersFiltered(info, QStringLiteral("filter[note][_eq]=") + encoded(note), error);
}

std::optional<bool> stockDeducted(const Json &info, const QString &orderId, QString *error)
{
    // A sign-in each time: an access token lasts minutes, a run of kills longer.
    const std::optional<QString> token = adminToken(info, error);
    if (!token)
        return std::nullopt;
    const auto rows = getData(info,
        QStringLiteral("/items/Stock_Deductions?filter[id][_eq]=%1&fields=id")
            .arg(encoded(orderId)),
        error, *token);
    if (!rows)
        return std::nullopt;
    // The deduction row carries the order's own id, so any row found means yes.
    return !rows->empty();
}

} // namespace display_test
