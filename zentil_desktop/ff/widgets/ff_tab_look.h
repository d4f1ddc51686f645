#pragma once

#include "ff/widgets/ff_theme.h"

// How one tab of a button tab bar looks at a moment.
struct TabLook {
    QColor background;
    TextStyle label;
    bool operator==(const TabLook &) const = default;
};

// `from` at t = 0, `to` at t = 1, in between on the way.
QColor blendColor(const QColor &from, const QColor &to, qreal t);
TextStyle blendTextStyle(const TextStyle &from, const TextStyle &to, qreal t);
TabLook blendTabLook(const TabLook &unselected, const TabLook &selected, qreal t);

// How far tab `tab` is selected: the animation's value for the current tab,
// the rest of it for the previous one, nothing for the others.
qreal tabSelectionProgress(int tab, int current, int previous, qreal animation);
