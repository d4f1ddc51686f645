#pragma once

#include "ff/widgets/ff_theme.h"

#include <QColor>
#include <QString>

class QWidget;

// A bar's background (opaque) and text; the default is the theme's secondary
// colour with white body text.
struct SnackBarLook {
    QColor background;
    TextStyle text;
};

// A short message at the bottom of the window of `context`, gone after
// `durationMs`. A newer message replaces one still shown. Named "snackBar".
void showSnackBar(QWidget *context, const QString &text, int durationMs = 4000);
void showSnackBar(QWidget *context, const QString &text, int durationMs, const SnackBarLook &look);
// The theme's body text in `foreground` on `background`.
void showSnackBar(QWidget *context, const QString &text, const QColor &background,
    const QColor &foreground, int durationMs = 4000);
// What went as asked: the theme's tertiary colour on its success colour.
void showSuccessSnackBar(QWidget *context, const QString &text);
// Takes the bar of `context`'s window away at once, when one shows.
void hideSnackBar(QWidget *context);
// What did not: the theme's info colour on its error colour.
void showFailureSnackBar(QWidget *context, const QString &text);
