/*
 * Reads ESC/POS bytes back into the lines a printer would put on paper, and renders those lines as
 * plain text. PaperReader walks the bytes once, keeping the current alignment and bold state and
 * collecting characters in line_ until a line feed, a full line or a cut ends it. Commands it does
 * not draw are skipped by their length, so their parameters do not show up as text. previewText
 * then applies alignmentOffset and cutMarker to the lines; boldSpans gives the bold runs within
 * one line.
 */
#include "printing/escpos/escpos_preview.h"

#include "printing/escpos/escpos_commands.h"

#include <algorithm>

namespace {

constexpr char kFullCutA = 'A'; // GS V 65 n and GS V 66 n take one more byte
constexpr char kFullCutB = 'B';

// Parameter bytes after ESC code for the commands a 58 mm printer knows;
// anything unknown is taken to have none.
int escParameterCount(char code)
{
    // A count that is too low would let a parameter through as printed text; one that is too high
    // would swallow the text after it.
    switch (code) {
    case 'p':
        return 3;
    case 'c':
    case '$':
        return 2;
    case '!':
    case '-':
    case '3':
    case 'E':
    case 'G':
    case 'J':
    case 'M':
    case 'R':
    case 'V':
    case 'a':
    case 'd':
    case 't':
    case '{':
        return 1;
    default:
        return 0;
    }
}

int gsParameterCount(char code)
{
    switch (code) {
    case 'L':
    case 'P':
    case 'W':
        return 2;
    case '!':
    case 'B':
    case 'H':
    case 'V':
    case 'f':
    case 'h':
    case 'w':
        return 1;
    default:
        return 0;
    }
}

PosAlign alignFor(char parameter)
{
    // The parameter may be the number or its ASCII digit; other values mean left.
    switch (parameter) {
    case 1:
    case '1':
        return PosAlign::Center;
    case 2:
    case '2':
        return PosAlign::Right;
    default:
        return PosAlign::Left;
    }
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ');
}

QString withoutTrailingBlanks(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && isBlank(text[end - 1]))
        --end;
    text.truncate(end);
    return text;
}

// Bytes of the command at `at`, parameters included; may reach past the end
// when the bytes were cut short.
qsizetype commandLength(const QByteArray &bytes, qsizetype at)
{
    // The caller has made sure that the code byte after the prefix exists.
    const char prefix = bytes[at];
    const char code = bytes[at + 1];
    if (prefix == escpos::ESC)
        return 2 + escParameterCount(code);
    // With pL 3 and pH 0 the command takes 5 + 3 = 8 bytes. When the length bytes themselves are
    // missing, the answer is one more than what is left, which the caller takes as cut short.
    if (code == '(') // GS ( fn pL pH, then pL + 256 pH bytes
        return at + 4 < bytes.size() ? 5 + quint8(bytes[at + 3]) + 256 * quint8(bytes[at + 4])
                                     : bytes.size() - at + 1;
    if (code == escpos::CutPaper && at + 2 < bytes.size()
        && (bytes[at + 2] == kFullCutA || bytes[at + 2] == kFullCutB))
        return 4;
    return 2 + gsParameterCount(code);
}

class PaperReader {
public:
    explicit PaperReader(int columns)
        : columns_(std::max(1, columns))
    {
    }

    QList<PreviewLine> read(const QByteArray &bytes)
    {
        qsizetype at = 0;
        // Each step moves forward by at least one byte, so the loop ends on any input.
        while (at < bytes.size())
            at = step(bytes, at);
        // Text without a final line feed is still shown as a line.
        if (!line_.text.isEmpty())
            finishLine(false);
        return lines_;
    }

private:
    // Reads what starts at `at`; answers where the next thing starts, or the
    // end when a command is cut short.
    qsizetype step(const QByteArray &bytes, qsizetype at)
    {
        const char byte = bytes[at];
        if (byte == escpos::ESC || byte == escpos::GS)
            return command(bytes, at);
        if (byte == escpos::LF)
            finishLine(false);
        else
            character(byte);
        return at + 1;
    }

    qsizetype command(const QByteArray &bytes, qsizetype at)
    {
        if (at + 1 >= bytes.size())
            return bytes.size();
        const char prefix = bytes[at];
        const char code = bytes[at + 1];
        const qsizetype length = commandLength(bytes, at);
        // An incomplete command is dropped without effect and ends the reading.
        if (at + length > bytes.size())
            return bytes.size();
        const char parameter = length > 2 ? bytes[at + 2] : 0;
        // Of the GS commands only the cut changes the preview; the others are just stepped over.
        if (prefix == escpos::ESC)
            escCommand(code, parameter);
        else if (code == escpos::CutPaper)
            cut();
        return at + length;
    }

