/*
 * Asks the back office over HTTP what it holds and works out in whole numbers what a cart should
 * cost, so a journey can compare the till's screen with figures that do not come from the till.
 * The reads go through getData(), which waits for the reply and hands back its "data" array; the
 * other readers build a path and pick out members. The totals and the money format need no
 * network.
 */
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

} // namespace

std::optional<Json> getData(
    const Json &info, const QString &path, QString *error, const QString &token)
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(infoText(info, "base_url") + path));
    const QString bearer = token.isEmpty() ? infoText(info, "cashier_token") : token;
    request.setRawHeader("Authorization", "Bearer " + bearer.toUtf8());
    QNetworkReply *reply = network.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Ends the wait after 30 s when the server stays silent. The reply is then unfinished, its
    // body is left unread and the call fails.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    const bool finished = reply->isFinished();
    const QByteArray body = finished ? reply->readAll() : QByteArray();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Stops a request that timed out and does nothing to a finished one. Body and status are taken
    // before it because abort() closes the reply.
    reply->abort();
    reply->deleteLater();
    auto json = parseJson(QString::fromUtf8(body));
    // A "data" member that is a single object fails too: callers index and iterate the result as a
    // list.
    if (!finished || status != 200 || !json || !json->contains("data")
        || !(*json)["data"].is_array()) {
        *error = QStringLiteral("GET %1 answered %2").arg(path).arg(status);
        return std::nullopt;
    }
    return (*json)["data"];
}

namespace {

// Takes an amount written as an integer or as a string of digits. A missing member, null, a
// fraction or a string such as "1500.50" gives 0.
qint64 number(const Json &object, const char *key)
{
    if (!object.is_object() || !object.contains(key))
        return 0;
    const Json &value = object[key];
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_string())
        return toQString(value.get<std::string>()).toLongLong();
    return 0;
}

QString text(const Json &object, const char *key)
{
    return object.is_object() && object.contains(key) && object[key].is_string()
        ? toQString(object[key].get<std::string>())
        : QString();
}

} // namespace

std::optional<DemoData> readDemoData(const Json &info, QString *error)
{
    // The four requests all run before the check, so when several fail `error` holds the last
    // failure.
    const auto companies
        = getData(info, QStringLiteral("/items/Companies?filter[code][_eq]=DEMO"), error);
    const auto outlets
        = getData(info, QStringLiteral("/items/Outlets?filter[deleted][_eq]=false"), error);
    // A limit of -1 asks Directus for every row instead of its default page.
    const auto items = getData(info,
        QStringLiteral("/items/"
                       "Items?fields=sku,product.price,variant.id,variant.price&filter[deleted][_"
                       "eq]=false&limit=-1"),
        error);
    const auto discounts = getData(info, QStringLiteral("/items/Discounts"), error);
    if (!companies || !outlets || !items || !discounts)
        return std::nullopt;
    if (companies->empty()) {
        *error = QStringLiteral("no company DEMO");
        return std::nullopt;
    }
    DemoData demo;
    const Json &company = (*companies)[0];
    demo.companyName = text(company, "name");
    demo.tax = number(company, "tax");
    demo.serviceCharge = number(company, "service_charge");
    for (const Json &outlet : *outlets)
        demo.outletNames << text(outlet, "name");
    for (const Json &item : *items) {
        const Json variant = item.value("variant", Json());
        // A variant without an id counts as none, and the product's price is used.
        const bool hasVariant = variant.is_object() && !variant.value("id", Json()).is_null();
        demo.priceBySku.insert(text(item, "sku"),
            hasVariant ? number(variant, "price") : number(item.value("product", Json()), "price"));
    }
    for (const Json &discount : *discounts)
        demo.discounts << DemoDiscount { text(discount, "name"), number(discount, "amount"),
            text(discount, "type") };
    return demo;
}

// With a subtotal of 25000, a 10 percent discount, 5 percent service charge and 11 percent tax:
// 2500 off leaves 22500, the charge is 1125, the tax 2475 and the total 26100. An SKU that is not
// in the demo data adds 0.
Totals expectedTotals(
    const DemoData &demo, const QList<CartLine> &cart, const DemoDiscount *discount)
{
    Totals totals;
    for (const CartLine &line : cart)
        totals.subtotal += demo.priceBySku.value(line.sku) * line.qty;
    if (discount) {
        // Both spellings of the type mean a percentage; with any other type the amount is taken
        // off as it stands.
        const bool percentage = discount->type == QLatin1String("percentage")
            || discount->type == QLatin1String("percentange");
        totals.discount = percentage ? totals.subtotal * discount->amount / 100 : discount->amount;
    }
    const qint64 afterDiscount = totals.subtotal - totals.discount;
    totals.serviceCharge = afterDiscount * demo.serviceCharge / 100;
    totals.tax = afterDiscount * demo.tax / 100;
    totals.total = afterDiscount + totals.serviceCharge + totals.tax;
    return totals;
}

QString rupiah(qint64 amount)
{
    QString digits = QString::number(amount < 0 ? -amount : amount);
    // Works from the right so that earlier positions stay valid: 1234567 becomes 1234.567, then
    // 1.234.567. Stopping at 0 keeps 123 from getting a leading dot.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char('.'));
    return (amount < 0 ? QStringLiteral("-Rp") : QStringLiteral("Rp")) + digits;
}

std::optional<QList<Json>> itemsWhere(const Json &backOfficeInfo, const QString &collection,
    const char *field, const QString &value, const QString &fields, QString *error)
{
    // The four parts go into one arg() call because an encoded value can hold "%2F", which a later
    // call in a chain would take for a marker. Only `value` is encoded, so the other parts must
    // already be fit for a URL.
    const QString path = QStringLiteral("/items/%1?filter[%2][_eq]=%3&fields=%4")
                             .arg(collection, QString::fromLatin1(field),
                                 QString::fromLatin1(QUrl::toPercentEncoding(value)), fields);
    const auto data = getData(backOfficeInfo, path, error);
    if (!data)
        return std::nullopt;
    return QList<Json>(data->begin(), data->end());
}

std::optional<QList<Json>> ordersNumbered(
    const Json &backOfficeInfo, const QString &number, QString *error)
{
    return itemsWhere(backOfficeInfo, QStringLiteral("Orders"), "order_number", number,
        QStringLiteral("order_number,total,payment_channel"), error);
}

} // namespace display_test
