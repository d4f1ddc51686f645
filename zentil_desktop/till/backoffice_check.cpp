#include "till/backoffice_check.h"

#include "backend/api_requests/api_calls.h"
#include "backend/api_requests/api_manager.h"

using Verdict = BackOfficeCheckLine::Verdict;

namespace {

BackOfficeCheckLine passed(QString text)
{
    return { Verdict::Passed, std::move(text) };
}

BackOfficeCheckLine failed(QString text)
{
    return { Verdict::Failed, std::move(text) };
}

// Directus answers its ping, without a sign-in, with the four letters "pong".
QCoro::Task<BackOfficeCheckLine> checkAddress(QString baseUrl)
{
    // Named, not temporaries: GCC 12 mishandles temporaries inside co_await.
    const QString url = baseUrl + QStringLiteral("/server/ping");
    auto pinging = ApiManager::instance().getBytes(url, QStringLiteral("Check address"), {});
    const ApiBytesResponse ping = co_await std::move(pinging);
    if (ping.statusCode == -1)
        co_return failed(QStringLiteral("Alamat tidak menjawab: periksa alamat, jaringan, dan "
                                        "apakah back office menyala."));
    if (!ping.succeeded() || ping.body.trimmed() != "pong")
        co_return failed(QStringLiteral("Alamat menjawab (status %1), tetapi bukan sebagai "
                                        "server Directus: periksa alamatnya.")
                             .arg(ping.statusCode));
    co_return passed(QStringLiteral("Alamat menjawab sebagai server Directus."));
}

// Directus answers a trigger of a flow it does not have (or that is off)
// with 403; any other answer comes from the flow itself.
bool flowIsMissing(const ApiCallResponse &reply)
{
    return reply.statusCode == 403 || reply.statusCode == 404;
}

QCoro::Task<ApiCallResponse> trigger(
    QString baseUrl, QString flowId, QString callName, QString body)
{
    const QString url = baseUrl + QStringLiteral("/flows/trigger/") + encodeUriComponent(flowId);
    auto triggering = ApiManager::instance().makeApiCall(
        url, callName, ApiCallType::POST, {}, {}, body, BodyType::JSON);
    co_return co_await std::move(triggering);
}

BackOfficeCheckLine missingOrSilent(const ApiCallResponse &reply, const QString &which)
{
    if (reply.statusCode == -1)
        return failed(QStringLiteral("Flow %1 tidak menjawab dalam batas waktu.").arg(which));
    return failed(QStringLiteral("Flow %1 dengan ID itu tidak ada, tidak aktif, atau tidak "
                                 "bisa dipanggil tanpa login (status %2).")
                      .arg(which)
                      .arg(reply.statusCode));
}

// Whatever the flow answers, it is there; the status is shown for the owner.
BackOfficeCheckLine answered(const ApiCallResponse &reply, const QString &which)
{
    if (reply.statusCode == -1 || flowIsMissing(reply))
        return missingOrSilent(reply, which);
    return passed(QStringLiteral("Flow %1 menjawab (status %2).").arg(which).arg(reply.statusCode));
}

// An empty sign-in, which a login flow refuses: nobody is signed in.
QCoro::Task<BackOfficeCheckLine> checkLoginFlow(QString baseUrl, QString flowId)
{
    const QString empty = DirectusDevGroup::loginBody({}, {}, {});
    auto triggering = trigger(baseUrl, flowId, QStringLiteral("Check login flow"), empty);
    const ApiCallResponse reply = co_await std::move(triggering);
    co_return answered(reply, QStringLiteral("login"));
}

// A trigger without an order: no order has the empty id, so a stock flow
// deducts nothing (ours refuses it with 400).
QCoro::Task<BackOfficeCheckLine> checkStockFlow(QString baseUrl, QString flowId)
{
    const QString noOrder = DirectusDevGroup::stockBody({});
    auto triggering = trigger(baseUrl, flowId, QStringLiteral("Check stock flow"), noOrder);
    const ApiCallResponse reply = co_await std::move(triggering);
    co_return answered(reply, QStringLiteral("stok"));
}

BackOfficeCheckLine notTried(const QString &which)
{
    return { Verdict::NotTried,
        QStringLiteral("Flow %1 belum diperiksa: alamat belum menjawab.").arg(which) };
}

} // namespace

QCoro::Task<QList<BackOfficeCheckLine>> checkBackOffice(BackOfficeSettings settings)
{
    auto addressChecking = checkAddress(settings.baseUrl);
    const BackOfficeCheckLine address = co_await std::move(addressChecking);
    if (address.verdict != Verdict::Passed)
        co_return { address, notTried(QStringLiteral("login")), notTried(QStringLiteral("stok")) };
    auto loginChecking = checkLoginFlow(settings.baseUrl, settings.loginFlowId);
    const BackOfficeCheckLine login = co_await std::move(loginChecking);
    auto stockChecking = checkStockFlow(settings.baseUrl, settings.stockFlowId);
    const BackOfficeCheckLine stock = co_await std::move(stockChecking);
    co_return { address, login, stock };
}
