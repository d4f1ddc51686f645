// fuzz_escpos_seeds OUTDIR [ORDER.json ...]: writes ESC/POS bytes made by the
// till's own generator into OUTDIR, as seeds of the preview target: the test
// page, styled text and rows, and the receipt of each order given.

#include "printing/escpos/escpos_generator.h"
#include "printing/receipt/receipt_layout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// True only when the file opens and takes every byte, so a short write counts as a failure.
// WriteOnly replaces an existing file but creates no folder: OUTDIR must already exist.
bool write(const QDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray styledSample()
{
    const EscPosGenerator generator;
    const PosStyles centredBold { PosAlign::Center, true };
    // The row's widths, 8 and 4, share 12 grid units. If row() yields no value, the sample simply
    // goes without it.
    return generator.reset() + generator.text(QStringLiteral("Kopi Senja"), centredBold)
        + generator.text(QStringLiteral("Jl. Kemang Raya 5, Jakarta Selatan 12730"))
        + generator
              .row({ { QStringLiteral("Grand Total"), 8, {} },
                  { QStringLiteral("47730"), 4, { PosAlign::Right, true } } })
              .value_or(QByteArray())
        + generator.feed(2) + generator.cut();
}

std::optional<QByteArray> receiptOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<Json> order = parseJson(file.readAll().toStdString());
    // JSON that does not parse is passed as a null order, leaving the outcome check below to
    // decide. The pointer refers to the local `order`, which outlives the call.
    const ReceiptBuild build = buildReceipt(order ? &*order : nullptr);
    if (build.outcome != ReceiptBuild::Outcome::Ready)
        return std::nullopt;
    return build.bytes;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzz_escpos_seeds OUTDIR [ORDER.json ...]\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    bool written = write(dir, QStringLiteral("test-page"), testPageBytes())
        && write(dir, QStringLiteral("styled"), styledSample());
    for (int i = 2; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        // An order that gives no receipt is skipped and leaves the exit code alone.
        if (const std::optional<QByteArray> bytes = receiptOf(path))
            written = write(dir, QStringLiteral("receipt-") + QFileInfo(path).baseName(), *bytes)
                && written;
    }
    return written ? 0 : 1;
}
