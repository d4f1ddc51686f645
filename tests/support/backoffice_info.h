#pragma once

// The local back office started by the test fixture: its address, flow ids
// and demo account, as scripts/backoffice/start wrote them. Include only in
// *_backoffice_test.cpp files, which are built with ZENTIL_BACKOFFICE_INFO.
#include "backend/api_requests/api_manager.h"
#include "backend/api_requests/backoffice_settings.h"
#include "ff/core/json.h"

#include <QFile>

namespace test_support {

// ZENTIL_TEST_BACKOFFICE_INFO names another one's backoffice.json: a run
// outside ctest (scripts/campaign) brings a back office of its own.
inline Json backOfficeInfo()
{
    QFile file(qEnvironmentVariable(
        "ZENTIL_TEST_BACKOFFICE_INFO", QStringLiteral(ZENTIL_BACKOFFICE_INFO)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseJson(QString::fromUtf8(file.readAll())).value_or(Json {});
}

inline QString infoText(const Json &info, const char *key)
{
    return info.contains(key) ? jsonText(&info[key]) : QString();
}

// Points the client at the back office of `info`.
inline void useBackOffice(const Json &info)
{
    backOfficeSettings().baseUrl = infoText(info, "base_url");
    backOfficeSettings().loginFlowId = infoText(info, "login_flow_id");
    backOfficeSettings().stockFlowId = infoText(info, "stock_flow_id");
}

// The rows of a reply's "data" list; none when it has no such list.
inline QList<Json> dataRows(const ApiCallResponse &reply)
{
    QList<Json> rows;
    const auto data = reply.get(QStringLiteral("$.data"));
    if (data && data->is_array()) {
        for (const Json &row : *data)
            rows << row;
    }
    return rows;
}

} // namespace test_support
