// zentil-receipt run as a program on orders written by the test.
#include "printing/receipt/receipt_layout.h"
#include "support/receipt_orders.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Starts the receipt program as a separate process and checks its exit code, its output and its
// error text. The fixture writes orders into a temporary folder and hands their paths to the
// program, and run() collects the three results in this struct. Code 0 goes with a printed receipt
// or the help text, 1 with an order that cannot be read or printed, and 2 with wrong arguments.
// Expected paper and bytes come from the receipt code and the sample orders linked into the test.
struct ProgramRun {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

class ReceiptCli : public ::testing::Test {
protected:
    QTemporaryDir dir;

    // Writing the same name again replaces the content. The file is closed when this returns, so
    // the program finds all of it on disk.
    QString write(const QString &name, const QByteArray &content)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    QString writeJson(const QString &name, const Json &json)
    {
        return write(name, QByteArray::fromStdString(json.dump()));
    }

    static ProgramRun run(const QStringList &arguments, const QByteArray &input = {})
    {
        QProcess process;
        process.start(QStringLiteral(ZENTIL_RECEIPT_CLI), arguments);
        process.write(input);
        // Tells the program that its input has ended; when it reads from "-", it would otherwise
        // go on waiting for more.
        process.closeWriteChannel();
        // The exit code and both outputs are read only after the program has ended, for which it
        // gets ten seconds.
        EXPECT_TRUE(process.waitForFinished(10000));
        return { process.exitCode(), process.readAllStandardOutput(),
            QString::fromUtf8(process.readAllStandardError()) };
    }
};

// The paper inside the frame the program draws.
QStringList framed(const QStringList &paper)
{
    // The paper is 32 characters wide. A line "AB" becomes a bar, AB, 30 spaces and a bar; a
    // longer line is not cut and would stick out of the frame.
    const QString edge = QLatin1Char('+') + QString(32, QLatin1Char('-')) + QLatin1Char('+');
    QStringList lines { edge };
    for (const QString &line : paper)
        lines << QLatin1Char('|') + line.leftJustified(32) + QLatin1Char('|');
    lines << edge;
    return lines;
}

QStringList lines(const QByteArray &out)
{
    // The line end after the last line leaves one empty piece: "a\nb\n" splits into a, b and an
    // empty text. Only that one is removed, so further blank lines still count.
    QStringList split = QString::fromUtf8(out).split(QLatin1Char('\n'));
    if (!split.isEmpty() && split.last().isEmpty())
        split.removeLast();
    return split;
}

TEST_F(ReceiptCli, PrintsThePaperOfAnOrder)
{
    const ProgramRun bare = run({ writeJson("bare.json", receipt_orders::order()) });
    EXPECT_EQ(bare.exitCode, 0) << bare.err.toStdString();
    EXPECT_EQ(lines(bare.out), framed(receipt_orders::orderPaper()));
    EXPECT_FALSE(bare.out.contains('\x1b')) << "no ANSI bold when not on a terminal";

    // The order may also come inside `data`, as a back office answers it, and must give the same
    // paper as the bare one.
    const Json answer { { "data", receipt_orders::order() } };
    const ProgramRun wrapped = run({ writeJson("answer.json", answer) });
    EXPECT_EQ(wrapped.exitCode, 0);
    EXPECT_EQ(wrapped.out, bare.out);

    // "-" stands for standard input.
    const ProgramRun fromStdin = run({ "-" }, QByteArray::fromStdString(answer.dump()));
    EXPECT_EQ(fromStdin.exitCode, 0);
    EXPECT_EQ(fromStdin.out, bare.out);
}

TEST_F(ReceiptCli, WritesTheBytes)
{
    const Json order = receipt_orders::order();
    const QString bytesPath = dir.filePath("receipt.bin");
    const ProgramRun result = run({ "--bytes", bytesPath, writeJson("order.json", order) });
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    QFile written(bytesPath);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The expected bytes are built in the test by the same function from the same order. This
    // shows that the program writes them unchanged, not that the layout itself is right.
    EXPECT_EQ(written.readAll(), buildReceipt(&order).bytes);
}

// Each case ends with code 1, a message that names the reason, and nothing on standard output, so
// no half receipt appears.
TEST_F(ReceiptCli, OrdersThatCannotBePrinted)
{
    Json noCompany = receipt_orders::order();
    noCompany.erase("company");
    Json noFooter = receipt_orders::order();
    // Only one text inside the company is missing here, so the message has to name the inner field
    // and not the company.
    noFooter["company"].erase("format_receipt2");
    const struct {
        const char *name;
        QByteArray content;
        QString message;
    } cases[] = {
        { "no company", QByteArray::fromStdString(noCompany.dump()),
            "Order data is missing required fields: company" },
        { "no footer", QByteArray::fromStdString(noFooter.dump()),
            "company.format_receipt2 is missing or not a text" },
        { "data null", R"({"data": null})", "Order data is null or not a map" },
        { "a list", "[1, 2]", "Order data is null or not a map" },
        { "not JSON", "{\"order_number\": ", "is not JSON" },
    };
    for (const auto &c : cases) {
        // One file name serves all cases, as write() replaces the content each time.
        const ProgramRun result = run({ write("order.json", c.content) });
        EXPECT_EQ(result.exitCode, 1) << c.name;
        EXPECT_TRUE(result.err.contains(c.message)) << c.name << ": " << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty()) << c.name;
    }
    // A path that was never written, so reading fails before there is any JSON to look at.
    const ProgramRun missingFile = run({ dir.filePath("nowhere.json") });
    EXPECT_EQ(missingFile.exitCode, 1);
    EXPECT_TRUE(missingFile.err.contains("cannot read")) << missingFile.err.toStdString();
}

TEST_F(ReceiptCli, Usage)
{
    const QString order = writeJson("order.json", receipt_orders::order());
    // No order at all, an unknown option, two orders, and --bytes without the path that has to
    // follow it.
    const QStringList misuses[]
        = { {}, { "--frobnicate", order }, { order, order }, { order, "--bytes" } };
    for (const QStringList &arguments : misuses) {
        const ProgramRun result = run(arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains("usage: zentil-receipt"))
            << arguments.join(' ').toStdString();
    }
    const ProgramRun help = run({ "--help" });
    EXPECT_EQ(help.exitCode, 0);
    // Help that was asked for goes to standard output, while the usage shown after a mistake goes
    // to the error output.
    EXPECT_TRUE(help.out.startsWith("usage: zentil-receipt"));
}

} // namespace
