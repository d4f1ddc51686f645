/*
 * Applies theme text styles and colours to plain widgets, through the palette for labels and
 * backgrounds and a style sheet for rules, and fills in options for rounded buttons.
 */
#include "ff/ff_widget_util.h"

#include <QFrame>
#include <QLabel>

QLabel *styledLabel(const QString &text, const TextStyle &style, QWidget *parent, const QString &objectName)
{
    auto *label = new QLabel(text, parent);
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    label->setFont(style.font());
    QPalette palette = label->palette();
    // Changes the text colour alone; the label keeps the rest of its palette.
    palette.setColor(QPalette::WindowText, style.color);
    label->setPalette(palette);
    return label;
}

void fillBackground(QWidget *widget, const QColor &color)
{
    // A plain child widget does not paint its Window colour unless auto fill is on.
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
    // Only family, colour and size are replaced; the rest comes from titleSmall.
    options.textStyle = theme.titleSmall().override(QStringLiteral("Maven Pro"), text, fontSize);
    options.height = height;
    options.labelInset = QMargins(16, 0, 16, 0);
    options.color = fill;
    options.borderRadius = 8;
    return options;
}
