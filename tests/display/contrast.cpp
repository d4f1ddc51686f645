/*
 * Judges how legible text is from the pixels of a screenshot. The colours of the part are counted
 * first, then the commonest is taken as background, and only then can the others be measured
 * against it to find the text.
 */
#include "display/contrast.h"

#include <QHash>
#include <QImage>

#include <cmath>
#include <optional>

namespace display_test {

namespace {

// Fewer pixels than this are taken for smoothing at glyph edges, not text.
constexpr int kMinTextPixels = 6;

double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &colour)
{
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green())
        + 0.0722 * channel(colour.blue());
}

double ratioOf(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 keeps the divisor above zero: white on black gives 1.05 / 0.05 = 21, and equal
    // colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

QString Contrast::describe() const
{
    return QStringLiteral("text %1 on %2, contrast %3:1")
        .arg(text.name(), background.name())
        .arg(ratio, 0, 'f', 2);
}

std::optional<Contrast> contrastIn(const QString &path, const QRect &rect)
{
    const QImage image(path);
    // Clipped to the picture, so the loops below never ask for a pixel outside it.
    const QRect part = rect & image.rect();
    if (image.isNull() || part.isEmpty())
        return std::nullopt;
    QHash<QRgb, int> counts;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        // Alpha is forced to opaque, so pixels that differ only in alpha count as one colour.
        for (int x = part.left(); x <= part.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    }
    Contrast found;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            found.background = QColor::fromRgb(it.key());
        }
    }
    // A part of a single colour keeps this value and the ratio 1.
    found.text = found.background;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const QColor colour = QColor::fromRgb(it.key());
        const double ratio = ratioOf(colour, found.background);
        if (it.value() >= kMinTextPixels && ratio > found.ratio) {
            found.ratio = ratio;
            found.text = colour;
        }
    }
    return found;
}

} // namespace display_test
