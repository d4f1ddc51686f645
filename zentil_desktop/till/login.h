#pragma once

// The sign-in request: the business id, the user id and the PIN sent to the
// back office's login flow, and what its reply says.

#include "backend/api_requests/api_manager.h"

#include <QCoro/QCoroTask>

QCoro::Task<ApiCallResponse> requestLogin(QString businessId, QString userId, QString pin);

// The login reply's verdict: accepted only when "$.status" is JSON true.
bool loginAccepted(const ApiCallResponse &reply);
// The token to keep: the text of "$.token", "null" when it is missing.
QString loginToken(const ApiCallResponse &reply);
