// The printer connections on their own: a private cupsd, device nodes in a
// temporary folder, a receipt folder.
#include "printing/connection/cups_connection.h"
#include "printing/connection/file_printer_connection.h"
#include "printing/connection/ieee1284_id.h"
#include "printing/connection/usb_device_connection.h"
#include "support/printer_fixtures.h"
#include "support/private_cupsd.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>

namespace {

using namespace std::chrono_literals;
using test_support::PrivateCupsd;

// Every byte value, ESC and GS commands and NUL included: a raw queue keeps them.
std::string everyByte()
{
    std::string bytes;
    // The counter is an int because 256 distinct values are needed: an 8-bit counter would wrap
    // before reaching 256 and the loop would not end.
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<char>(i));
    // The long run of x makes the job more than 2 KiB, so a delivery test also covers content that
    // goes well beyond a single short command.
    return bytes + "\x1b@\x1dV\x00 Nota 1" + std::string(2048, 'x');
}

// Each test gets its own cupsd through the fixture member, so queues that one test stops, spoils
// or adds do not carry over into the next. Connections are built by the tests themselves, after
// they have put the server in the state they need.
class CupsConnectionTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so a cupsd that could not start
    // shows its own error instead of a row of misleading connection failures.
    void SetUp() override { ASSERT_EQ(cupsd.startError(), ""); }

    // The parameter bounds how long a send waits for its job to complete. Tests that expect the
    // job to hang pass a smaller value, which keeps the wait for the failure short.
    CupsConnection connection(std::chrono::milliseconds completion = 1500ms)
    {
        return CupsConnection({ cupsd.server().toStdString(), 2000ms, completion });
    }

    PrivateCupsd cupsd;
};

TEST_F(CupsConnectionTest, ListsTheQueueByNameWithItsDescription)
{
    ASSERT_TRUE(cupsd.addRawQueue("Dapur", "Printer dapur"));
    auto cups = connection();
    const PrinterListing listing = cups.listPrinters();
    ASSERT_TRUE(listing.printers) << listing.error;
    std::vector<std::pair<std::string, std::string>> seen;
    for (const PrinterInfo &p : *listing.printers)
        seen.emplace_back(p.name, p.description);
    // The test adds only Dapur; POS-58 comes with the private cupsd. The vectors are compared
    // element by element, so the order counts too: Dapur before POS-58, although it was added
    // later.
    EXPECT_EQ(seen,
        (std::vector<std::pair<std::string, std::string>> {
            { "Dapur", "Printer dapur" }, { "POS-58", "Printer kasir" } }));
}

TEST_F(CupsConnectionTest, DeliversTheBytesExactlyOverTheSocketAndOverTcp)
{
    // A fresh connection is made for each address, so the second round cannot pass by reusing the
    // socket of the first. Two rounds with one send each are why exactly two jobs are expected
    // below.
    for (const QString &server : { cupsd.server(), cupsd.tcpServer() }) {
        CupsConnection cups({ server.toStdString(), 2000ms, 1500ms });
        ASSERT_TRUE(cups.connect(PrivateCupsd::kQueue).ok());
        // The outcome is kept and checked only after the disconnect, so a failed send still closes
        // the connection before the next address is tried.
        const PrintOutcome sent = cups.send(everyByte());
        cups.disconnect();
        EXPECT_TRUE(sent.ok()) << sent.detail;
    }
    // Completed means the printer has it: no waiting for the file.
    const QList<QByteArray> jobs = cupsd.printedJobs();
    ASSERT_EQ(jobs.size(), 2);
    for (const QByteArray &job : jobs)
        EXPECT_EQ(job.toStdString(), everyByte());
}

TEST_F(CupsConnectionTest, AQueueThatCannotPrintIsRefusedAtConnect)
{
    // Each case pairs a way to spoil the queue with the words the failure detail must contain.
    // Both give the same failure kind, so only the detail tells a stopped queue from one that
    // rejects jobs.
    struct Case {
        std::function<bool(PrivateCupsd &)> spoil;
        const char *said; // what the detail tells
    };
    const Case cases[] = {
        { [](PrivateCupsd &c) { return c.stopQueue(); }, "is stopped" },
        { [](PrivateCupsd &c) { return c.rejectJobs(); }, "is not accepting jobs" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.said);
        ASSERT_TRUE(c.spoil(cupsd));
        auto cups = connection();
        const PrintOutcome connected = cups.connect(PrivateCupsd::kQueue);
        EXPECT_EQ(connected.failure, PrintFailure::PrinterNotReady) << connected.detail;
        EXPECT_NE(connected.detail.find(c.said), std::string::npos) << connected.detail;
        EXPECT_FALSE(cups.send("x").ok()); // nothing goes out after a failed connect
        // Both states are reset whichever one was spoiled, so the next case meets a queue with
        // just its own fault. Without this the rejecting case would still find the queue stopped
        // and could report the wrong reason.
        ASSERT_TRUE(cupsd.startQueue() && cupsd.acceptJobs());
    }
    EXPECT_TRUE(cupsd.printedJobs().isEmpty());
}

