#pragma once

// The look of the pages before sign-in: the logo half and the form fields.

#include "ff/widgets/ff_theme.h"

#include <QString>

class QLabel;
class QWidget;

QLabel *buildLogoPanel(QWidget *parent);
QString formFieldStyleSheet(const FFTheme &theme);