    void escCommand(char code, char parameter)
    {
        switch (code) {
        case escpos::Initialise:
            // An unfinished line is thrown away, not printed; finished lines stay.
            line_ = {};
            align_ = PosAlign::Left;
            bold_ = false;
            break;
        case escpos::Justify:
            // Printers take the alignment only at the start of a line.
            if (line_.text.isEmpty())
                align_ = alignFor(parameter);
            break;
        case escpos::Emphasis:
            // Only the lowest bit counts, so both 1 and the digit '1' (0x31) switch bold on.
            bold_ = (parameter & 1) != 0;
            break;
        case 'd': // print and feed n lines
            // The first feed ends the current line: with "abc" pending and n = 3, the result is
            // "abc" and two empty lines. The cast keeps values above 127 from turning negative.
            for (int i = 0; i < quint8(parameter); ++i)
                finishLine(false);
            break;
        default:
            break;
        }
    }

    void character(char byte)
    {
        const auto code = quint8(byte);
        if (code < 0x20 || code == 0x7F)
            return; // other control bytes print nothing
        // Wraps only when one more character arrives. A line of exactly columns_ characters
        // followed by a line feed therefore gives one line, with no empty one after it.
        if (line_.text.size() == columns_)
            finishLine(true);
        // A byte outside ASCII becomes one '?', so the line keeps its width.
        line_.text += code < 0x80 ? QLatin1Char(byte) : QLatin1Char('?');
        // Must grow together with the text: finishLine looks up the bold flag by the character's
        // index.
        line_.boldChars << bold_;
    }

    // The line counts as bold when it has a character other than a blank and all such characters
    // are bold; blanks have no say. Only line_ is cleared, so alignment and bold carry on into the
    // next line.
    void finishLine(bool wrapped)
    {
        line_.align = align_;
        line_.wrapped = wrapped;
        bool anyBlack = false;
        bool allBold = true;
        for (qsizetype i = 0; i < line_.text.size(); ++i) {
            if (isBlank(line_.text[i]))
                continue;
            anyBlack = true;
            allBold = allBold && line_.boldChars[i];
        }
        line_.bold = anyBlack && allBold;
        lines_ << line_;
        line_ = {};
    }

    void cut()
    {
        // Text still waiting for its line feed goes above the cut marker.
        if (!line_.text.isEmpty())
            finishLine(false);
        PreviewLine marker;
        marker.kind = PreviewLine::Kind::Cut;
        lines_ << marker;
    }

    int columns_;
    QList<PreviewLine> lines_;
    PreviewLine line_;
    PosAlign align_ = PosAlign::Left;
    bool bold_ = false;
};

} // namespace

QList<PreviewLine> previewLines(const QByteArray &bytes, int columns)
{
    return PaperReader(columns).read(bytes);
}

QList<BoldSpan> boldSpans(const PreviewLine &line)
{
    QList<BoldSpan> spans;
    for (qsizetype i = 0; i < line.boldChars.size(); ++i) {
        if (!line.boldChars[i])
            continue;
        // Extends the last span when it ends right before i, and otherwise starts a new one. Flags
        // 0 1 1 0 1 give a span at 1 of length 2 and one at 4 of length 1.
        if (!spans.isEmpty() && spans.last().start + spans.last().length == i)
            ++spans.last().length;
        else
            spans << BoldSpan { i, 1 };
    }
    return spans;
}

int alignmentOffset(const PreviewLine &line, int columns)
{
    // Never negative, even for a text longer than the line. A text of 9 in 32 columns leaves 23
    // free: centred it starts at 11, right aligned at 23.
    const int free = std::max(0, columns - int(line.text.size()));
    switch (line.align) {
    case PosAlign::Center:
        return free / 2;
    case PosAlign::Right:
        return free;
    case PosAlign::Left:
        break;
    }
    return 0;
}

QString cutMarker(int columns)
{
    const QString label = QStringLiteral("potong");
    // Dashes and blanks taking turns, the label in the middle between blanks.
    const qsizetype left = std::max<qsizetype>(0, ((columns - label.size()) / 2) & ~qsizetype(1));
    QString marker;
    // left is rounded down to an even number, so this part ends in a blank before the label. For
    // 32 columns it is 12: 12 characters, the 6 of the label, then 14 that start with a blank and
    // end in a dash.
    for (qsizetype i = 0; i < left; ++i)
        marker += QLatin1Char(i % 2 == 0 ? '-' : ' ');
    marker += label;
    for (qsizetype i = 0; marker.size() < columns; ++i)
        marker += QLatin1Char(i % 2 == 0 ? ' ' : '-');
    // Cuts the label itself when the paper is narrower than it: 4 columns give "poto".
    return marker.left(columns);
}

QString previewText(const QList<PreviewLine> &lines, int columns)
{
    QStringList printed;
    printed.reserve(lines.size());
    for (const PreviewLine &line : lines) {
        if (line.kind == PreviewLine::Kind::Cut)
            printed << cutMarker(columns);
        else
            printed << withoutTrailingBlanks(
                QString(alignmentOffset(line, columns), QLatin1Char(' ')) + line.text);
    }
    // Line breaks stand between lines only; there is none after the last.
    return printed.join(QLatin1Char('\n'));
}