// The queue changes between connect and send, so the check made at connect cannot catch it. The
// send itself has to turn the refusal into PrinterNotReady, the same kind that connect gives for a
// rejecting queue.
TEST_F(CupsConnectionTest, AQueueThatStartsRejectingAfterTheConnectRefusesTheJob)
{
    auto cups = connection();
    ASSERT_TRUE(cups.connect(PrivateCupsd::kQueue).ok());
    ASSERT_TRUE(cupsd.rejectJobs());
    const PrintOutcome sent = cups.send("nota");
    EXPECT_EQ(sent.failure, PrintFailure::PrinterNotReady) << sent.detail;
}

TEST_F(CupsConnectionTest, AnUnpluggedPrinterIsReportedAndItsJobCancelled)
{
    cupsd.setUnplugged(true);
    auto cups = connection(1000ms);
    ASSERT_TRUE(cups.connect(PrivateCupsd::kQueue).ok()); // the queue itself looks fine
    const PrintOutcome sent = cups.send("nota");
    EXPECT_EQ(sent.failure, PrintFailure::PrinterOffline) << sent.detail;
    EXPECT_NE(sent.detail.find("cancelled"), std::string::npos) << sent.detail;
    // A job left active would be printed once the printer is back, after the cashier has already
    // been told that it failed. Hence the send must leave no active job behind, besides returning
    // a failure.
    EXPECT_TRUE(cupsd.activeJobs().isEmpty());
    // Plugged in again, the cancelled receipt does not come out late.
    cupsd.setUnplugged(false);
    // The same object connects again after its failed send, without a disconnect in between, so a
    // failure must not leave it unusable. The exact list with only "next" then proves that "nota"
    // was dropped and not merely delayed.
    ASSERT_TRUE(cups.connect(PrivateCupsd::kQueue).ok());
    ASSERT_TRUE(cups.send("next").ok());
    EXPECT_EQ(cupsd.printedJobs(), QList<QByteArray> { "next" });
}

// A stopped CUPS queue still accepts jobs but holds them, unlike a rejecting one. The send
// therefore gets its job in, has to give up within the 800 ms, and must cancel what it submitted.
// The result is PrinterNotReady, not PrinterOffline, because the queue and not the cable is the
// cause.
TEST_F(CupsConnectionTest, AJobOnAQueueStoppedAfterTheConnectIsCancelledInTime)
{
    auto cups = connection(800ms);
    ASSERT_TRUE(cups.connect(PrivateCupsd::kQueue).ok());
    ASSERT_TRUE(cupsd.stopQueue());
    const PrintOutcome sent = cups.send("nota");
    EXPECT_EQ(sent.failure, PrintFailure::PrinterNotReady) << sent.detail;
    EXPECT_TRUE(cupsd.activeJobs().isEmpty());
}

// Here the queue accepts the job and the printer then fails it, so connect succeeds and the
// failure can only come from following the job after submission. An accepted job alone must not
// count as a successful send.
TEST_F(CupsConnectionTest, APrinterThatFailsTheJobFailsTheSend)
{
    cupsd.setBroken(true);
    auto cups = connection();
    ASSERT_TRUE(cups.connect(PrivateCupsd::kQueue).ok());
    const PrintOutcome sent = cups.send("nota");
    EXPECT_EQ(sent.failure, PrintFailure::SendFailed) << sent.detail;
    EXPECT_TRUE(cupsd.printedJobs().isEmpty());
}

TEST_F(CupsConnectionTest, UnknownAndEmptyNames)
{
    auto cups = connection();
    EXPECT_EQ(cups.connect("POS-80").failure, PrintFailure::NoSuchPrinter);
    EXPECT_EQ(cups.connect("").failure, PrintFailure::NoPrinterChosen);
}

// The addresses remain known after the stop, so both the socket and the TCP port are tried with
// nobody behind them.
TEST_F(CupsConnectionTest, ACupsdThatIsNotRunning)
{
    cupsd.stop();
    for (const QString &server : { cupsd.server(), cupsd.tcpServer() }) {
        CupsConnection cups({ server.toStdString(), 2000ms, 1500ms });
        const PrinterListing listing = cups.listPrinters();
        // No list at all, together with an error text, means that the service could not be asked.
        // That differs from a list that is present but empty, which means there are no printers.
        EXPECT_FALSE(listing.printers);
        EXPECT_NE(listing.error, "");
        const PrintOutcome connected = cups.connect(PrivateCupsd::kQueue);
        EXPECT_EQ(connected.failure, PrintFailure::ServiceNotRunning) << connected.detail;
    }
}

