/*
 * Computes how a tab looks partway through a selection change: tabSelectionProgress() gives a
 * tab's t, and blendTabLook() mixes its background and label by it.
 */
#include "ff/widgets/ff_tab_look.h"

#include <cmath>

namespace {

qreal lerp(qreal from, qreal to, qreal t)
{
    return from + (to - from) * t;
}

} // namespace

QColor blendColor(const QColor &from, const QColor &to, qreal t)
{
    // An invalid colour counts as transparent black, so going from none to opaque white gives a
    // half-transparent mid grey at t = 0.5.
    const QColor a = from.isValid() ? from : QColor(Qt::transparent);
    const QColor b = to.isValid() ? to : QColor(Qt::transparent);
    return QColor::fromRgbF(float(lerp(a.redF(), b.redF(), t)),
        float(lerp(a.greenF(), b.greenF(), t)), float(lerp(a.blueF(), b.blueF(), t)),
        float(lerp(a.alphaF(), b.alphaF(), t)));
}

TextStyle blendTextStyle(const TextStyle &from, const TextStyle &to, qreal t)
{
    // Family, italic and letter spacing are not interpolated; they switch at t = 0.5. A weight
    // going from 400 to 600 is 460 at t = 0.3, stored as 500.
    TextStyle style = t < 0.5 ? from : to;
    style.color = blendColor(from.color, to.color, t);
    style.fontSize = lerp(from.fontSize, to.fontSize, t);
    // Weights come in steps of 100.
    style.fontWeight = int(std::lround(lerp(from.fontWeight, to.fontWeight, t) / 100.0)) * 100;
    return style;
}

TabLook blendTabLook(const TabLook &unselected, const TabLook &selected, qreal t)
{
    return { blendColor(unselected.background, selected.background, t),
        blendTextStyle(unselected.label, selected.label, t) };
}

qreal tabSelectionProgress(int tab, int current, int previous, qreal animation)
{
    if (tab == current)
        return animation;
    if (tab == previous)
        return 1 - animation;
    return 0;
}
