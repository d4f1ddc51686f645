#include "printing/escpos/printer_text.h"

#include <QList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <iterator>

namespace {

struct Spelling {
    char32_t codePoint;
    const char *ascii;
};

// Characters that survive the decomposition but have a usual ASCII spelling.
// Sorted by code point.
constexpr Spelling kSpellings[] = {
    { 0x00C6, "AE" },
    { 0x00D7, "x" }, // multiplication sign
    { 0x00D8, "O" },
    { 0x00DE, "TH" },
    { 0x00DF, "ss" },
    { 0x00E6, "ae" },
    { 0x00F8, "o" },
    { 0x00FE, "th" },
    { 0x0110, "D" },
    { 0x0111, "d" },
    { 0x0131, "i" },
    { 0x0141, "L" },
    { 0x0142, "l" },
    { 0x0152, "OE" },
    { 0x0153, "oe" },
    { 0x1E9E, "SS" },
    { 0x2010, "-" },
    { 0x2011, "-" },
    { 0x2012, "-" },
    { 0x2013, "-" },
    { 0x2014, "-" },
    { 0x2015, "-" },
    { 0x2018, "'" },
    { 0x2019, "'" },
    { 0x201A, "'" },
    { 0x201B, "'" },
    { 0x201C, "\"" },
    { 0x201D, "\"" },
    { 0x201E, "\"" },
    { 0x201F, "\"" },
    { 0x2022, "*" },
    { 0x2032, "'" },
    { 0x2033, "\"" },
    { 0x2044, "/" },
    { 0x20AC, "EUR" },
    { 0x2212, "-" },
};

static_assert(std::is_sorted(std::begin(kSpellings), std::end(kSpellings),
    [](const Spelling &a, const Spelling &b) { return a.codePoint < b.codePoint; }));

const char *spelling(char32_t codePoint)
{
    const auto found = std::lower_bound(std::begin(kSpellings), std::end(kSpellings), codePoint,
        [](const Spelling &entry, char32_t wanted) { return entry.codePoint < wanted; });
    if (found == std::end(kSpellings) || found->codePoint != codePoint)
        return nullptr;
    return found->ascii;
}

bool isControl(char32_t c)
{
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F);
}

// Marks left over from the decomposition, and characters that print nothing.
bool printsNothing(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

// Appends one ASCII character: a tab becomes a blank, other controls go.
void appendAscii(QByteArray &out, char32_t c)
{
    if (c == '\t')
        out += ' ';
    else if (!isControl(c))
        out += char(c);
}

bool isAscii(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

// One character as a reader sees it (a base with its marks, a whole emoji
// sequence): its ASCII form, or one '?' if part of it has none.
void appendCluster(QByteArray &out, QStringView cluster)
{
    QByteArray ascii;
    for (char32_t c : cluster.toString().normalized(QString::NormalizationForm_KD).toUcs4()) {
        if (c < 0x80) {
            appendAscii(ascii, c);
        } else if (isControl(c) || printsNothing(c)) {
            continue;
        } else if (const char *spelled = spelling(c)) {
            ascii += spelled;
        } else {
            out += '?';
            return;
        }
    }
    out += ascii;
}

} // namespace

QByteArray printerText(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    if (isAscii(text)) {
        for (QChar c : text)
            appendAscii(out, c.unicode());
        return out;
    }
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = clusters.toNextBoundary(); end != -1; end = clusters.toNextBoundary()) {
        appendCluster(out, QStringView(text).sliced(start, end - start));
        start = end;
    }
    return out;
}
