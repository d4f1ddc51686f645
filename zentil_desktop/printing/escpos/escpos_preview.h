#pragma once

// What the paper shows for ESC/POS bytes from EscPosGenerator: the printed
// lines with their alignment and bold characters, and the cuts. Reads like the
// printer does: ESC @ clears, ESC a counts only at the start of a line, a line
// fuller than the paper continues on the next line; other commands are
// skipped, and bytes cut short end the reading without harm.

#include "printing/escpos/escpos_generator.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct PreviewLine {
    enum class Kind { Text, Cut };
    Kind kind = Kind::Text;
    QString text; // as printed, without the blanks the printer adds to align it
    QList<bool> boldChars; // one per character of text
    bool bold = false; // every non-blank character is bold, and there is one
    PosAlign align = PosAlign::Left;
    bool wrapped = false; // the paper was full before a line feed came
};

struct BoldSpan {
    qsizetype start;
    qsizetype length;
};

QList<PreviewLine> previewLines(
    const QByteArray &bytes, int columns = EscPosGenerator::kColumns58mm);

// The runs of bold characters of a line, positions within its text.
QList<BoldSpan> boldSpans(const PreviewLine &line);
// Where the line's text starts on the paper, in characters.
int alignmentOffset(const PreviewLine &line, int columns = EscPosGenerator::kColumns58mm);
// A cut drawn across the paper: "- - - - - - potong - - - - - - -".
QString cutMarker(int columns = EscPosGenerator::kColumns58mm);
// The paper as plain text: one line per printed line, aligned as printed,
// without trailing blanks; a cut as its marker.
QString previewText(const QList<PreviewLine> &lines, int columns = EscPosGenerator::kColumns58mm);
