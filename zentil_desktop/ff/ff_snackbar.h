#pragma once

#include "ff/ff_theme.h"

#include <QColor>
#include <QString>

#include <optional>

class QWidget;

// How a message bar looks when a screen gives it colours of its own.
struct SnackBarLook {
    QColor background;
    QColor text;
    TextStyle style;
};

// A short message at the bottom of the window of `context`, gone after
// `durationMs`. A newer message replaces one still shown. Named "snackBar".
// Without a look it takes the theme's secondary colour.
void showSnackBar(QWidget *context, const QString &text, int durationMs = 4000,
    std::optional<SnackBarLook> look = std::nullopt);
