// zentil-receipt: the picture of an order's receipt, as the 58 mm paper would
// show it, decoded from the very bytes the till sends to the printer.
//
//   zentil-receipt [--bytes FILE] ORDER.json    ("-" reads standard input)
//
// Exit codes: 0 printed, 1 the order cannot be printed (or read), 2 usage.

#include "printing/escpos/escpos_preview.h"
#include "printing/receipt/receipt_layout.h"

#include <QFile>
#include <QStringList>

#include <cstdio>
#include <optional>

#ifdef Q_OS_WIN
#include <io.h>
// The Windows C runtime spells these two with a leading underscore; the macros let run() use the
// POSIX names on both platforms.
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace {

constexpr int kOk = 0;
constexpr int kCannotPrint = 1;
constexpr int kUsage = 2;

const char *const kUsageText = "usage: zentil-receipt [--bytes FILE] ORDER.json\n"
                               "  ORDER.json  the order as the back office returns it, bare or as\n"
                               "              {\"data\": {...}}; \"-\" reads standard input\n"
                               "  --bytes FILE  also writes the ESC/POS bytes to FILE\n";

// After a successful parse orderPath is non-empty; an empty bytesPath means that no byte file is
// wanted.
struct Arguments {
    QString orderPath;
    QString bytesPath;
};

// Gives nothing, which main answers with the usage text, for an unknown option, a second order
// path or no order path.
std::optional<Arguments> parseArguments(int argc, char **argv)
{
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        // A "--bytes" that comes last has no value, so it fails this test and the next branch
        // refuses it as an unknown option. The value itself is taken as it stands, even with a
        // leading dash, and a repeated option keeps the last one.
        if (argument == QLatin1String("--bytes") && i + 1 < argc)
            arguments.bytesPath = QString::fromLocal8Bit(argv[++i]);
        else if (argument.startsWith(QLatin1Char('-')) && argument != QLatin1String("-"))
            return std::nullopt;
        else if (arguments.orderPath.isEmpty())
            arguments.orderPath = argument;
        else
            return std::nullopt;
    }
    if (arguments.orderPath.isEmpty())
        return std::nullopt;
    return arguments;
}

void complain(const QString &message)
{
    std::fprintf(stderr, "zentil-receipt: %s\n", qPrintable(message));
}

std::optional<QByteArray> readInput(const QString &path)
{
    QFile file(path);
    const bool opened = path == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly)
                                                   : file.open(QIODevice::ReadOnly);
    if (!opened)
        return std::nullopt;
    return file.readAll();
}

// The detail call answers {"data": {...}}; a saved order may be bare.
const Json *orderIn(const Json &document)
{
    // An object that has "order_items" at its own top level is taken as the bare order even if it
    // also has a "data" member.
    if (document.is_object() && document.contains("data") && !document.contains("order_items"))
        return &document.at("data");
    return &document;
}

// Adds the names of the absent members only where they can be looked up, that is for an unusable
// order that is a JSON object, as in "...: company, order_items". Otherwise the error text stands
// alone.
QString explain(const ReceiptBuild &build, const Json *order)
{
    if (build.outcome == ReceiptBuild::Outcome::Unusable && order && order->is_object())
        return build.error + QStringLiteral(": ")
            + missingRequiredMembers(*order).join(QStringLiteral(", "));
    return build.error;
}

// One paper line inside the frame; bold characters in ANSI bold on a terminal.
QByteArray framedLine(const PreviewLine &line, int columns, bool ansi)
{
    if (line.kind == PreviewLine::Kind::Cut)
        return "|" + cutMarker(columns).toLatin1() + "|\n";
    const int offset = alignmentOffset(line, columns);
    QByteArray out = "|" + QByteArray(offset, ' ');
    // Latin-1 gives one byte per character, so a span's position in line.text is also its position
    // in this array; UTF-8 would shift the spans after an accented letter.
    const QByteArray text = line.text.toLatin1();
    // Index of the first character not yet copied. For "AB CD" with a bold span at 3 of length 2,
    // the loop copies "AB ", then the bold "CD", and leaves 5 here. This needs the spans in
    // ascending order and without overlap.
    qsizetype written = 0;
    for (const BoldSpan &span : boldSpans(line)) {
        out += text.mid(written, span.start - written);
        const QByteArray bold = text.mid(span.start, span.length);
        out += ansi ? "\x1b[1m" + bold + "\x1b[0m" : bold;
        written = span.start + span.length;
    }
    out += text.mid(written);
    // The padding counts text, not out, because the ANSI codes in out take bytes but no columns.
    // With 32 columns, offset 10 and 12 characters, 10 spaces follow. The clamp gives a line wider
    // than the frame no padding.
    out += QByteArray(std::max<qsizetype>(0, columns - offset - text.size()), ' ');
    return out + "|\n";
}

QByteArray picture(const QByteArray &bytes, bool ansi)
{
    const int columns = EscPosGenerator::kColumns58mm;
    const QByteArray edge = "+" + QByteArray(columns, '-') + "+\n";
    QByteArray out = edge;
    for (const PreviewLine &line : previewLines(bytes, columns))
        out += framedLine(line, columns, ansi);
    return out + edge;
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

// Each step stops the run with its own message. The byte file is written before the picture, so
// when that fails nothing has gone to standard output.
int run(const Arguments &arguments)
{
    const std::optional<QByteArray> input = readInput(arguments.orderPath);
    if (!input) {
        complain(QStringLiteral("cannot read %1").arg(arguments.orderPath));
        return kCannotPrint;
    }
    const std::optional<Json> document
        = parseJson(std::string_view(input->constData(), size_t(input->size())));
    if (!document) {
        complain(QStringLiteral("%1 is not JSON").arg(arguments.orderPath));
        return kCannotPrint;
    }
    // Points into document, which therefore has to stay alive and unchanged until the last use of
    // order.
    const Json *order = orderIn(*document);
    const ReceiptBuild build = buildReceipt(order);
    if (build.outcome != ReceiptBuild::Outcome::Ready) {
        complain(explain(build, order));
        return kCannotPrint;
    }
    if (!arguments.bytesPath.isEmpty() && !writeBytes(arguments.bytesPath, build.bytes)) {
        complain(QStringLiteral("cannot write %1").arg(arguments.bytesPath));
        return kCannotPrint;
    }
    // Bold codes go out only to a terminal, so a picture sent to a file or a pipe stays plain
    // text.
    const QByteArray out = picture(build.bytes, isatty(fileno(stdout)) != 0);
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return kOk;
}

} // namespace

int main(int argc, char **argv)
{
    // Help counts only as the sole argument: it goes to standard output with code 0. Next to other
    // arguments parseArguments treats it as an unknown option.
    if (argc == 2 && (qstrcmp(argv[1], "--help") == 0 || qstrcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsageText, stdout);
        return kOk;
    }
    const std::optional<Arguments> arguments = parseArguments(argc, argv);
    if (!arguments) {
        std::fputs(kUsageText, stderr);
        return kUsage;
    }
    return run(*arguments);
}
