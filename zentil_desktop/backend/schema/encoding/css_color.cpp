/*
 * Turns colours into CSS text and back. Text to be read is trimmed and lowercased first, then goes
 * by its first character to the hex reader or the rgb() reader, and both give nullopt for a form
 * they don't accept. Written text is hex, so a colour read as rgb() comes out again as #rrggbb or
 * #rrggbbaa.
 */
#include "backend/schema/encoding/serialization_util.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

QString hex2(int v)
{
    return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0'));
}

// Lower case is enough here because parseCssColor lowercases the text first.
bool hexDigitsOnly(QStringView digits)
{
    return std::all_of(digits.begin(), digits.end(),
        [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); });
}

std::optional<CssColor> parseHexColor(QStringView digits)
{
    // #rgb and #rgba repeat each digit; #rrggbb and #rrggbbaa take pairs.
    // Hex digits only: the number reader would also take a sign or a blank.
    const bool shortForm = digits.size() == 3 || digits.size() == 4;
    if ((!shortForm && digits.size() != 6 && digits.size() != 8) || !hexDigitsOnly(digits))
        return std::nullopt;
    const int width = shortForm ? 1 : 2;
    // Alpha starts opaque and stays so when the text has no fourth channel.
    int channels[4] = { 0, 0, 0, 255 };
    for (int i = 0; i * width < digits.size(); ++i) {
        bool ok = false;
        int v = digits.mid(i * width, width).toInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        // Times 17 repeats a hex digit: f is 15 and 15 * 17 = 255, so #f00 reads as #ff0000.
        channels[i] = shortForm ? v * 17 : v;
    }
    return CssColor { quint8(channels[0]), quint8(channels[1]), quint8(channels[2]),
        quint8(channels[3]) };
}

std::optional<CssColor> parseRgbColor(const QString &text)
{
    static const QRegularExpression rgb(QStringLiteral(
        R"(^rgba?\(\s*(\d{1,3})\s*,\s*(\d{1,3})\s*,\s*(\d{1,3})\s*(?:,\s*([0-9.]+)\s*)?\)$)"));
    const auto m = rgb.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    int c[3];
    for (int i = 0; i < 3; ++i) {
        c[i] = m.captured(i + 1).toInt();
        // Three digits can reach 999, which the cast to quint8 below would wrap.
        if (c[i] > 255)
            return std::nullopt;
    }
    double alpha = 1.0;
    if (m.hasCaptured(4)) {
        bool ok = false;
        alpha = m.captured(4).toDouble(&ok);
        if (!ok || alpha < 0.0 || alpha > 1.0)
            return std::nullopt;
    }
    // An alpha of 0.5 gives 127.5, rounded to 128, and is written back as 80 in hex.
    return CssColor { quint8(c[0]), quint8(c[1]), quint8(c[2]), quint8(qRound(alpha * 255)) };
}

} // namespace

QString cssColorText(const CssColor &color)
{
    QString text = QLatin1Char('#') + hex2(color.red) + hex2(color.green) + hex2(color.blue);
    if (color.alpha != 255)
        text += hex2(color.alpha);
    return text;
}

std::optional<CssColor> parseCssColor(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t.startsWith(QLatin1Char('#')))
        return parseHexColor(QStringView(t).mid(1));
    return parseRgbColor(t);
}
