/*
 * Draws a push button and hands its clicks to an FFPressAction. The action's busy signal comes
 * back to showBusy(), which swaps the content for a spinner and passes the signal on. New options
 * go through applyOptions(), which renews size limits, spinner colour and geometry. The size hint
 * and the painting both rely on iconBoxWidth(), kIconGap and oneLineWidth(), so a layout change in
 * one has to be matched in the other.
 */
#include "ff/widgets/ff_widgets.h"

#include "ff/widgets/ff_progress_indicator.h"
#include "ff/widgets/ff_text_fit.h"
#include "ff/widgets/ff_widget_util.h"

#include <QKeyEvent>

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int kSpinnerSize = 23;
// Space between the icon and the label in the icon-and-label form.
constexpr qreal kIconGap = 8;

bool hasLabel(const TextStyle &style)
{
    // Tested on the style itself, because font() raises size 0 to 1 pixel.
    return style.fontSize > 0;
}

} // namespace

FFButtonWidget::FFButtonWidget(const QString &name, const QString &text, FFAction action,
    const FFButtonOptions &options, std::optional<FFIcon> icon, QWidget *parent)
    : QAbstractButton(parent)
    , options_(options)
    , icon_(std::move(icon))
    , press_(new FFPressAction(std::move(action), this))
    , spinner_(new FFCircularProgressIndicator(kSpinnerSize, Qt::white, this))
{
    setObjectName(name);
    setText(text);
    // Reached by Tab; a click leaves the keyboard where it was (the scanner).
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    spinner_->setObjectName(QStringLiteral("busySpinner"));
    // Clicks over the spinner go to the button beneath it.
    spinner_->setAttribute(Qt::WA_TransparentForMouseEvents);
    spinner_->hide();
    connect(this, &QAbstractButton::clicked, press_, &FFPressAction::press);
    connect(press_, &FFPressAction::busyChanged, this, &FFButtonWidget::showBusy);
    connect(press_, &FFPressAction::finished, this, &FFButtonWidget::actionFinished);
    // Needs spinner_ to exist, since it sets the spinner's colour.
    applyOptions();
}

void FFButtonWidget::setOptions(const FFButtonOptions &options)
{
    options_ = options;
    applyOptions();
}

void FFButtonWidget::setLeadingIcon(std::optional<FFIcon> icon)
{
    icon_ = std::move(icon);
    // The icon is part of contentWidth(), so the layout has to ask for the size again.
    updateGeometry();
    update();
}

void FFButtonWidget::setAction(FFAction action)
{
    press_->setAction(std::move(action));
}

bool FFButtonWidget::isBusy() const
{
    return press_->isBusy();
}

void FFButtonWidget::applyOptions()
{
    setFixedHeight(options_.height);
    if (options_.width) {
        setFixedWidth(*options_.width);
    } else {
        // Lifts the limits a fixed width may have left behind; the Fixed policy then holds the
        // button to its sizeHint().
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    spinner_->setColor(foreground());
    updateGeometry();
    update();
}

bool FFButtonWidget::isIconOnly() const
{
    return icon_.has_value() && !hasLabel(options_.textStyle);
}

QColor FFButtonWidget::foreground() const
{
    return options_.textStyle.color.isValid() ? options_.textStyle.color : QColor(Qt::white);
}

int FFButtonWidget::iconBoxWidth() const
{
    if (!icon_)
        return 0;
    // The size is rounded up to whole pixels: 15.5 with insets of 0 and 4 takes 20.
    return options_.iconInset.left() + int(std::ceil(icon_->size)) + options_.iconInset.right();
}

// The width of what the button shows when idle, so the spinner's box matches it.
int FFButtonWidget::contentWidth() const
{
    if (isIconOnly())
        return iconBoxWidth();
    // Rounded up, because a box even a fraction too narrow would make fitOneLine() shrink or cut
    // the label.
    const int label = hasLabel(options_.textStyle)
        ? int(std::ceil(oneLineWidth(text(), options_.textStyle.font())))
        : 0;
    // A 16-pixel icon without insets and a label 50.2 wide give 16 + 8 + 51 = 75; label insets of
    // 16 on both sides bring sizeHint() to 107.
    return icon_ ? iconBoxWidth() + int(kIconGap) + label : label;
}

QSize FFButtonWidget::sizeHint() const
{
    const int width = options_.width.value_or(
        options_.labelInset.left() + contentWidth() + options_.labelInset.right());
    return { width, options_.height };
}

QSize FFButtonWidget::minimumSizeHint() const
{
    // Keeps layouts from squeezing the button below its content.
    return sizeHint();
}

void FFButtonWidget::showBusy(bool busy)
{
    // The signal goes last, so listeners find the spinner already shown or hidden.
    spinner_->setVisible(busy);
    update();
    Q_EMIT busyChanged(busy);
}

void FFButtonWidget::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    // The spinner is in no layout, so it is centred again on each resize.
    spinner_->move(rect().center() - spinner_->rect().center());
}

void FFButtonWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A button that cannot be pressed now reads as such.
    if (!isEnabled())
        painter.setOpacity(0.45);
    paintFrame(painter);
    if (!isBusy())
        paintContent(painter);
    // Painted last, so that fill and outline do not cover it.
    paintFocusMark(painter, this, options_.borderRadius);
}

void FFButtonWidget::keyPressEvent(QKeyEvent *event)
{
    // Other keys, Space among them, keep the behaviour of QAbstractButton.
    if (!pressOnEnter(this, event))
        QAbstractButton::keyPressEvent(event);
}

void FFButtonWidget::paintFrame(QPainter &painter) const
{
    const FFBorderSide &side = options_.borderSide;
    // A stroke is centred on its path, so moving the path in by half the width keeps the whole
    // outline inside the widget.
    const qreal half = side.width / 2;
    const QRectF shape = QRectF(rect()).adjusted(half, half, -half, -half);
    QPainterPath path;
    path.addRoundedRect(shape, options_.borderRadius, options_.borderRadius);
    // The icon-only form is an outline around an icon; the others are filled.
    if (!isIconOnly() || isBusy())
        painter.fillPath(path, options_.color);
    if (side.width > 0)
        painter.strokePath(path, QPen(side.color, side.width));
}

void FFButtonWidget::paintContent(QPainter &painter) const
{
    const QColor fg = foreground();
    if (isIconOnly()) {
        // This form uses iconInset alone; labelInset plays no part in where the icon is painted.
        icon_->paint(painter, QRectF(rect()).marginsRemoved(options_.iconInset.toMarginsF()), fg);
        return;
    }
    const QRectF box = QRectF(rect()).marginsRemoved(options_.labelInset.toMarginsF());
    const qreal iconSpace = icon_ ? iconBoxWidth() + kIconGap : 0;
    // The default floor of 12 pixels applies: a 14-pixel label is tried at 14, 13 and 12 before it
    // is elided, and one already below 12 is only elided.
    const FittedText label = hasLabel(options_.textStyle)
        ? fitOneLine(text(), options_.textStyle.withoutColor().font(), box.width() - iconSpace)
        : FittedText {};
    // Measured after fitting, since shrinking or eliding changes the width. In a box from 16 to
    // 116, with 24 for the icon and 50 for the label, left is 66 - 37 = 29.
    const qreal labelWidth = label.text.isEmpty() ? 0 : oneLineWidth(label.text, label.font);
    // Icon and label are centred together.
    const qreal left = qMax(box.left(), box.center().x() - (iconSpace + labelWidth) / 2);
    if (icon_) {
        const QMargins &inset = options_.iconInset;
        icon_->paint(painter,
            QRectF(left + inset.left(), box.top() + inset.top(), icon_->size,
                box.height() - inset.top() - inset.bottom()),
            fg);
    }
    painter.setFont(label.font);
    painter.setPen(fg);
    painter.drawText(
        QRectF(left + iconSpace, box.top(), box.right() - left - iconSpace, box.height()),
        Qt::AlignLeft | Qt::AlignVCenter, label.text);
}
