#pragma once

// ESC/POS bytes for a 58 mm thermal receipt printer: font A, normal size, 32
// characters a line, code page PC437. Texts go through printerText, so every
// character is one printable ASCII byte and no text can carry a command.
//
// Every operation leaves the printer as reset() does (left aligned, bold off),
// so the pieces join in any order. Whole-line text is aligned by the printer
// (ESC a n, sent only for centre and right, and switched back to left after
// the text); columns of a row are aligned with spaces, never with position
// commands, which cheap printers ignore.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

enum class PosAlign { Left, Center, Right };

struct PosStyles {
    PosAlign align = PosAlign::Left;
    bool bold = false;
};

struct PosColumn {
    QString text;
    int width = 12; // in twelfths of the line
    PosStyles styles;
};

class EscPosGenerator {
public:
    static constexpr int kColumns58mm = 32;

    explicit EscPosGenerator(int columns = kColumns58mm);

    int columns() const { return columns_; }

    // ESC @, then ESC t 0 (PC437).
    QByteArray reset() const;
    // The text and one line feed; a text wider than the line wraps at blanks
    // (a word wider than the line is split), so no printed line is too long.
    QByteArray text(const QString &text, const PosStyles &styles = {}) const;
    // One or more printed lines: each column gets its share of the line and
    // wraps inside it, the other columns blank on the extra lines. None when
    // a width is not positive, the widths do not add up to 12 or a column's
    // share of the line is less than one character.
    std::optional<QByteArray> row(const QList<PosColumn> &columns) const;
    // That many line feeds.
    QByteArray feed(int lines) const;
    // Five empty lines, then GS V 0 (full cut).
    QByteArray cut() const;

    // Characters per column for widths in twelfths: each boundary falls at
    // floor(columns * widths so far / 12), so the widths add up to the line.
    // None when a column would get no character.
    static std::optional<QList<int>> characterWidths(const QList<int> &twelfths, int columns);

private:
    int columns_;
};

// Lines of at most width characters (width at least 1), broken at blanks; a
// text that fits is kept as it is, one that does not loses the blanks at its
// breaks. Always at least one (possibly empty) line.
QList<QByteArray> wrapToWidth(const QByteArray &text, int width);
