// What a printer is sent for any text, read as UTF-8 and as raw UTF-16 (lone
// surrogates and all): printable ASCII only, and where a width is given no
// line longer than it, in wrapped text, whole-line text and columns alike.

#include "fuzz/fuzz_support.h"
#include "fuzz/receipt_check.h"
#include "printing/escpos/escpos_generator.h"
#include "printing/escpos/printer_text.h"

#include <algorithm>

namespace {

using fuzz::require;

// A line of one character, a narrow column, the till's paper.
constexpr int kWidths[] = { 1, 5, 32 };

bool isPrintable(char byte)
{
    return byte >= 0x20 && byte < 0x7F;
}

QByteArray withoutBlanks(QByteArray text)
{
    return text.replace(' ', QByteArray());
}

void checkWrapped(const QByteArray &ascii, int width)
{
    const QList<QByteArray> lines = wrapToWidth(ascii, width);
    require(!lines.isEmpty(), "wrapping gave no line at all");
    for (const QByteArray &line : lines)
        require(line.size() <= width, "a wrapped line longer than its width");
    require(withoutBlanks(lines.join()) == withoutBlanks(ascii), "wrapping lost characters");
}

void checkGenerated(const QString &text, int width)
{
    const EscPosGenerator generator(width);
    const PosStyles centredBold { PosAlign::Center, true };
    fuzz::checkPrinterBytes(generator.text(text, centredBold), width, fuzz::Ending::Any);
    const std::optional<QByteArray> row = generator.row(
        { { text, 5, { PosAlign::Left, true } }, { text, 7, { PosAlign::Right, false } } });
    // Refused only on a line too narrow to give each column a character.
    require(row.has_value() == EscPosGenerator::characterWidths({ 5, 7 }, width).has_value(),
        "a row refused although each column has room");
    if (row)
        fuzz::checkPrinterBytes(*row, width, fuzz::Ending::Any);
}

void checkText(const QString &text)
{
    const QByteArray ascii = printerText(text);
    require(std::all_of(ascii.cbegin(), ascii.cend(), isPrintable), "a byte not printable ASCII");
    for (const int width : kWidths) {
        checkWrapped(ascii, width);
        checkGenerated(text, width);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    checkText(fuzz::utf8Text(data, size));
    checkText(fuzz::utf16Text(data, size));
    return 0;
}
