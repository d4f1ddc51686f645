// All printer connections behind one list of names, and the printer actions
// of the settings screen, against a private cupsd, device nodes in a
// temporary folder and a receipt folder.
#include "backend/api_requests/backoffice_settings.h"
#include "custom_code/actions/connect_printer.h"
#include "custom_code/actions/get_printers.h"
#include "printing/connection/cups_connection.h"
#include "printing/connection/file_printer_connection.h"
#include "printing/connection/usb_device_connection.h"
#include "printing/printer_hub.h"
#include "support/event_loop.h"
#include "support/printer_fixtures.h"
#include "support/private_cupsd.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTcpServer>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace std::chrono_literals;
using test_support::PrivateCupsd;
using test_support::run;

// This is the name derived from the id that SetUp gives to lp0: maker, model and serial A1. The
// two must change together, or the tests that look the printer up by name will not find it.
const QString kUsbPrinter = QStringLiteral("Xprinter XP-58 A1");

// What the printing code writes to the "zentil.print" log while alive.
class PrintLog final {
public:
    // Installing a handler returns the one before it, which is kept for the destructor. While this
    // object lives, messages of other categories are dropped, because record does not pass them
    // on.
    PrintLog() { previous_ = qInstallMessageHandler(&PrintLog::record); }
    ~PrintLog()
    {
        // The old handler goes back first, so no later message can be recorded after the list is
        // cleared. The next PrintLog then starts empty.
        qInstallMessageHandler(previous_);
        lines().clear();
    }
    // Qt takes a plain function as handler, which has no object to write to, so the lines are
    // shared by the whole class. Only one PrintLog should be alive at a time, since the destructor
    // of one clears the lines of the other.
    static QStringList &lines()
    {
        static QStringList recorded;
        return recorded;
    }
    // Only the start of a line has to match, so tests can check a fixed prefix without repeating
    // the detail text that follows it.
    bool has(const QString &start) const
    {
        return std::any_of(lines().begin(), lines().end(),
            [&start](const QString &line) { return line.startsWith(start); });
    }

private:
    static void record(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        // Wrapping both sides compares the text of the category; comparing the bare pointers would
        // depend on where the strings happen to be stored.
        if (QLatin1String(context.category) == QLatin1String("zentil.print"))
            lines().append(message);
    }
    QtMessageHandler previous_ = nullptr;
};

// One private cupsd, one fake USB printer and one receipt folder serve every test here. The
// helpers build new connections to them on each call, so a test can assemble the full hub or one
// with only the connection it wants to see fail.
class PrinterHubTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(cupsd.startError(), "");
        devices.addFile("lp0", "MFG:Xprinter;MDL:XP-58;SN:A1;");
    }
    // TearDown runs before the fixture's members are destroyed. A hub that a test installed is
    // therefore let go while the cupsd and the folders it points to still exist, and the next test
    // does not inherit it.
    void TearDown() override { replacePrinterHub(nullptr); }

    std::unique_ptr<PrinterConnection> cups(std::chrono::milliseconds completion = 1500ms) const
    {
        return std::make_unique<CupsConnection>(
            CupsSettings { cupsd.server().toStdString(), 2000ms, completion });
    }
    std::unique_ptr<PrinterConnection> usb() const
    {
        return std::make_unique<UsbDeviceConnection>(UsbDeviceSettings {
            devices.deviceFolder().toStdString(), devices.sysfsFolder().toStdString(), 1500ms });
    }
    std::unique_ptr<PrinterConnection> file() const
    {
        return std::make_unique<FilePrinterConnection>(receiptFolder().toStdString());
    }
    // The temporary folder exists but this subfolder does not; the file printer has to create it
    // when it is first needed.
    QString receiptFolder() const { return receipts.filePath("nota"); }

    // The order CUPS, USB, file is the order in which the tests expect the names, and it decides
    // which printer keeps a name that two connections offer.
    std::unique_ptr<PrinterHub> hub(PrinterHubLimits limits = {}) const
    {
        std::vector<std::unique_ptr<PrinterConnection>> connections;
        connections.push_back(cups());
        connections.push_back(usb());
        connections.push_back(file());
        return std::make_unique<PrinterHub>(std::move(connections), limits);
    }

    // A folder that does not exist yet lists no files, so before the first receipt this gives an
    // empty list and not an error.
    QList<QByteArray> receiptFiles() const
    {
        QList<QByteArray> files;
        QDir folder(receiptFolder());
        for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
            QFile f(folder.filePath(name));
            f.open(QIODevice::ReadOnly);
            files.append(f.readAll());
        }
        return files;
    }

    PrivateCupsd cupsd;
    test_support::FakeUsbDevices devices;
    QTemporaryDir receipts;
};

