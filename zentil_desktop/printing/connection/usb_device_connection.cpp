/*
 * Finds USB printers by scanning the device folder for lp nodes and writes bytes straight to the
 * chosen one. nodes() does the scan and gives each node a display name, which listPrinters reports
 * and connect looks up again in a new scan. connect leaves the open descriptor in fd_ and the
 * node's path in path_, send writes through them, and disconnect resets both. An fd_ below zero
 * means not connected.
 */
#include "printing/connection/usb_device_connection.h"

#include "printing/connection/device_writer.h"
#include "printing/connection/ieee1284_id.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Needs at least one digit after the prefix: "lp0" and "lp12" pass, "lp" and "lp0x" do not.
bool isPrinterNode(const std::string &file)
{
    return file.size() > 2 && file.compare(0, 2, "lp") == 0
        && std::all_of(file.begin() + 2, file.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string readSmallFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    char buffer[1024];
    // A file that is missing or cannot be read leaves gcount at 0, so the result is an empty
    // string and nameOf can fall back to the node's name.
    in.read(buffer, sizeof buffer);
    return std::string(buffer, static_cast<std::size_t>(in.gcount()));
}

// Sorted so lp2 comes before lp10, and names stay stable between scans.
bool byNodeNumber(const std::string &a, const std::string &b)
{
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

} // namespace

UsbDeviceConnection::UsbDeviceConnection(UsbDeviceSettings settings)
    : settings_(std::move(settings))
{
}

UsbDeviceConnection::~UsbDeviceConnection()
{
    disconnect();
}

std::string UsbDeviceConnection::nameOf(const std::string &node) const
{
    const fs::path idFile = fs::path(settings_.sysfsFolder) / node / "device" / "ieee1284_id";
    const std::string name = ieee1284PrinterName(readSmallFile(idFile));
    return name.empty() ? "USB printer " + node : name;
}

std::vector<UsbDeviceConnection::Node> UsbDeviceConnection::nodes() const
{
    std::vector<std::string> files;
    std::error_code error;
    // With the error_code overload, a folder that cannot be opened gives an empty loop instead of
    // an exception.
    for (const auto &entry : fs::directory_iterator(settings_.deviceFolder, error)) {
        const std::string file = entry.path().filename().string();
        if (isPrinterNode(file))
            files.push_back(file);
    }
    std::sort(files.begin(), files.end(), byNodeNumber);
    std::vector<Node> found;
    for (const std::string &file : files) {
        std::string name = nameOf(file);
        // Two printers of one model without serials: the node tells them apart.
        const auto taken = [&name](const Node &n) { return n.name == name; };
        // The first node keeps the plain name and a later one gets the suffix, as in "X" and "X
        // (lp1)". This relies on the sort above.
        if (std::any_of(found.begin(), found.end(), taken))
            name += " (" + file + ")";
        found.push_back({ name, (fs::path(settings_.deviceFolder) / file).string() });
    }
    return found;
}

// No folder means no USB printer driver loaded: nothing attached, not a failure.
PrinterListing UsbDeviceConnection::listPrinters()
{
    std::vector<PrinterInfo> printers;
    for (const Node &node : nodes())
        printers.push_back({ node.name, node.path });
    return PrinterListing::found(std::move(printers));
}

PrintOutcome UsbDeviceConnection::connect(const std::string &name)
{
    // Closes the previous node first, so a failed connect never leaves the old printer open for
    // send.
    disconnect();
    if (name.empty())
        return PrintOutcome::failed(PrintFailure::NoPrinterChosen, "no printer name given");
    // Scans again because a node may have come or gone since listing, and the suffix of a name
    // depends on which others are present.
    const std::vector<Node> found = nodes();
    const auto node = std::find_if(
        found.begin(), found.end(), [&name](const Node &n) { return n.name == name; });
    if (node == found.end())
        return PrintOutcome::failed(PrintFailure::NoSuchPrinter,
            "no USB printer \"" + name + "\" in " + settings_.deviceFolder);
    OpenedDevice opened = openDeviceForWriting(node->path);
    fd_ = opened.fd;
    path_ = node->path;
    return opened.outcome;
}

PrintOutcome UsbDeviceConnection::send(std::string_view bytes)
{
    if (fd_ < 0)
        return PrintOutcome::failed(PrintFailure::SendFailed, "not connected to a USB printer");
    // The deadline starts here, so each send gets the full writeLimit.
    return writeWithin(fd_, bytes, Deadline(settings_.writeLimit), path_);
}

void UsbDeviceConnection::disconnect()
{
    if (fd_ >= 0)
        close(fd_);
    // Back to -1 so that a second call, such as the destructor's after an explicit disconnect,
    // does not close a descriptor number that may be in use elsewhere by then.
    fd_ = -1;
    path_.clear();
}
