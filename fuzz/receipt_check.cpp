/*
 * Walks printer output from the first byte to the last and aborts through require at the first one
 * that fits no rule. Commands are skipped whole and take no column, so a line's width is its count
 * of printable characters. The preview check puts the same width limit to the lines the decoder
 * makes of those bytes.
 */
#include "fuzz/receipt_check.h"

#include "fuzz/fuzz_support.h"
#include "printing/escpos/escpos_commands.h"
#include "printing/escpos/escpos_preview.h"

namespace fuzz {

namespace {

bool isPrintable(char byte)
{
    // Bytes from 0x80 up fail either way: as negative values where char is signed, by the upper
    // bound where it is not.
    return byte >= 0x20 && byte < 0x7F;
}

bool parameterIn(const QByteArray &bytes, qsizetype at, char lowest, char highest)
{
    // The bounds test comes first, so a command cut off before its parameter counts as no command
    // and nothing is read past the end.
    return at < bytes.size() && bytes[at] >= lowest && bytes[at] <= highest;
}

// The length of the command of ours at `at`, or 0 when none starts there.
qsizetype ownCommandLength(const QByteArray &bytes, qsizetype at)
{
    if (at + 1 >= bytes.size())
        return 0;
    const char prefix = bytes[at];
    const char code = bytes[at + 1];
    if (prefix == escpos::ESC && code == escpos::Initialise)
        return 2;
    if (prefix == escpos::ESC && code == escpos::CodeTable)
        return parameterIn(bytes, at + 2, escpos::CodeTablePc437, escpos::CodeTablePc437) ? 3 : 0;
    if (prefix == escpos::ESC && code == escpos::Justify)
        return parameterIn(bytes, at + 2, 0, 2) ? 3 : 0;
    if (prefix == escpos::ESC && code == escpos::Emphasis)
        return parameterIn(bytes, at + 2, 0, 1) ? 3 : 0;
    if (prefix == escpos::GS && code == escpos::CutPaper)
        return parameterIn(bytes, at + 2, 0, 0) ? 3 : 0;
    return 0;
}

bool endsWithCut(const QByteArray &bytes)
{
    // The length is given because the last byte is 0, where a plain C string would end.
    const char cut[] = { escpos::GS, escpos::CutPaper, 0 };
    return bytes.endsWith(QByteArray(cut, 3));
}

} // namespace

void checkPrinterBytes(const QByteArray &bytes, int columns, Ending ending)
{
    int lineWidth = 0;
    for (qsizetype at = 0; at < bytes.size();) {
        const char byte = bytes[at];
        if (byte == escpos::LF) {
            lineWidth = 0;
            ++at;
        } else if (const qsizetype length = ownCommandLength(bytes, at)) {
            at += length;
        } else {
            require(isPrintable(byte), "a byte neither printable ASCII nor one of our commands");
            // Counted before comparing: with 32 columns the 32nd character passes and the 33rd
            // aborts.
            require(++lineWidth <= columns, "a printed line wider than the paper");
            ++at;
        }
    }
    if (ending == Ending::Cut)
        require(endsWithCut(bytes), "the bytes do not end with the cut");
}

void checkPreview(const QByteArray &bytes, int columns)
{
    for (const PreviewLine &line : previewLines(bytes, columns)) {
        require(line.text.size() <= columns, "a preview line past the paper");
        require(!line.wrapped, "a line the printer would have to wrap");
    }
}

} // namespace fuzz