TEST_F(PrinterHubTest, ListsEveryKindOfPrinterWithEachNameOnce)
{
    devices.addFile("lp1", "MDL:POS-58;"); // the same name as the CUPS queue
    // The temporary hub lives until the end of the full expression, and run waits for the task
    // inside it, so the hub outlasts the discovery it is asked for.
    const PrinterDiscovery found = run(hub()->listPrinters());
    ASSERT_TRUE(found.printers);
    // lp1 is missing from the list because its id gives the name POS-58, which the CUPS queue has
    // already taken. The description "Printer kasir" shows that the CUPS entry is the one that
    // stays.
    EXPECT_EQ(*found.printers,
        (QList<PrinterEntry> { { "POS-58", "Printer kasir" },
            { kUsbPrinter, QDir(devices.deviceFolder()).filePath("lp0") },
            { "Printer file", receiptFolder() } }));
    EXPECT_TRUE(found.errors.isEmpty());
}

TEST_F(PrinterHubTest, PrintsTheBytesToEachKindByName)
{
    // The explicit length is needed because the text has a NUL as its fifth byte, where a plain C
    // string would end. 12 bytes repeated 100 times make a receipt of 1200 bytes.
    const QByteArray receipt = QByteArray("\x1b@\x1b\x74\x00Nota\n\x1dV\x00", 12).repeated(100);
    struct Case {
        QString name;
        std::function<QList<QByteArray>()> arrived;
    };
    const Case cases[] = {
        { "POS-58", [&] { return cupsd.printedJobs(); } },
        { kUsbPrinter, [&] { return QList<QByteArray> { devices.nodeBytes("lp0") }; } },
        { "Printer file", [&] { return receiptFiles(); } },
    };
    const auto printers = hub();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const PrintOutcome outcome = run(printers->printBytes(c.name, receipt));
        EXPECT_TRUE(outcome.ok()) << outcome.detail;
        // The list must hold exactly this one receipt, so printing twice fails the test just as
        // losing bytes does. One hub serves all three names, which also shows that it can move
        // from one kind of connection to another.
        EXPECT_EQ(c.arrived(), QList<QByteArray> { receipt });
    }
}

