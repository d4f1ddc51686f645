#pragma once

// The local back office that scripts/bench starts: its backoffice.json, as
// scripts/backoffice/start writes it, and a sign-in of its demo cashier.
#include "backend/api_requests/api_calls.h"
#include "backend/api_requests/backoffice_settings.h"
#include "backend/schema/structs/items_struct.h"
#include "ff/core/json.h"

#include <benchmark/benchmark.h>

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <optional>

namespace bench_support {

inline QString text(const Json &info, const char *key)
{
    return info.contains(key) ? jsonText(&info[key]) : QString();
}

inline std::optional<Json> readInfo(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    auto info = parseJson(QString::fromUtf8(file.readAll()));
    return info && info->is_object() ? info : std::nullopt;
}

// The token of a fresh login through the login flow; empty when refused.
inline QString signIn(const Json &info)
{
    const auto login = QCoro::waitFor(DirectusDevGroup::authLoginCall.call(
        text(info, "business_id"), text(info, "user_id"), text(info, "pin")));
    const auto token = login.get("$.token");
    return login.get("$.status") == Json(true) && token ? jsonText(&*token) : QString();
}

// ---- the back office and the signed-in cashier --------------------------

struct BackOffice {
    QString problem; // why the benchmarks cannot run; empty when they can
    QString token;
    QString baseUrl;
    QString companyId;
    QString userId;
    QString outletId;
};

inline QString firstOutlet(const Json &info)
{
    const auto it = info.find("outlet_ids");
    if (it == info.end() || !it->is_array() || it->empty())
        return {};
    return jsonText(&it->front());
}

inline BackOffice connectToBackOffice()
{
    BackOffice office;
    const QString path = qEnvironmentVariable("ZENTIL_BACKOFFICE_INFO");
    if (path.isEmpty()) {
        office.problem = QStringLiteral("ZENTIL_BACKOFFICE_INFO is not set: run scripts/bench, or "
                                        "point it at the backoffice.json of a running "
                                        "scripts/backoffice/fixture");
        return office;
    }
    const auto info = readInfo(path);
    if (!info) {
        office.problem = QStringLiteral("cannot read the back office details in ") + path;
        return office;
    }
    office.baseUrl = text(*info, "base_url");
    backOfficeSettings().baseUrl = office.baseUrl;
    backOfficeSettings().loginFlowId = text(*info, "login_flow_id");
    backOfficeSettings().stockFlowId = text(*info, "stock_flow_id");
    office.token = signIn(*info);
    if (office.token.isEmpty())
        office.problem = QStringLiteral("the demo cashier could not sign in at ") + office.baseUrl;
    office.companyId = text(*info, "company_id");
    office.userId = text(*info, "cashier_user");
    office.outletId = firstOutlet(*info);
    return office;
}

// Connected once, at its first use.
inline const BackOffice &backOffice()
{
    static const BackOffice office = connectToBackOffice();
    return office;
}

inline bool skippedWithoutBackOffice(benchmark::State &state)
{
    if (backOffice().problem.isEmpty())
        return false;
    state.SkipWithError(backOffice().problem.toStdString().c_str());
    return true;
}

// After a large read the server answers 503 for a moment ("Under pressure"):
// true once it takes requests again, false when it did not within a minute.
inline bool serverAccepts()
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000) {
        auto probe = DirectusDevGroup::getCompanyCall.call(backOffice().token);
        if (QCoro::waitFor(std::move(probe)).succeeded())
            return true;
        QThread::msleep(250);
    }
    return false;
}

// One item of the catalogue to sell, read once before any timing.
inline std::optional<ItemsStruct> firstItem()
{
    auto task = ApiManager::instance().makeApiCall(
        backOffice().baseUrl + QStringLiteral("/items/Items?fields=*,product.*,variant.*&limit=1"),
        QStringLiteral("Bench item"), ApiCallType::GET,
        { { QStringLiteral("Authorization"), QStringLiteral("Bearer ") + backOffice().token } },
        {});
    const auto first = QCoro::waitFor(std::move(task)).get("$.data[0]");
    if (!first || !first->is_object())
        return std::nullopt;
    return ItemsStruct::fromMap(*first);
}

// The item a selling benchmark rings up; none (the benchmark skipped with
// the reason) without a back office or without an item in it.
inline std::optional<ItemsStruct> itemToSell(benchmark::State &state)
{
    if (skippedWithoutBackOffice(state))
        return std::nullopt;
    auto item = firstItem();
    if (!item)
        state.SkipWithError("the back office holds no item to sell");
    return item;
}

} // namespace bench_support
