#pragma once

#include "ff/widgets/ff_theme.h"
#include "ff/widgets/ff_widgets.h"

class QFrame;
class QKeyEvent;
class QLabel;
class QPainter;
class QWidget;

// Small pieces every screen builds the same way.

// A label drawn in a text style (font and colour), optionally named.
QLabel *styledLabel(const QString &text, const TextStyle &style, QWidget *parent,
    const QString &objectName = QString());
// Paints the widget's background in one colour.
void fillBackground(QWidget *widget, const QColor &color);
// The thin rule under a row.
QFrame *thinRule(QWidget *parent, const QColor &color = FixedColors::rowRule);
// A filled button with rounded corners and its label in Maven Pro.
FFButtonOptions roundedButton(
    const FFTheme &theme, const QColor &fill, const QColor &text, int height, qreal fontSize = 14);

// The keyboard focus mark of the kit's own controls: a ring inside the
// widget's edge that reads on filled buttons and on both themes' backgrounds.
void paintFocusMark(QPainter &painter, const QWidget *widget, qreal radius);
// Enter and Return press a focused button, as Space does.
bool pressOnEnter(QAbstractButton *button, const QKeyEvent *event);