// Every case runs on the same hub and the same cupsd, and nothing is reset in between. The steps
// build on each other: the unplugged case first starts the queue that the case before it stopped,
// the broken case plugs the printer in again, and cupsd is shut down last because no CUPS case
// could follow it. Reordering or inserting a case means checking what the earlier ones leave
// behind.
TEST_F(PrinterHubTest, EachFailureIsAValueWithTheCashiersLine)
{
    struct Case {
        const char *what;
        QString name;
        std::function<void()> spoil;
        PrintFailure failure;
        QString message;
    };
    const Case cases[] = {
        { "no printer chosen", "", [] {}, PrintFailure::NoPrinterChosen, "Printer belum dipilih" },
        { "unknown name", "POS-80", [] {}, PrintFailure::NoSuchPrinter, "Printer tidak terhubung" },
        { "stopped queue", "POS-58", [&] { cupsd.stopQueue(); }, PrintFailure::PrinterNotReady,
            "Printer tidak siap" },
        { "unplugged", "POS-58", [&] { cupsd.startQueue(), cupsd.setUnplugged(true); },
            PrintFailure::PrinterOffline, "Printer tidak terhubung" },
        { "printer fails the job", "POS-58",
            [&] { cupsd.setUnplugged(false), cupsd.setBroken(true); }, PrintFailure::SendFailed,
            "Gagal mencetak nota" },
        { "USB node gone", kUsbPrinter, [&] { QFile::remove(devices.nodePath("lp0")); },
            PrintFailure::NoSuchPrinter, "Printer tidak terhubung" },
        { "cupsd not running", "POS-58", [&] { cupsd.stop(); }, PrintFailure::ServiceNotRunning,
            "Printer tidak terhubung" },
    };
    const auto printers = hub();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        const PrintOutcome outcome = run(printers->printBytes(c.name, "nota"));
        EXPECT_EQ(outcome.failure, c.failure) << outcome.detail;
        EXPECT_EQ(printFailureMessage(outcome.failure), c.message);
        // Several failures share one line for the cashier, so the detail has to say which cause it
        // was, and it may not be missing for any of them.
        EXPECT_FALSE(outcome.detail.empty());
    }
    EXPECT_TRUE(cupsd.printedJobs().isEmpty());
}

// Four kinds share "Printer tidak terhubung" and two share "Gagal mencetak nota", so the text
// alone does not identify the failure. That is why a mismatch prints the name of the failure next
// to it.
TEST(PrintFailureMessage, TheCashiersLineForEveryKind)
{
    const std::pair<PrintFailure, QString> cases[] = {
        { PrintFailure::None, "" },
        { PrintFailure::NoPrinterChosen, "Printer belum dipilih" },
        { PrintFailure::ServiceNotRunning, "Printer tidak terhubung" },
        { PrintFailure::NoSuchPrinter, "Printer tidak terhubung" },
        { PrintFailure::AccessDenied, "Printer tidak terhubung" },
        { PrintFailure::PrinterOffline, "Printer tidak terhubung" },
        { PrintFailure::PrinterNotReady, "Printer tidak siap" },
        { PrintFailure::SendFailed, "Gagal mencetak nota" },
        { PrintFailure::NotCompletedInTime, "Gagal mencetak nota" },
    };
    for (const auto &[failure, message] : cases)
        EXPECT_EQ(printFailureMessage(failure), message) << printFailureName(failure);
}

TEST_F(PrinterHubTest, DiscoveryFailsOnlyWhenNoConnectionCouldList)
{
    cupsd.stop();
    std::vector<std::unique_ptr<PrinterConnection>> cupsOnly;
    cupsOnly.push_back(cups());
    const PrinterDiscovery failed = run(PrinterHub(std::move(cupsOnly)).listPrinters());
    // With CUPS as the only connection nothing could be listed, so there is no list at all, not an
    // empty one.
    EXPECT_FALSE(failed.printers);
    ASSERT_EQ(failed.errors.size(), 1);
    EXPECT_TRUE(failed.errors.front().startsWith("CUPS does not answer"))
        << failed.errors.front().toStdString();

    // The full hub meets the same dead cupsd, but USB and the receipt folder still answer. Their
    // printers are listed, and the CUPS failure is kept beside them as the single error, so one
    // broken service does not hide the others.
    const PrinterDiscovery partly = run(hub()->listPrinters());
    ASSERT_TRUE(partly.printers);
    QStringList names;
    for (const PrinterEntry &p : *partly.printers)
        names.append(p.name);
    EXPECT_EQ(names, (QStringList { kUsbPrinter, "Printer file" }));
    EXPECT_EQ(partly.errors.size(), 1);
}

