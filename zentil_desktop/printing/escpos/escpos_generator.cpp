/*
 * Builds the byte sequences for a receipt: styled text, rows of columns, feeds and the cut. Text
 * is first reduced by printerText and then broken by wrapToWidth, so widths can be counted in
 * bytes. row gets its column widths from characterWidths and assembles each printed line in a
 * RowLine. The generator holds nothing but the line width; the results are returned as bytes for
 * the caller to join.
 */
#include "printing/escpos/escpos_generator.h"

#include "printing/escpos/escpos_commands.h"
#include "printing/escpos/printer_text.h"

#include <algorithm>

namespace {

constexpr int kTwelfths = 12;
constexpr int kCutFeedLines = 5;

QByteArray command(char prefix, char code, char parameter)
{
    const char bytes[] = { prefix, code, parameter };
    return QByteArray(bytes, 3);
}

char justifyParameter(PosAlign align)
{
    switch (align) {
    case PosAlign::Center:
        return 1;
    case PosAlign::Right:
        return 2;
    case PosAlign::Left:
        break;
    }
    return 0;
}

QByteArray bold(bool on)
{
    return command(escpos::ESC, escpos::Emphasis, on ? 1 : 0);
}

// Blanks before a line of `used` characters in a space of `width`.
int leadingBlanks(PosAlign align, int width, int used)
{
    // An odd blank goes to the right when centring: 3 characters in a width of 10 get 3 blanks
    // before them, and row adds the other 4 after.
    switch (align) {
    case PosAlign::Center:
        return (width - used) / 2;
    case PosAlign::Right:
        return width - used;
    case PosAlign::Left:
        break;
    }
    return 0;
}

// One printed line of a row. Blanks are held back until a character follows
// them, so the line never ends in padding.
class RowLine {
public:
    void blanks(int count) { pendingBlanks_ += count; }

    void characters(const QByteArray &text, bool isBold)
    {
        // An empty cell writes nothing and leaves the pending blanks to add up, so a later column
        // still starts at its place.
        if (text.isEmpty())
            return;
        // The padding is written before bold is switched on, so blanks between columns stay
        // outside the bold part.
        bytes_.append(pendingBlanks_, ' ');
        pendingBlanks_ = 0;
        if (isBold)
            bytes_ += bold(true);
        bytes_ += text;
        if (isBold)
            bytes_ += bold(false);
    }

    // Blanks still pending are dropped here.
    QByteArray finish() { return bytes_ + escpos::LF; }

private:
    QByteArray bytes_;
    int pendingBlanks_ = 0;
};

// The width is kept beside the lines because a wrapped line may be shorter and row must pad it.
struct WrappedColumn {
    QList<QByteArray> lines;
    int width;
    PosStyles styles;
};

} // namespace

// Fills lines greedily word by word. With width 5, "ab cdefghi" gives "ab", "cdefg" and "hi": the
// long word does not fit after "ab", so that line is closed first, and then the word is cut at the
// width.
QList<QByteArray> wrapToWidth(const QByteArray &text, int width)
{
    if (text.size() <= width)
        return { text };
    QList<QByteArray> lines;
    QByteArray line;
    // Neighbouring blanks produce empty words, which the inner loop skips, so a run of blanks
    // shrinks to one in text that is wrapped.
    for (const QByteArray &word : text.split(' ')) {
        QByteArray rest = word;
        while (!rest.isEmpty()) {
            // One place is set aside for the blank that joins the word to the line. On a full line
            // the room is -1, so the line is closed next.
            const qsizetype room = line.isEmpty() ? width : width - line.size() - 1;
            if (rest.size() <= room) {
                if (!line.isEmpty())
                    line += ' ';
                line += rest;
                rest.clear();
            } else if (!line.isEmpty()) {
                lines << line;
                line.clear();
            } else {
                // Only reached with an empty line, and takes width characters off the word. With a
                // width of 0 nothing would be removed and the loop would not end.
                lines << rest.left(width);
                rest.remove(0, width);
            }
        }
    }
    // Text made only of blanks and wider than the line leaves no words; it still yields one empty
    // line.
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    return lines;
}

