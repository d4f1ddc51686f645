/*
 * Paints a three-quarter arc whose start angle is read back from a looping animation, one full
 * turn a second. Each new animation value only asks for a repaint. The animation runs between the
 * show and hide events, so a hidden indicator costs no repaints.
 */
#include "ff/widgets/ff_progress_indicator.h"

#include <QPainter>
#include <QVariantAnimation>

FFCircularProgressIndicator::FFCircularProgressIndicator(
    int size, const QColor &color, QWidget *parent)
    : QWidget(parent)
    , color_(color)
    , spin_(new QVariantAnimation(this))
{
    setFixedSize(size, size);
    spin_->setStartValue(0);
    spin_->setEndValue(360);
    spin_->setDuration(1000);
    spin_->setLoopCount(-1);
    connect(spin_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void FFCircularProgressIndicator::setColor(const QColor &color)
{
    color_ = color;
    update();
}

void FFCircularProgressIndicator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A twelfth of the width, at least 2: size 48 gives 4, size 12 gives 2.
    const qreal stroke = qMax(2.0, width() / 12.0);
    QPen pen(color_, stroke);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // The pen is centred on its path, so without this half-stroke inset the arc's outer edge would
    // be cut off.
    const QRectF box = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    // Qt counts arcs in sixteenths of a degree, anticlockwise.
    const int start = -spin_->currentValue().toInt() * 16;
    p.drawArc(box, start, 270 * 16);
}

void FFCircularProgressIndicator::showEvent(QShowEvent *)
{
    spin_->start();
}

void FFCircularProgressIndicator::hideEvent(QHideEvent *)
{
    spin_->stop();
}
