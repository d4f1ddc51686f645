#pragma once

#include <QString>

class QWidget;

// A short message at the bottom of the window of `context`, gone after
// `durationMs`. A newer message replaces one still shown. Named "snackBar".
void showSnackBar(QWidget *context, const QString &text, int durationMs = 4000);
