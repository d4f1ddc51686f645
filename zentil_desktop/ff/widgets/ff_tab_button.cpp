#include "ff/widgets/ff_tab_button.h"

#include "ff/widgets/ff_widget_util.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

// Content inset on the left and right of every tab.
constexpr int kSideInset = 4;
constexpr int kMinimumSide = 10;

} // namespace

FFTabButton::FFTabButton(const QString &label, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    // Reached by Tab; a click leaves the keyboard where it was.
    setFocusPolicy(Qt::TabFocus);
    // Tabs share the bar's width equally, whatever their labels.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void FFTabButton::setLook(const TabLook &look)
{
    if (look == look_)
        return;
    look_ = look;
    update();
}

QSize FFTabButton::sizeHint() const
{
    const QFontMetricsF metrics(look_.label.font());
    return { int(std::ceil(metrics.horizontalAdvance(text()))) + 2 * kSideInset,
        qMax(kMinimumSide, int(std::ceil(metrics.height()))) };
}

QSize FFTabButton::minimumSizeHint() const
{
    return { kMinimumSide, kMinimumSide };
}

void FFTabButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), look_.background);
    const QRectF box = QRectF(rect()).adjusted(kSideInset, 0, -kSideInset, 0);
    const QFont font = look_.label.font();
    painter.setFont(font);
    painter.setPen(look_.label.color);
    const QString label = QFontMetricsF(font).elidedText(text(), Qt::ElideRight, box.width());
    painter.drawText(box, Qt::AlignCenter, label);
    paintFocusMark(painter, this, 0);
}

void FFTabButton::keyPressEvent(QKeyEvent *event)
{
    if (!pressOnEnter(this, event))
        QAbstractButton::keyPressEvent(event);
}
