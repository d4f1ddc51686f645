/*
 * Fits text on one line by shrinking the font first and eliding what still overflows.
 */
#include "ff/widgets/ff_text_fit.h"

#include <QFontMetricsF>

qreal oneLineWidth(const QString &text, const QFont &font)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

FittedText fitOneLine(const QString &text, QFont font, qreal width, int minPixelSize)
{
    // A font sized in points reports a pixelSize of -1, so it is elided without shrinking.
    while (oneLineWidth(text, font) > width && font.pixelSize() > minPixelSize)
        font.setPixelSize(font.pixelSize() - 1);
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, width);
    return { font, shown };
}
