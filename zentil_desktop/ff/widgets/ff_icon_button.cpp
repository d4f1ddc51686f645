/*
 * Draws a square button with one icon and hands its clicks to an FFPressAction, which holds the
 * action and whose busy and finished signals are passed on as the button's own. The setters store
 * the icon or the look and ask for a repaint, which puts the two together.
 */
#include "ff/widgets/ff_icon_button.h"

#include "ff/widgets/ff_theme.h"
#include "ff/widgets/ff_widget_util.h"

#include <QKeyEvent>

#include <QPainter>
#include <QPainterPath>

FFIconButton::FFIconButton(const QString &name, const FFIcon &icon, FFAction action,
    const FFIconButtonStyle &style, QWidget *parent)
    : QAbstractButton(parent)
    , press_(new FFPressAction(std::move(action), this))
{
    setObjectName(name);
    // Reached by Tab; a click leaves the keyboard where it was (the scanner).
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setButtonIcon(icon);
    setButtonStyle(style);
    connect(this, &QAbstractButton::clicked, press_, &FFPressAction::press);
    connect(press_, &FFPressAction::busyChanged, this, &FFIconButton::busyChanged);
    connect(press_, &FFPressAction::finished, this, &FFIconButton::actionFinished);
}

FFIcon FFIconButton::buttonIcon() const
{
    FFIcon icon = effectiveIcon_;
    icon.color = iconColor_;
    return icon;
}

void FFIconButton::setButtonIcon(const FFIcon &icon)
{
    effectiveIcon_ = icon;
    // Without a colour of its own, the stored icon is painted in the fallback that paintEvent
    // passes, and that is chosen from iconColor_.
    effectiveIcon_.color = QColor();
    iconColor_ = icon.color;
    update();
}

void FFIconButton::setButtonStyle(const FFIconButtonStyle &style)
{
    style_ = style;
    // The size is fixed, so a new style resizes the button even inside a layout.
    setFixedSize(style_.buttonSize, style_.buttonSize);
    update();
}

void FFIconButton::setAction(FFAction action)
{
    press_->setAction(std::move(action));
}

bool FFIconButton::isBusy() const
{
    return press_->isBusy();
}

QSize FFIconButton::sizeHint() const
{
    return { style_.buttonSize, style_.buttonSize };
}

void FFIconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal borderWidth = style_.borderWidth.value_or(0);
    const qreal half = borderWidth / 2;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), style_.borderRadius,
        style_.borderRadius);
    if (style_.fillColor)
        painter.fillPath(shape, *style_.fillColor);
    // A width without a colour strokes nothing visible but still insets the fill: a width of 2
    // leaves it 1 pixel short of each edge.
    if (borderWidth > 0)
        painter.strokePath(shape, QPen(style_.borderColor.value_or(Qt::transparent), borderWidth));
    const QColor color = iconColor_.isValid() ? iconColor_ : FFTheme::of(this).primaryText();
    effectiveIcon_.paint(painter, rect(), color);
    paintFocusMark(painter, this, style_.borderRadius);
}

void FFIconButton::keyPressEvent(QKeyEvent *event)
{
    // Keys not handled here go to the base class, which presses the button on Space.
    if (!pressOnEnter(this, event))
        QAbstractButton::keyPressEvent(event);
}
