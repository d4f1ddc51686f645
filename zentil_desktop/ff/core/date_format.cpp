/*
 * Formats a date by walking its pattern once from left to right. Quoted text and characters other
 * than ASCII letters are copied, while each run of one letter goes to field(), which picks the
 * date part by the letter and its form by the run length. For 5 March 2024, "dd/MM/yy" gives
 * 05/03/24.
 */
#include "ff/core/ff_util.h"

namespace {

// The width is a minimum: 7 at width 2 gives "07", while 2024 at width 1 stays "2024".
QString padded(int value, qsizetype width)
{
    return QStringLiteral("%1").arg(value, int(width), 10, QLatin1Char('0'));
}

QString yearField(int year, qsizetype count)
{
    // "yy" is the last two digits; any other count pads to at least that width.
    if (count == 2)
        return padded(year % 100, 2);
    return padded(year, count);
}

QString monthField(int month, qsizetype count, const QLocale &locale)
{
    if (count >= 4)
        return locale.monthName(month, QLocale::LongFormat);
    if (count == 3)
        return locale.monthName(month, QLocale::ShortFormat);
    return padded(month, count);
}

// Runs of one to three letters all give the short name; day counts from 1 for Monday, as QDate
// does.
QString weekdayField(int day, qsizetype count, const QLocale &locale)
{
    return locale.dayName(day, count >= 4 ? QLocale::LongFormat : QLocale::ShortFormat);
}

// One run of a pattern letter, e.g. "MMM" or "d".
QString field(QChar letter, qsizetype count, const QDateTime &dt, const QLocale &locale)
{
    const QDate date = dt.date();
    const QTime time = dt.time();
    switch (letter.unicode()) {
    case 'y':
        return yearField(date.year(), count);
    case 'M':
    case 'L':
        return monthField(date.month(), count, locale);
    case 'd':
        return padded(date.day(), count);
    case 'E':
        return weekdayField(date.dayOfWeek(), count, locale);
    case 'H':
        return padded(time.hour(), count);
    case 'h':
        // Midnight and noon both show as 12, and 13 becomes 1.
        return padded(time.hour() % 12 == 0 ? 12 : time.hour() % 12, count);
    case 'm':
        return padded(time.minute(), count);
    case 's':
        return padded(time.second(), count);
    case 'S':
        // Padding comes before cutting, so 7 ms is "007" and "SS" gives its leading digits "00"; a
        // run over three still gives three digits.
        return padded(time.msec(), 3).left(count);
    case 'a':
        return time.hour() < 12 ? locale.amText() : locale.pmText();
    default:
        // An unknown letter is written out as often as it stood in the pattern.
        return QString(count, letter);
    }
}

} // namespace

QString dateTimeFormat(
    const QString &pattern, const std::optional<QDateTime> &dateTime, const QLocale &locale)
{
    if (!dateTime)
        return {};
    QString out;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('\'')) {
            // Quoted literal; two quotes stand for one.
            const qsizetype end = pattern.indexOf(QLatin1Char('\''), i + 1);
            if (end == i + 1)
                out += QLatin1Char('\'');
            else
                out += pattern.mid(i + 1, (end < 0 ? pattern.size() : end) - i - 1);
            // A quote that is never closed takes the rest of the pattern as literal text.
            i = end < 0 ? pattern.size() : end + 1;
            continue;
        }
        if (!c.isLetter() || c.unicode() > 127) {
            out += c;
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        out += field(c, run, *dateTime, locale);
        i += run;
    }
    return out;
}