TEST_F(PrinterHubTest, APrintThatHangsEndsAtTheHubsLimit)
{
    // A server that takes connections and never answers.
    QTcpServer silent;
    // No port is given, so the system picks a free one, which serverPort then tells the
    // connection. The server is declared before the hub and so is destroyed after it, which keeps
    // the port open for as long as the hub exists.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    std::vector<std::unique_ptr<PrinterConnection>> connections;
    connections.push_back(std::make_unique<CupsConnection>(
        CupsSettings { "127.0.0.1:" + std::to_string(silent.serverPort()), 500ms, 500ms }));
    // The hub's 200 ms are shorter than the 500 ms the CUPS connection allows itself, so the hub's
    // limit is the one that runs out first. The text "took longer than 200 ms" confirms which of
    // the two ended the print.
    PrinterHub printers(std::move(connections), { 200ms, 200ms });
    const PrintOutcome outcome = run(printers.printBytes("POS-58", "nota"));
    EXPECT_EQ(outcome.failure, PrintFailure::NotCompletedInTime) << outcome.detail;
    EXPECT_NE(outcome.detail.find("took longer than 200 ms"), std::string::npos) << outcome.detail;
}

TEST_F(PrinterHubTest, TheUserInterfaceRunsOnWhileAPrintWaits)
{
    cupsd.setUnplugged(true);
    std::vector<std::unique_ptr<PrinterConnection>> connections;
    connections.push_back(cups(300ms));
    const auto printers = std::make_unique<PrinterHub>(std::move(connections));
    QStringList events;
    // The timer can fire only when the event loop gets to run. If printing blocked this thread,
    // the timer's entry could not come before the end of the print, and the order checked below
    // would fail.
    QTimer::singleShot(0, [&events] { events.append("the interface ran"); });
    // The coroutine reaches its captures through the lambda object, so the lambda is kept in a
    // variable that lives until run has returned.
    const auto print = [&]() -> QCoro::Task<> {
        co_await printers->printBytes("POS-58", "nota");
        events.append("the print ended");
    };
    run(print());
    EXPECT_EQ(events, (QStringList { "the interface ran", "the print ended" }));
}

// The action works on the installed hub, so the fixture's hub is put in place before it is called.
// Each printer must carry only a name, without product or vendor id, and must also appear in the
// log as a line that starts with that name.
TEST_F(PrinterHubTest, GetPrintersAnswersTheNamesAndLogsThem)
{
    replacePrinterHub(hub());
    PrintLog log;
    const std::optional<QList<PrintersStruct>> printers = run(getPrinters());
    ASSERT_TRUE(printers);
    QStringList names;
    for (const PrintersStruct &p : *printers) {
        names.append(p.name());
        EXPECT_FALSE(p.hasProductId() || p.hasVendorId());
        EXPECT_TRUE(log.has(p.name()));
    }
    EXPECT_EQ(names, (QStringList { "POS-58", kUsbPrinter, "Printer file" }));
    EXPECT_FALSE(log.has("Error during discovery: "));
}

// With CUPS as the only connection and cupsd stopped, the action gives no value, which a caller
// can tell from an empty list. The reason goes to the log only, behind the prefix checked here.
TEST_F(PrinterHubTest, GetPrintersAnswersNothingWhenDiscoveryFails)
{
    cupsd.stop();
    std::vector<std::unique_ptr<PrinterConnection>> cupsOnly;
    cupsOnly.push_back(cups());
    replacePrinterHub(std::make_unique<PrinterHub>(std::move(cupsOnly)));
    PrintLog log;
    EXPECT_FALSE(run(getPrinters()));
    EXPECT_TRUE(log.has("Error during discovery: CUPS does not answer"));
}

