// The printer settings screen against a private cupsd with one raw queue and
// the file printer: scan, choose, test print, and what the cashier is told.
#include "actions/actions.h"
#include "app_state.h"
#include "components/receipt_preview/receipt_preview_widget.h"
#include "ff/widgets/ff_widgets.h"
#include "pages/printer_setting/printer_setting_widget.h"
#include "printing/connection/cups_connection.h"
#include "printing/connection/file_printer_connection.h"
#include "printing/printer_hub.h"
#include "printing/receipt/receipt_layout.h"
#include "support/private_cupsd.h"
#include "support/test_support.h"

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace test_support;

namespace {

// gtest builds a new fixture for each test, so every test gets its own cupsd and its own empty
// receipts directory. The printer hub and the app state are shared by the whole process, so
// SetUp() and TearDown() have to replace or clear them.
class PrinterSettingScreen : public ::testing::Test {
protected:
    PrivateCupsd cupsd;
    QTemporaryDir receipts;
    std::unique_ptr<PrinterSettingWidget> page;

    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body but still call TearDown(), which
        // then resets a page that is still null.
        ASSERT_TRUE(cupsd.startError().isEmpty()) << cupsd.startError().toStdString();
        std::vector<std::unique_ptr<PrinterConnection>> connections;
        CupsSettings cups;
        cups.server = cupsd.server().toStdString();
        // Kept far below the 15000 ms that press() waits, so that an action held up by a print job
        // can end and report before the press itself counts as failed.
        cups.completionLimit = std::chrono::milliseconds(1500);
        connections.push_back(std::make_unique<CupsConnection>(cups));
        connections.push_back(
            std::make_unique<FilePrinterConnection>(receipts.path().toStdString()));
        // The hub is in place before the page is built, so the page cannot meet the one left by an
        // earlier test.
        replacePrinterHub(std::make_unique<PrinterHub>(std::move(connections)));
        FFAppState &state = FFAppState::instance();
        // The state is a singleton that outlives the test. Without these two calls a list or a
        // choice from an earlier test would show up here.
        state.setPrinterLists({});
        state.setPrinterSetName(QString());
        page = std::make_unique<PrinterSettingWidget>();
        page->resize(1280, 800);
        page->show();
    }

    void TearDown() override
    {
        // The reverse of SetUp(): the page goes while the hub still exists.
        page.reset();
        replacePrinterHub(nullptr);
    }

    FFButtonWidget *button(const QString &name) const
    {
        // A function that returns a value cannot use ASSERT, so a missing button is recorded here
        // and returned as null. press() checks for that null before it clicks.
        auto *found = page->findChild<FFButtonWidget *>(name);
        EXPECT_TRUE(found) << name.toStdString();
        return found;
    }

    // Presses a button and waits until its action has ended.
    void press(const QString &name)
    {
        // The click may lead to a redraw that deletes the button. QPointer then becomes null, so
        // the wait below never reads a deleted widget and ends as a failure instead.
        QPointer<FFButtonWidget> target = button(name);
        ASSERT_TRUE(target);
        click(target);
        ASSERT_TRUE(spinUntil([&] { return target && !target->isBusy(); }, 15000));
        drainEvents(); // the page redraws after the press's last step
    }

    std::string message() const
    {
        // Searched from the window, since the bar need not be a child of the page. No bar and an
        // empty text both give "".
        auto *bar = page->window()->findChild<QLabel *>(QStringLiteral("snackBar"));
        return bar ? bar->text().toStdString() : std::string();
    }

    void clearMessage() const
    {
        // Removes the old bar so that the next message() can only return a text shown afterwards.
        // With no bar this deletes null, which does nothing.
        delete page->window()->findChild<QLabel *>(QStringLiteral("snackBar"));
    }

    // The row whose first cell names `printer`, -1 when none.
    int rowOf(const QString &printer) const
    {
        // Rows are numbered from 0 without gaps, so the first number that is not found ends the
        // search.
        for (int i = 0;
             auto *row = page->findChild<QWidget *>(QStringLiteral("printerRow%1").arg(i)); ++i) {
            if (row->findChild<QLabel *>()->text() == printer)
                return i;
        }
        return -1;
    }

    // Reads the directory anew at each call, so a result taken before a print does not include its
    // file.
    QStringList receiptFiles() const { return QDir(receipts.path()).entryList(QDir::Files); }
};

TEST_F(PrinterSettingScreen, ScanListsTheQueueAndTheFilePrinterAndKeepsThem)
{
    press(QStringLiteral("scanPrinterButton"));
    EXPECT_GE(rowOf(QString::fromLatin1(PrivateCupsd::kQueue)), 0);
    EXPECT_GE(rowOf(QString::fromLatin1(kFilePrinterName)), 0);
    QStringList names;
    for (const PrintersStruct &printer : FFAppState::instance().printerLists()) {
        names << printer.name();
        EXPECT_FALSE(printer.hasProductId());
        EXPECT_FALSE(printer.hasVendorId());
    }
    EXPECT_TRUE(names.contains(QString::fromLatin1(PrivateCupsd::kQueue)));
    // The list belongs to the store, so a page opened later shows it at once.
    PrinterSettingWidget again;
    // Rows count from 0, so with two printers this looks for printerRow1. Finding the last row
    // shows that the list is complete without a scan on the new page.
    EXPECT_TRUE(again.findChild<QWidget *>(QStringLiteral("printerRow%1").arg(names.size() - 1)));
}

