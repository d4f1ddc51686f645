#include "ff/widgets/ff_icons.h"

#include <QPainter>

#include <cmath>

namespace {

const QString kFamily = QStringLiteral("Font Awesome 6 Free");

QString glyphText(char32_t codepoint)
{
    return QString::fromUcs4(&codepoint, 1);
}

} // namespace

FFIcon FFIcon::of(FaGlyph glyph, qreal size, const QColor &color)
{
    return FFIcon {
        .codepoint = glyph.codepoint, .style = glyph.style, .size = size, .color = color
    };
}

QFont FFIcon::font() const
{
    QFont f(kFamily);
    // Both faces share the family; the style name picks the face, and the
    // weight backs it up where style names are not matched.
    const bool solid = style == FaStyle::Solid;
    f.setStyleName(solid ? QStringLiteral("Solid") : QStringLiteral("Regular"));
    f.setWeight(solid ? QFont::Black : QFont::Normal);
    f.setPixelSize(qMax(1, qRound(size)));
    // A glyph missing from the face must not turn into a letter of another font.
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

void FFIcon::paint(QPainter &painter, const QRectF &box, const QColor &fallback) const
{
    painter.save();
    painter.setFont(font());
    painter.setPen(color.isValid() ? color : fallback);
    painter.drawText(box, Qt::AlignCenter, glyphText(codepoint));
    painter.restore();
}

QPixmap FFIcon::pixmap(qreal devicePixelRatio) const
{
    const int side = qMax(1, int(std::ceil(size * devicePixelRatio)));
    QPixmap pm(side, side);
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(Qt::transparent);
    QPainter painter(&pm);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paint(painter, QRectF(0, 0, size, size));
    return pm;
}

QIcon FFIcon::icon() const
{
    QIcon result;
    result.addPixmap(pixmap(1));
    result.addPixmap(pixmap(2));
    return result;
}
