#pragma once

#include <QFont>
#include <QString>

// One line of text made to fit a width: the font shrunk in steps of 1 pixel
// down to a floor, then the rest cut with an ellipsis.
struct FittedText {
    QFont font;
    QString text;
};

FittedText fitOneLine(const QString &text, QFont font, qreal width, int minPixelSize = 12);

// The width of `text` on one line, left to right, in `font`.
qreal oneLineWidth(const QString &text, const QFont &font);
