/*
 * Builds small styled widgets and gives the kit's controls their shared keyboard behaviour. Labels
 * and backgrounds are coloured through the widget's palette, rules through a style sheet, and
 * roundedButton() only fills in options for an FFButtonWidget to draw. A control calls
 * paintFocusMark() at the end of its paint handler and pressOnEnter() at the start of its key
 * handler.
 */
#include "ff/widgets/ff_widget_util.h"

#include <QAbstractButton>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

QLabel *styledLabel(
    const QString &text, const TextStyle &style, QWidget *parent, const QString &objectName)
{
    auto *label = new QLabel(text, parent);
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    label->setFont(style.font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, style.color);
    label->setPalette(palette);
    return label;
}

void fillBackground(QWidget *widget, const QColor &color)
{
    // A child widget does not paint its Window colour unless this flag is set.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

QFrame *thinRule(QWidget *parent, const QColor &color)
{
    auto *rule = new QFrame(parent);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(color.name()));
    return rule;
}

FFButtonOptions roundedButton(
    const FFTheme &theme, const QColor &fill, const QColor &text, int height, qreal fontSize)
{
    FFButtonOptions options;
    options.textStyle = theme.titleSmall().override(QStringLiteral("Maven Pro"), text, fontSize);
    options.height = height;
    options.labelInset = QMargins(16, 0, 16, 0);
    options.color = fill;
    options.borderRadius = 8;
    return options;
}

void paintFocusMark(QPainter &painter, const QWidget *widget, qreal radius)
{
    if (!widget->hasFocus())
        return;
    const FFTheme &theme = FFTheme::of(widget);
    // A pen is centred on its outline, so the 2-pixel ring covers 0 to 2 pixels from the edge. The
    // inner ring, centred at 3, covers 2.25 to 3.75 and does not overlap it.
    const QRectF outer = QRectF(widget->rect()).adjusted(1, 1, -1, -1);
    const QRectF inner = outer.adjusted(2, 2, -2, -2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // Two rings, dark and light, so one of them stands out on any fill.
    painter.setPen(QPen(theme.primaryText(), 2));
    painter.drawRoundedRect(outer, radius, radius);
    painter.setPen(QPen(theme.secondaryBackground(), 1.5));
    // Square controls pass radius 0, which would go negative without the clamp.
    painter.drawRoundedRect(inner, qMax<qreal>(0, radius - 2), qMax<qreal>(0, radius - 2));
    painter.restore();
}

bool pressOnEnter(QAbstractButton *button, const QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    // Enter on the keypad carries KeypadModifier, so that one is let through; combinations with
    // Ctrl, Shift or Alt stay with the caller.
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    // click() emits clicked() as a mouse press does, so both take the same path.
    button->click();
    return true;
}