TEST_F(PrinterHubTest, ConnectPrinterTellsWhetherThePrinterIsReady)
{
    replacePrinterHub(hub());
    PrintLog log;
    EXPECT_TRUE(run(connectPrinter("POS-58")).ok());
    EXPECT_TRUE(run(connectPrinter(kUsbPrinter)).ok());
    // The same printer was ready two lines above, so the changed answer shows that each call asks
    // the queue again and does not rely on an earlier result.
    ASSERT_TRUE(cupsd.stopQueue());
    EXPECT_EQ(run(connectPrinter("POS-58")).failure, PrintFailure::PrinterNotReady);
    EXPECT_EQ(run(connectPrinter("POS-80")).failure, PrintFailure::NoSuchPrinter);
    EXPECT_TRUE(log.has("Error connecting printer: "));
    EXPECT_TRUE(cupsd.printedJobs().isEmpty()); // connecting prints nothing
    EXPECT_EQ(devices.nodeBytes("lp0"), "");
}

// The settings reach this folder through the app shell (StartupSettings
// tests); here the till's hub prints where it is told to.
TEST_F(PrinterHubTest, TheTillsHubPrintsToTheReceiptFolderItIsGiven)
{
    // The hub's worker thread is new, so libcups there reads CUPS_SERVER.
    cupsd.exportServer();
    // The till's folder is a setting of the whole process, so the value found here is put back at
    // the end of the test.
    const QString kept = tillReceiptFolder();
    // The folder is set before the current hub is dropped, so that the hub which takes its place
    // finds the new value.
    setTillReceiptFolder(receiptFolder());
    replacePrinterHub(nullptr);
    const std::optional<QList<PrintersStruct>> printers = run(getPrinters());
    // The variable holds for the whole process. It is removed straight after the discovery and
    // before the first ASSERT, which could leave the test early with it still set.
    qunsetenv("CUPS_SERVER");
    ASSERT_TRUE(printers);
    QStringList names;
    for (const PrintersStruct &p : *printers)
        names.append(p.name());
    // Only the presence of the names is checked, not the exact list, because this hub is not built
    // from the fixture's USB folders and may show printers of the machine itself.
    EXPECT_TRUE(names.contains("POS-58")) << names.join(", ").toStdString();
    EXPECT_TRUE(names.contains("Printer file")) << names.join(", ").toStdString();
    EXPECT_TRUE(run(printerHub().printBytes("Printer file", "nota")).ok());
    EXPECT_EQ(receiptFiles(), QList<QByteArray> { "nota" });
    setTillReceiptFolder(kept);
}

// Each step adds a stronger source and leaves the weaker ones in place: first the file alone, then
// the environment over the file, then the command line over both. A wrong order of precedence
// would thus show the value of a weaker source.
TEST(ReceiptFolderSetting, FileThenEnvironmentThenCommandLine)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("settings.ini");
    BackOfficeSettings saved;
    saved.receiptFolder = "/srv/nota-file";
    saved.save(file);
    qputenv("ZENTIL_SETTINGS", file.toUtf8());
    EXPECT_EQ(BackOfficeSettings::load({ "app" }).receiptFolder, "/srv/nota-file");
    qputenv("ZENTIL_RECEIPT_FOLDER", "/srv/nota-env");
    EXPECT_EQ(BackOfficeSettings::load({ "app" }).receiptFolder, "/srv/nota-env");
    EXPECT_EQ(
        BackOfficeSettings::load({ "app", "--receipt-folder", "/srv/nota-cli" }).receiptFolder,
        "/srv/nota-cli");
    // Both variables belong to the process, so they are removed before the test ends; otherwise
    // later loads in the same run would pick them up.
    qunsetenv("ZENTIL_RECEIPT_FOLDER");
    qunsetenv("ZENTIL_SETTINGS");
    QSettings ini(file, QSettings::IniFormat);
    // The file still holds its own value after the loads with stronger sources: an override from
    // the environment or the command line applies to that start and is not written back.
    EXPECT_EQ(ini.value("printing/receipt_folder").toString(), "/srv/nota-file");
}

} // namespace