// The name is built from maker, model and serial number, in that order and whatever their order in
// the id. Long and short key spellings both count, and case and blanks around keys and values are
// ignored: " mfg : POS ; mdl : POS-58 ;" gives "POS POS-58". Keys such as CMD and CLASS add
// nothing, so an id with only those gives no name. A model that already starts with the maker does
// not get it twice.
TEST(Ieee1284Id, NamesAPersonRecognises)
{
    const std::pair<std::string, std::string> cases[] = {
        { "MFG:EPSON;CMD:ESCPOS;MDL:TM-T20II;SN:X5E1234;", "EPSON TM-T20II X5E1234" },
        { "MANUFACTURER:Xprinter;MODEL:XP-58;CLASS:PRINTER;", "Xprinter XP-58" },
        { " mfg : POS ; mdl : POS-58 ;\n", "POS POS-58" },
        { "MFG:EPSON;MDL:EPSON TM-T82;", "EPSON TM-T82" }, // the maker once
        { "MDL:Thermal;SERIALNUMBER:001;", "Thermal 001" },
        { "CMD:ESCPOS;CLASS:PRINTER;", "" },
        { "", "" },
    };
    for (const auto &[id, name] : cases)
        EXPECT_EQ(ieee1284PrinterName(id), name) << id;
}

// The device nodes and the sysfs entries live in folders the fixture owns, and the connection is
// pointed at both. A regular file stands for a printer that takes everything, a FIFO for one whose
// reading end the test controls.
class UsbDeviceConnectionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(devices.isValid()); }

    UsbDeviceConnection connection(std::chrono::milliseconds limit = 1500ms)
    {
        return UsbDeviceConnection(
            { devices.deviceFolder().toStdString(), devices.sysfsFolder().toStdString(), limit });
    }

    test_support::FakeUsbDevices devices;
};

// Nodes are ordered by number and not as text, which would put lp10 before lp2; they are added out
// of order here to show it. lp0 has no usable id and falls back to its node name. lp3 would repeat
// the name of lp1, so it gets its node in brackets, which keeps each name usable for a connect.
// hiddev0 and lpx do not have the form lp plus number and are left out.
TEST_F(UsbDeviceConnectionTest, ListsEachNodeByItsPrinterInNodeOrder)
{
    devices.addFile("lp10", "MFG:Xprinter;MDL:XP-58;SN:B;");
    devices.addFile("lp2", "MFG:Xprinter;MDL:XP-58;SN:A;");
    devices.addFile("lp0", "");
    devices.addFile("lp1", "MFG:POS;MDL:POS-58;");
    devices.addFile("lp3", "MFG:POS;MDL:POS-58;"); // same model, no serial
    devices.addFile("hiddev0", "MFG:Not;MDL:APrinter;");
    devices.addFile("lpx", "MFG:Not;MDL:APrinter;");
    const PrinterListing listing = connection().listPrinters();
    ASSERT_TRUE(listing.printers);
    std::vector<std::string> names;
    for (const PrinterInfo &p : *listing.printers)
        names.push_back(p.name);
    EXPECT_EQ(names,
        (std::vector<std::string> { "USB printer lp0", "POS POS-58", "Xprinter XP-58 A",
            "POS POS-58 (lp3)", "Xprinter XP-58 B" }));
    EXPECT_EQ(listing.printers->front().description,
        QDir(devices.deviceFolder()).filePath("lp0").toStdString());
}

// A missing device folder is a normal state and not an error: the list is present and empty. A
// connect by name then ends as NoSuchPrinter, as it would with other printers plugged in.
TEST_F(UsbDeviceConnectionTest, NoDriverLoadedMeansNoPrinters)
{
    UsbDeviceConnection usb({ "/nonexistent/dev/usb", "/nonexistent/sys", 1000ms });
    const PrinterListing listing = usb.listPrinters();
    ASSERT_TRUE(listing.printers);
    EXPECT_TRUE(listing.printers->empty());
    EXPECT_EQ(usb.connect("POS POS-58").failure, PrintFailure::NoSuchPrinter);
}

