// The printer connections as the Windows till has them: the print spooler in
// RAW mode and the receipt folder. Under wine, the spooler's printers are the
// queues of a private cupsd (scripts/test-windows-printing), whose fake
// printer writes each job into ZENTIL_CUPS_OUT.
#include "printing/connection/file_printer_connection.h"
#include "printing/connection/printer_routing.h"
#include "printing/connection/windows_spooler_connection.h"
#include "printing/connection/windows_spooler_job.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <winspool.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Sends bytes through the Windows print spooler and through the file printer, then reads back the
// files that come out and compares them byte for byte. The spooler tests share a fixture that
// stops when the output folder is not named in the environment. Printing through the queue ends
// later than the send call, so the result is polled for. The readiness test is a plain function
// call on status values and needs no printer.
const char *const kQueue = "POS-58";

// Each byte value once, then ESC @ and GS V 0, then 2048 letters: 2309 bytes in all. Among them
// are zero, line ends and 0x1A, which a text mode or a C string would change or cut off.
std::string everyByte()
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<char>(i));
    // The zero byte is added as a string of its own, since a literal would end there.
    return bytes + "\x1b@\x1dV" + std::string(1, '\0') + std::string(2048, 'x');
}

std::string readAll(const fs::path &path)
{
    // Binary mode, because Windows would otherwise turn CR LF into LF while reading. A file that
    // cannot be opened reads as empty.
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// Where the fake printer puts its jobs, as wine sees the Linux folder.
fs::path cupsOut()
{
    const char *out = std::getenv("ZENTIL_CUPS_OUT");
    // Wine shows the root of the Linux file system as drive Z:. An unset variable gives an empty
    // path, which SetUp tests for.
    return out ? fs::path("Z:" + std::string(out)) : fs::path();
}

std::vector<fs::path> jobFiles()
{
    std::vector<fs::path> files;
    // With an error code, a folder that cannot be opened gives an empty list instead of an
    // exception, so polling can simply go on.
    std::error_code error;
    for (const auto &entry : fs::directory_iterator(cupsOut(), error)) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 asks whether the name starts with "POS-58.". Names containing
        // .part are left out and so do not end the wait.
        if (name.rfind(std::string(kQueue) + ".", 0) == 0
            && name.find(".part") == std::string::npos)
            files.push_back(entry.path());
    }
    return files;
}

// The spooler lets go of a job when CUPS has it; CUPS then prints it.
std::vector<fs::path> waitForJobFiles(std::size_t count)
{
    // Gives up after ten seconds and returns what is there, which may be fewer than `count`; the
    // caller has to check the number.
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (jobFiles().size() < count && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(20ms);
    return jobFiles();
}

class WindowsSpoolerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running.
        ASSERT_FALSE(cupsOut().empty())
            << "ZENTIL_CUPS_OUT is not set: run these through scripts/test-windows-printing";
    }
    WindowsSpoolerConnection spooler { { 3000ms } };
};

TEST_F(WindowsSpoolerTest, ListsThePrintersByTheirNames)
{
    const PrinterListing listing = spooler.listPrinters();
    ASSERT_TRUE(listing.printers) << listing.error;
    std::vector<std::string> names;
    for (const PrinterInfo &p : *listing.printers)
        names.push_back(p.name);
    // The whole list is compared, so one more printer would fail the test too.
    EXPECT_EQ(names, std::vector<std::string> { kQueue });
}

TEST_F(WindowsSpoolerTest, AnUnknownNameIsNoSuchPrinter)
{
    const PrintOutcome connected = spooler.connect("POS-80");
    EXPECT_EQ(connected.failure, PrintFailure::NoSuchPrinter) << connected.detail;
    // 1801 is the Windows error for an invalid printer name; the detail has to carry the system's
    // code.
    EXPECT_NE(connected.detail.find("(code 1801)"), std::string::npos) << connected.detail;
    // No name at all is told apart from a name that is not known.
    EXPECT_EQ(spooler.connect("").failure, PrintFailure::NoPrinterChosen);
    EXPECT_EQ(spooler.send("x").failure, PrintFailure::SendFailed); // not connected
}

TEST_F(WindowsSpoolerTest, PrintsRawBytesExactly)
{
    ASSERT_TRUE(spooler.connect(kQueue).ok());
    const PrintOutcome sent = spooler.send(everyByte());
    // The outcome is looked at only after disconnecting, so a failed send does not leave the
    // connection open.
    spooler.disconnect();
    ASSERT_TRUE(sent.ok()) << sent.detail;
    const std::vector<fs::path> files = waitForJobFiles(1);
    // Exactly one file is expected, so a job left in the folder by an earlier run would fail this.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(readAll(files.front()), everyByte());
}

TEST(SpoolerReadiness, WhatThePrinterStatusMeans)
{
    struct Case {
        unsigned long status;
        unsigned long attributes;
        PrintFailure failure;
    };
    // Offline can come from the status or from the attributes, and either is enough. Printing does
    // not count as a hindrance, while paused, out of paper and error mean that the printer is
    // there but not ready.
    const Case cases[] = {
        { 0, 0, PrintFailure::None },
        { PRINTER_STATUS_PRINTING, 0, PrintFailure::None },
        { PRINTER_STATUS_OFFLINE, 0, PrintFailure::PrinterOffline },
        { PRINTER_STATUS_NOT_AVAILABLE, 0, PrintFailure::PrinterOffline },
        { 0, PRINTER_ATTRIBUTE_WORK_OFFLINE, PrintFailure::PrinterOffline },
        { PRINTER_STATUS_PAUSED, 0, PrintFailure::PrinterNotReady },
        { PRINTER_STATUS_PAPER_OUT, 0, PrintFailure::PrinterNotReady },
        { PRINTER_STATUS_ERROR, 0, PrintFailure::PrinterNotReady },
    };
    for (const Case &c : cases)
        EXPECT_EQ(spoolerReadiness(c.status, c.attributes, kQueue).failure, c.failure)
            << std::hex << c.status << " " << c.attributes;
}

TEST(FilePrinterOnWindows, WritesIntoAFolderWithANonAsciiName)
{
    const fs::path base = fs::temp_directory_path() / "zentil-file-printer";
    // Leftovers of an earlier run would spoil the count of files below.
    fs::remove_all(base);
    // The name is put together as UTF-8 bytes and looked up below as a path made from a u8
    // literal. If the bytes were read in the system's code page, the folder would get another name
    // and not be found.
    const std::string folder = (base / "nota").string() + "-kasir-\xc3\xa9"; // "é" in UTF-8
    FilePrinterConnection file(folder);
    WindowsSpoolerConnection spooler({ 3000ms });
    // Both connections are offered, so the printer's name has to lead to the file printer.
    const std::vector<PrinterConnection *> connections { &spooler, &file };
    const PrintOutcome printed = printThrough(connections, kFilePrinterName, everyByte());
    ASSERT_TRUE(printed.ok()) << printed.detail;
    std::vector<fs::path> files;
    for (const auto &entry : fs::directory_iterator(base / fs::path(u8"nota-kasir-\u00e9")))
        files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(readAll(files.front()), everyByte());
    EXPECT_EQ(printThrough(connections, "", "x").failure, PrintFailure::NoPrinterChosen);
    fs::remove_all(base);
}

} // namespace
