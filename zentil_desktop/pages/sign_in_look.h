#pragma once

// The look of the pages before sign-in: the logo on the left half, a form
// on the right, and its captioned fields.

#include "ff/widgets/ff_theme.h"

#include <QMargins>
#include <QString>

class QLabel;
class QLayout;
class QLineEdit;
class QVBoxLayout;
class QWidget;

// A scrolling form for the right half: its column, on a widget that takes
// the focus from the fields when clicked.
struct SignInForm {
    QWidget *half = nullptr;
    QVBoxLayout *column = nullptr;
};
SignInForm buildSignInForm(
    QWidget *page, const QString &name, const QMargins &margins, int spacing);

// Fills `page` with its two halves: the logo, then the form's.
void layOutSignInPage(QWidget *page, QWidget *formHalf);

// A caption and a text field under it, in the form's look.
QLineEdit *addFormField(QLayout *column, const QString &name, const QString &label, int maxWidth);

QLabel *buildLogoPanel(QWidget *parent);
QString formFieldStyleSheet(const FFTheme &theme);