TEST_F(UsbDeviceConnectionTest, DeliversTheBytesExactlyToANodeAndToAReader)
{
    // The two nodes differ only in their serial number, which becomes the last part of the name:
    // SN:1 is reached as "POS POS-58 1", SN:2 as "POS POS-58 2".
    devices.addFile("lp0", "MFG:POS;MDL:POS-58;SN:1;");
    devices.addFifo("lp1", "MFG:POS;MDL:POS-58;SN:2;");
    test_support::FifoReader reader(devices.nodePath("lp1"));
    // A write to a full pipe takes only part of the bytes, so the send has to go on from where the
    // last write stopped. Comparing the whole content shows bytes lost or repeated at such a seam.
    const std::string bytes = everyByte() + std::string(200 * 1024, 'y'); // more than a pipe holds
    for (const char *name : { "POS POS-58 1", "POS POS-58 2" }) {
        auto usb = connection();
        ASSERT_TRUE(usb.connect(name).ok()) << name;
        const PrintOutcome sent = usb.send(bytes);
        usb.disconnect();
        EXPECT_TRUE(sent.ok()) << sent.detail;
    }
    EXPECT_EQ(devices.nodeBytes("lp0").toStdString(), bytes);
    EXPECT_EQ(reader.takeAll().toStdString(), bytes);
}

// Opening a FIFO for writing while nobody reads it blocks in the normal mode and fails at once in
// non-blocking mode. The connect must therefore come back with PrinterOffline instead of hanging.
TEST_F(UsbDeviceConnectionTest, APrinterNobodyReadsIsOffline)
{
    devices.addFifo("lp0", "MFG:POS;MDL:POS-58;");
    auto usb = connection();
    const PrintOutcome connected = usb.connect("POS POS-58");
    EXPECT_EQ(connected.failure, PrintFailure::PrinterOffline) << connected.detail;
}

TEST_F(UsbDeviceConnectionTest, APrinterThatStopsTakingBytesMeetsTheDeadline)
{
    devices.addFifo("lp0", "MFG:POS;MDL:POS-58;");
    // The reader holds the FIFO open without taking anything, so the connect succeeds and the pipe
    // then fills up. 1 MiB is far more than the usual 64 KiB of a Linux pipe, so the send is sure
    // to stall until its 300 ms are over.
    test_support::FifoReader reader(devices.nodePath("lp0"), test_support::FifoReader::NeverReads);
    auto usb = connection(300ms);
    ASSERT_TRUE(usb.connect("POS POS-58").ok());
    const PrintOutcome sent = usb.send(std::string(1024 * 1024, 'z'));
    EXPECT_EQ(sent.failure, PrintFailure::NotCompletedInTime) << sent.detail;
}

TEST_F(UsbDeviceConnectionTest, APrinterUnpluggedWhilePrintingDoesNotEndTheProgram)
{
    devices.addFifo("lp0", "MFG:POS;MDL:POS-58;");
    auto reader = std::make_unique<test_support::FifoReader>(
        devices.nodePath("lp0"), test_support::FifoReader::NeverReads);
    auto usb = connection();
    ASSERT_TRUE(usb.connect("POS POS-58").ok());
    reader.reset(); // the reader goes away: writes now raise SIGPIPE
    // 1024 bytes would fit into an empty pipe, so the failure comes from the missing reader and
    // not from a full buffer. The default action of SIGPIPE ends the process, so even reaching the
    // next line is part of the check.
    const PrintOutcome sent = usb.send(std::string(1024, 'z'));
    EXPECT_EQ(sent.failure, PrintFailure::PrinterOffline) << sent.detail;
}

// Root passes over file modes, so the connect has to run as an ordinary user for the refusal to
// happen. The detail must name the lp group, since joining it is what gives the user access to the
// node.
TEST_F(UsbDeviceConnectionTest, ANodeTheUserMayNotOpenNamesTheGroup)
{
    devices.addFile("lp0", "MFG:POS;MDL:POS-58;");
    const PrintOutcome connected = test_support::asUnprivilegedUser(
        [&] { return connection().connect("POS POS-58"); }, devices.nodePath("lp0"));
    EXPECT_EQ(connected.failure, PrintFailure::AccessDenied) << connected.detail;
    EXPECT_NE(connected.detail.find("group"), std::string::npos) << connected.detail;
    EXPECT_NE(connected.detail.find("\"lp\""), std::string::npos) << connected.detail;
}

