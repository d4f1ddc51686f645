#pragma once

// How well text stands out in a part of a screenshot.
#include <QColor>
#include <QRect>
#include <QString>

namespace display_test {

struct Contrast {
    QColor background; // the commonest colour of the part
    QColor text; // the colour, among those drawn on enough pixels, that stands out most
    double ratio = 1; // WCAG contrast ratio of the two, from 1 to 21
    QString describe() const;
};

// Reads the part `rect` (screen coordinates) of the PNG at `path`; absent
// when the picture cannot be read or the part is empty.
std::optional<Contrast> contrastIn(const QString &path, const QRect &rect);

} // namespace display_test
