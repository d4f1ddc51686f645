// The preview decoder on arbitrary bytes, at the till's paper width and at
// one that follows the input's length: no line past its columns, one bold
// flag per character, and the paper as text no wider than the paper.

#include "fuzz/fuzz_support.h"
#include "printing/escpos/escpos_preview.h"

namespace {

using fuzz::require;

constexpr int kWidestPaper = 64;

void checkLine(const PreviewLine &line, int columns)
{
    require(line.text.size() <= columns, "a preview line past its columns");
    require(line.boldChars.size() == line.text.size(), "bold flags do not match the characters");
    const int offset = alignmentOffset(line, columns);
    require(
        offset >= 0 && offset + line.text.size() <= columns, "an aligned line past its columns");
    for (const BoldSpan &span : boldSpans(line))
        require(span.start >= 0 && span.length > 0 && span.start + span.length <= line.text.size(),
            "a bold span outside its line");
}

void checkPaper(const QByteArray &bytes, int columns)
{
    const QList<PreviewLine> lines = previewLines(bytes, columns);
    for (const PreviewLine &line : lines)
        checkLine(line, columns);
    for (const QString &printed : previewText(lines, columns).split(QLatin1Char('\n')))
        require(printed.size() <= columns, "a line of the paper's text past its columns");
    require(cutMarker(columns).size() == columns, "the cut marker is not as wide as the paper");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    checkPaper(bytes, EscPosGenerator::kColumns58mm);
    checkPaper(bytes, 1 + int(size % kWidestPaper));
    return 0;
}
