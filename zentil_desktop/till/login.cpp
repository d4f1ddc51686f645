/*
 * Sends the sign-in call and reads the verdict and the token out of its reply by JSON path.
 */
#include "till/login.h"

#include "backend/api_requests/api_calls.h"
#include "ff/core/ff_util.h"

QCoro::Task<ApiCallResponse> requestLogin(QString businessId, QString userId, QString pin)
{
    co_return co_await DirectusDevGroup::authLoginCall.call(businessId, userId, pin);
}

bool loginAccepted(const ApiCallResponse &reply)
{
    const auto status = reply.get(QStringLiteral("$.status"));
    // The type is tested first because get<bool>() throws on anything else, such as the text
    // "true".
    return status && status->is_boolean() && status->get<bool>();
}

QString loginToken(const ApiCallResponse &reply)
{
    const auto token = reply.get(QStringLiteral("$.token"));
    return jsonText(token ? &*token : nullptr);
}
