#pragma once

// The back-office settings as the settings page edits them: texts as typed,
// each judged on its own with the reason in the cashier's words.

#include "backend/api_requests/backoffice_settings.h"

#include <QString>

#include <optional>

struct BackOfficeForm {
    QString address;
    QString loginFlowId;
    QString stockFlowId;
    QString timeLimitSeconds;
    QString receiptFolder;
};

// Why a field cannot be taken; absent where it can.
struct BackOfficeFormProblems {
    std::optional<QString> address;
    std::optional<QString> loginFlowId;
    std::optional<QString> stockFlowId;
    std::optional<QString> timeLimitSeconds;
    std::optional<QString> receiptFolder;

    bool any() const
    {
        return address || loginFlowId || stockFlowId || timeLimitSeconds || receiptFolder;
    }
};

// The range the page takes for the request time limit, in seconds.
inline constexpr int kMinTimeLimitSeconds = 1;
inline constexpr int kMaxTimeLimitSeconds = 300;

BackOfficeFormProblems problemsOf(const BackOfficeForm &form);

// The form showing the settings; a time limit that is not whole seconds is
// shown rounded up.
BackOfficeForm formOf(const BackOfficeSettings &settings);
// The settings the form gives, over `base` (what the page does not edit
// stays). Only for a form without problems.
BackOfficeSettings settingsOf(const BackOfficeForm &form, BackOfficeSettings base);

// Enough to reach the back office: an address and both flows.
bool backOfficeConfigured(const BackOfficeSettings &settings);
