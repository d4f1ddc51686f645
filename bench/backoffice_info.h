#pragma once

// The local back office that scripts/bench starts: its backoffice.json, as
// scripts/backoffice/start writes it, and a sign-in of its demo cashier.
#include "backend/api_requests/api_calls.h"
#include "ff/core/json.h"

#include <QCoro/QCoroTask>
#include <QFile>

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

} // namespace bench_support
