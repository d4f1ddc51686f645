#pragma once

#include "printing/connection/printer_connection.h"

#include <chrono>
#include <string>

struct UsbDeviceSettings {
    // Where the kernel's usblp driver puts the nodes (lp0, lp1, ...).
    std::string deviceFolder = "/dev/usb";
    // Where it publishes each node's IEEE 1284 id: <folder>/lpN/device/ieee1284_id.
    std::string sysfsFolder = "/sys/class/usbmisc";
    // How long the printer may take to take all the bytes.
    std::chrono::milliseconds writeLimit { 5000 };
};

// USB printers straight through their device nodes, without a print service.
// The user needs write access to the node (usually: membership of group "lp").
class UsbDeviceConnection final : public PrinterConnection {
public:
    explicit UsbDeviceConnection(UsbDeviceSettings settings = {});
    ~UsbDeviceConnection() override;
    UsbDeviceConnection(const UsbDeviceConnection &) = delete;
    UsbDeviceConnection &operator=(const UsbDeviceConnection &) = delete;

    PrinterListing listPrinters() override;
    PrintOutcome connect(const std::string &name) override;
    PrintOutcome send(std::string_view bytes) override;
    void disconnect() override;

private:
    struct Node {
        std::string name;
        std::string path;
    };
    std::vector<Node> nodes() const;
    std::string nameOf(const std::string &node) const;

    UsbDeviceSettings settings_;
    int fd_ = -1;
    std::string path_;
};