TEST_F(PrinterSettingScreen, ChoosingAndTestPrintingReachTheQueueByteForByte)
{
    press(QStringLiteral("scanPrinterButton"));
    const int row = rowOf(QString::fromLatin1(PrivateCupsd::kQueue));
    ASSERT_GE(row, 0);
    press(QStringLiteral("setPrinterButton%1").arg(row));
    EXPECT_EQ(FFAppState::instance().printerSetName(), PrivateCupsd::kQueue);
    EXPECT_EQ(message(), "Printer berhasil di set");
    EXPECT_EQ(
        page->findChild<QLabel *>(QStringLiteral("printerSetName"))->text(), PrivateCupsd::kQueue);
    // Without this the message from choosing would still be there when the test print is checked
    // for silence below.
    clearMessage();
    press(QStringLiteral("testPrintButton"));
    ASSERT_TRUE(cupsd.waitForJobs(1));
    EXPECT_EQ(cupsd.printedJobs().value(0), testPageBytes());
    // A successful test print says nothing to the cashier.
    EXPECT_EQ(message(), "");
}

TEST_F(PrinterSettingScreen, TheFilePrinterKeepsTheTestPage)
{
    press(QStringLiteral("scanPrinterButton"));
    const int row = rowOf(QString::fromLatin1(kFilePrinterName));
    ASSERT_GE(row, 0);
    press(QStringLiteral("setPrinterButton%1").arg(row));
    press(QStringLiteral("testPrintButton"));
    // Exactly one file also shows that choosing the printer wrote none of its own.
    ASSERT_EQ(receiptFiles().size(), 1);
    QFile file(receipts.filePath(receiptFiles().front()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), testPageBytes());
}

TEST_F(PrinterSettingScreen, FailuresAreToldAndTheChoiceIsKept)
{
    press(QStringLiteral("scanPrinterButton"));
    const int row = rowOf(QString::fromLatin1(PrivateCupsd::kQueue));
    ASSERT_GE(row, 0);

    // A stopped queue accepts jobs and holds them: not a printed page.
    ASSERT_TRUE(cupsd.stopQueue());
    press(QStringLiteral("setPrinterButton%1").arg(row));
    EXPECT_EQ(message(), "Printer tidak siap");
    // The failure is only reported: the queue is stored as the choice although it was not ready.
    EXPECT_EQ(FFAppState::instance().printerSetName(), PrivateCupsd::kQueue);
    clearMessage();
    press(QStringLiteral("testPrintButton"));
    EXPECT_EQ(message(), "Printer tidak siap");
    // Started again first, so that the next failure comes from the unplugged printer and not from
    // the stopped queue.
    ASSERT_TRUE(cupsd.startQueue());

    // An unplugged printer takes nothing: the job is given up and cancelled.
    cupsd.setUnplugged(true);
    clearMessage();
    press(QStringLiteral("testPrintButton"));
    EXPECT_EQ(message(), "Printer tidak terhubung");
    EXPECT_TRUE(cupsd.activeJobs().isEmpty());
    cupsd.setUnplugged(false);

    cupsd.stop();
    clearMessage();
    // The row found at the start still holds, because the page keeps its list and is not scanned
    // again after the server has gone.
    press(QStringLiteral("setPrinterButton%1").arg(row));
    EXPECT_EQ(message(), "Printer tidak terhubung");
    EXPECT_EQ(FFAppState::instance().printerSetName(), PrivateCupsd::kQueue);
}

TEST_F(PrinterSettingScreen, TestPrintWithoutAChoiceSaysSo)
{
    press(QStringLiteral("testPrintButton"));
    // SetUp() left the chosen name empty, and that is what counts as no choice.
    EXPECT_EQ(message(), "Printer belum dipilih");
    EXPECT_TRUE(cupsd.printedJobs().isEmpty());
}

TEST_F(PrinterSettingScreen, ShowsTheTestPageAsThePrinterLaysItOut)
{
    auto *preview = page->findChild<ReceiptPreviewWidget *>(QStringLiteral("testPagePreview"));
    ASSERT_TRUE(preview);
    const QStringList paper = preview->paperText().split(QLatin1Char('\n'));
    // Guards the two indexes below. The texts are trimmed there because centred lines carry
    // leading spaces.
    ASSERT_GE(paper.size(), 2);
    EXPECT_EQ(paper[0].trimmed(), "Test Printer is OK");
    EXPECT_EQ(paper[1].trimmed(), "Zentil");
    EXPECT_TRUE(preview->lines().front().bold);
    EXPECT_EQ(preview->lines().back().kind, PreviewLine::Kind::Cut);
}

} // namespace

namespace {

struct DefaultPrinterCase {
    const char *chosen;
    const char *setting;
    const char *expected;
};

// A stored choice wins over the setting, and with both empty the name stays empty.
TEST(DefaultPrinter, OnlyATillWithoutAChoiceTakesTheSetting)
{
    const DefaultPrinterCase cases[] = {
        { "", "Printer file", "Printer file" },
        { "POS-58", "Printer file", "POS-58" },
        { "", "", "" },
    };
    for (const DefaultPrinterCase &c : cases) {
        // A fresh state for each case, apart from the singleton, so no choice carries over from
        // one case to the next.
        FFAppState state;
        state.setPrinterSetName(QString::fromUtf8(c.chosen));
        chooseDefaultPrinter(state, QString::fromUtf8(c.setting));
        EXPECT_EQ(state.printerSetName(), c.expected) << c.chosen << " / " << c.setting;
    }
}

} // namespace