TEST(FilePrinterTest, OfferedOnlyWithAFolder)
{
    EXPECT_TRUE(FilePrinterConnection("").listPrinters().printers->empty());
    EXPECT_EQ(
        FilePrinterConnection("").connect(kFilePrinterName).failure, PrintFailure::NoSuchPrinter);
    const PrinterListing listing = FilePrinterConnection("/srv/nota").listPrinters();
    ASSERT_EQ(listing.printers->size(), 1u);
    EXPECT_EQ(listing.printers->front().name, "Printer file");
    EXPECT_EQ(listing.printers->front().description, "/srv/nota");
    EXPECT_EQ(
        FilePrinterConnection("/srv/nota").connect("POS-58").failure, PrintFailure::NoSuchPrinter);
}

// One connection object writes three receipts, with a connect and a disconnect around each. The
// contents are compared afterwards, so a receipt that replaced an earlier one shows up as a
// missing file as well as missing bytes.
TEST(FilePrinterTest, EachReceiptIsANewFileAndNoneIsOverwritten)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("nota/kasir 1"); // created on demand
    FilePrinterConnection printer(folder.toStdString());
    const std::string receipts[] = { everyByte(), "kedua", "ketiga" };
    for (const std::string &bytes : receipts) {
        ASSERT_TRUE(printer.connect(kFilePrinterName).ok());
        const PrintOutcome sent = printer.send(bytes);
        EXPECT_TRUE(sent.ok()) << sent.detail;
        printer.disconnect();
    }
    ASSERT_TRUE(printer.connect(kFilePrinterName).ok());
    printer.disconnect(); // connected, nothing sent: no file
    QDir out(folder);
    // Hidden files are listed as well, so a temporary dot file left behind would raise the count
    // above 3 and fail the test.
    const QStringList files = out.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    ASSERT_EQ(files.size(), 3) << files.join(", ").toStdString();
    QList<std::string> contents;
    for (const QString &file : files) {
        // The optional last number separates receipts that fall in the same millisecond, which can
        // happen in a loop as fast as this one.
        EXPECT_TRUE(
            QRegularExpression("^nota-\\d{8}-\\d{6}-\\d{3}(-\\d+)?\\.bin$").match(file).hasMatch())
            << file.toStdString();
        QFile f(out.filePath(file));
        f.open(QIODevice::ReadOnly);
        contents.append(f.readAll().toStdString());
    }
    // Order by name is not always order of printing: "-007-2.bin" sorts before "-007.bin", because
    // a hyphen comes before a dot. Both sides are sorted so that only the contents count.
    std::sort(contents.begin(), contents.end());
    QList<std::string> expected(std::begin(receipts), std::end(receipts));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(contents, expected);
}

// The parent of the wanted folder is a regular file, so creating the folder fails for root as
// well, and no change of user is needed. A send after the failed connect must report SendFailed
// and not write anywhere.
TEST(FilePrinterTest, AFolderThatCannotBeMadeIsAFailure)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    FilePrinterConnection printer(dir.filePath("not-a-folder/nota").toStdString());
    const PrintOutcome connected = printer.connect(kFilePrinterName);
    EXPECT_EQ(connected.failure, PrintFailure::PrinterNotReady) << connected.detail;
    EXPECT_EQ(printer.send("x").failure, PrintFailure::SendFailed);
}

// The folder exists already, so creating it is not the obstacle; the missing right to write is.
// That gives AccessDenied, where a folder that cannot be made gives PrinterNotReady.
TEST(FilePrinterTest, AFolderTheUserMayNotWriteIsAFailure)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("nota");
    ASSERT_TRUE(QDir().mkpath(folder));
    const PrintOutcome connected = test_support::asUnprivilegedUser(
        [&] { return FilePrinterConnection(folder.toStdString()).connect(kFilePrinterName); },
        folder);
    EXPECT_EQ(connected.failure, PrintFailure::AccessDenied) << connected.detail;
}

TEST(FilePrinterTest, FileNames)
{
    using namespace std::chrono;
    // tm counts years from 1900 and months from 0, so 124 and 0 stand for January 2024. With
    // tm_isdst at -1, mktime works out daylight saving itself. It reads the fields as local time,
    // so the expected name holds in whatever time zone the test runs.
    std::tm parts {};
    parts.tm_year = 2024 - 1900;
    parts.tm_mon = 0;
    parts.tm_mday = 31;
    parts.tm_hour = 23;
    parts.tm_min = 59;
    parts.tm_sec = 58;
    parts.tm_isdst = -1;
    const auto time = system_clock::from_time_t(std::mktime(&parts)) + 7ms;
    // The milliseconds are padded to three digits, so 7 ms becomes 007 and names sort by time. The
    // second argument, 2, is appended as "-2" for a name that is already taken.
    EXPECT_EQ(receiptFileName(time), "nota-20240131-235958-007.bin");
    EXPECT_EQ(receiptFileName(time, 2), "nota-20240131-235958-007-2.bin");
}

} // namespace
