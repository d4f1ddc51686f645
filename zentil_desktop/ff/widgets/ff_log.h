#pragma once

#include <QLoggingCategory>

// Diagnostics of the UI kit: fonts that fail to load, actions that fail.
Q_DECLARE_LOGGING_CATEGORY(lcUi)
