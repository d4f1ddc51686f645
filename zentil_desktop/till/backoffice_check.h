#pragma once

// "Tes koneksi": whether an address and two flow ids, not yet saved, reach a
// back office the till can work with. Nothing is sold, signed in or deducted.

#include "backend/api_requests/backoffice_settings.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

struct BackOfficeCheckLine {
    enum class Verdict { Passed, Failed, NotTried };
    Verdict verdict = Verdict::NotTried;
    QString text;
};

// One line each for the address, the login flow and the stock flow, in that
// order. The flows are tried only when the address answers as Directus.
QCoro::Task<QList<BackOfficeCheckLine>> checkBackOffice(BackOfficeSettings settings);