EscPosGenerator::EscPosGenerator(int columns)
    : columns_(std::max(1, columns))
{
}

QByteArray EscPosGenerator::reset() const
{
    const char bytes[] = { escpos::ESC, escpos::Initialise };
    return QByteArray(bytes, 2) + command(escpos::ESC, escpos::CodeTable, escpos::CodeTablePc437);
}

QByteArray EscPosGenerator::text(const QString &text, const PosStyles &styles) const
{
    QByteArray bytes;
    const bool aligned = styles.align != PosAlign::Left;
    // Sent before the text and switched back after its last line feed, because printers take the
    // alignment only at the start of a line.
    if (aligned)
        bytes += command(escpos::ESC, escpos::Justify, justifyParameter(styles.align));
    if (styles.bold)
        bytes += bold(true);
    for (const QByteArray &line : wrapToWidth(printerText(text), columns_))
        bytes += line + escpos::LF;
    if (styles.bold)
        bytes += bold(false);
    if (aligned)
        bytes += command(escpos::ESC, escpos::Justify, justifyParameter(PosAlign::Left));
    return bytes;
}

std::optional<QList<int>> EscPosGenerator::characterWidths(const QList<int> &twelfths, int columns)
{
    QList<int> widths;
    int unitsSoFar = 0;
    int boundary = 0;
    for (int units : twelfths) {
        if (units <= 0)
            return std::nullopt;
        unitsSoFar += units;
        // Rounding the running total instead of each column keeps the sum exact. For 32 columns
        // and widths 5, 4, 3 the boundaries are 13, 24 and 32, so the columns get 13, 11 and 8
        // characters.
        const int next = columns * unitsSoFar / kTwelfths;
        // A column without a character could hold no text: wrapping into it
        // would never end.
        if (next == boundary)
            return std::nullopt;
        widths << next - boundary;
        boundary = next;
    }
    if (unitsSoFar != kTwelfths)
        return std::nullopt;
    return widths;
}

std::optional<QByteArray> EscPosGenerator::row(const QList<PosColumn> &columns) const
{
    QList<int> twelfths;
    for (const PosColumn &column : columns)
        twelfths << column.width;
    const std::optional<QList<int>> widths = characterWidths(twelfths, columns_);
    if (!widths)
        return std::nullopt;

    QList<WrappedColumn> wrapped;
    qsizetype lineCount = 1;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const int width = (*widths)[i];
        wrapped.append(
            { wrapToWidth(printerText(columns[i].text), width), width, columns[i].styles });
        // The column with the most wrapped lines sets the height of the row.
        lineCount = std::max(lineCount, wrapped.last().lines.size());
    }

    QByteArray bytes;
    for (qsizetype lineIndex = 0; lineIndex < lineCount; ++lineIndex) {
        RowLine line;
        for (const WrappedColumn &column : wrapped) {
            // value() gives an empty text past the end of a shorter column, which then contributes
            // only blanks.
            const QByteArray text = column.lines.value(lineIndex);
            const int before = leadingBlanks(column.styles.align, column.width, int(text.size()));
            line.blanks(before);
            line.characters(text, column.styles.bold);
            // The two runs of blanks and the text add up to the column's width. With two columns
            // of 16, "Teh" on the left and "5000" on the right, 13 + 12 = 25 blanks stand between
            // them.
            line.blanks(column.width - before - int(text.size()));
        }
        bytes += line.finish();
    }
    return bytes;
}

QByteArray EscPosGenerator::feed(int lines) const
{
    // A negative count gives no bytes.
    return QByteArray(std::max(0, lines), escpos::LF);
}

QByteArray EscPosGenerator::cut() const
{
    return feed(kCutFeedLines) + command(escpos::GS, escpos::CutPaper, 0);
}
