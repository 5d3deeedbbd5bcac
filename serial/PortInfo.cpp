// Reads the sysfs attributes the kernel shows for a tty. The layouts it knows:
//   ttyUSB: device -> the usb-serial port, whose parent is the USB interface
//           (driver, bInterfaceNumber), whose parent is the USB device
//           (manufacturer, product, serial, idVendor, idProduct);
//   ttyACM: device -> the USB interface itself;
//   ttyS:   device -> the platform, PNP or PCI device (driver), or since
//           Linux 6.5 a serial-base port and controller in front of it; the
//           tty's own "type" names the UART.
#include "serial/PortInfo.h"

#include "serial/PortText.h"

#include <linux/serial_core.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <system_error>

namespace serial {

namespace fs = std::filesystem;

namespace {

// A USB interface's tty lies at most this deep below it; a serial-base port
// this deep below its hardware.
constexpr int kMaxClimb = 3;
constexpr int kMaxLinkHops = 8;
constexpr std::size_t kMaxAttributeChars = 256;

// The first line of a sysfs attribute as a window may show it
// (PortText.h); empty when it cannot be read. A device's own strings are at
// most 126 characters; a device that claims more is cut.
std::string Attribute(const fs::path& dir, const char* name) {
    std::ifstream in(dir / name);
    std::string line;
    if (!in || !std::getline(in, line))
        return {};
    return CleanDescription(line, kMaxAttributeChars);
}

// The last part of a link's target ("ftdi_sio" for driver, "usb" for
// subsystem); empty when there is no such link.
std::string LinkName(const fs::path& dir, const char* link) {
    std::error_code ec;
    const fs::path target = fs::read_symlink(dir / link, ec);
    return ec ? std::string() : target.filename().string();
}

bool HasFile(const fs::path& dir, const char* name) {
    std::error_code ec;
    return fs::exists(dir / name, ec);
}

std::string UartName(const std::string& type) {
    static const std::map<int, const char*> names = {
        {PORT_8250, "8250"},
        {PORT_16450, "16450"},
        {PORT_16550, "16550"},
        {PORT_16550A, "16550A"},
        {PORT_CIRRUS, "Cirrus"},
        {PORT_16650, "16650"},
        {PORT_16650V2, "16650V2"},
        {PORT_16750, "16750"},
        {PORT_STARTECH, "Startech"},
        {PORT_16C950, "16C950"},
        {PORT_16654, "16654"},
        {PORT_16850, "16850"},
        {PORT_RSA, "RSA"},
        {PORT_NS16550A, "NS16550A"},
        {PORT_XSCALE, "XScale"},
        {PORT_XR17D15X, "XR17D15X"},
        {PORT_XR17V35X, "XR17V35X"},
        {PORT_8250_CIR, "8250 CIR"},
        {PORT_16550A_FSL64, "16550A"},
        {PORT_AMBA, "AMBA PL011"},
    };
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(type, &used);
    } catch (const std::exception&) {
        return {};
    }
    if (used != type.size() || value == PORT_UNKNOWN)
        return {};
    const auto it = names.find(value);
    return it != names.end() ? it->second : "UART " + type;
}

void ReadUsb(PortInfo& info, const fs::path& device) {
    fs::path interface = device;
    for (int i = 0; i <= kMaxClimb && !HasFile(interface, "bInterfaceNumber"); ++i)
        interface = interface.parent_path();
    const fs::path usbDevice = interface.parent_path();
    if (!HasFile(interface, "bInterfaceNumber") || !HasFile(usbDevice, "idVendor"))
        return;
    info.usb = true;
    info.driver = LinkName(interface, "driver");
    info.usbInterface = Attribute(interface, "bInterfaceNumber");
    info.usbSocket = interface.string();
    if (device != interface)
        info.usbPortNumber = Attribute(device, "port_number");
    info.manufacturer = Attribute(usbDevice, "manufacturer");
    info.product = Attribute(usbDevice, "product");
    info.serialNumber = Attribute(usbDevice, "serial");
    info.usbId = Attribute(usbDevice, "idVendor") + ":" + Attribute(usbDevice, "idProduct");
}

void ReadTty(PortInfo& info, const fs::path& ttyEntry) {
    std::error_code ec;
    fs::path device = fs::canonical(ttyEntry / "device", ec);
    if (ec)
        return;
    ReadUsb(info, device);
    if (info.usb)
        return;
    for (int i = 0; i < kMaxClimb && LinkName(device, "subsystem") == "serial-base"; ++i)
        device = device.parent_path();
    info.driver = LinkName(device, "driver");
    info.uart = UartName(Attribute(ttyEntry, "type"));
}

// Follows a link hop by hop until it names an entry of the device folder
// (which may itself be a link, as in test fixtures) or no link at all.
fs::path FollowToDevice(const fs::path& path, const fs::path& devFolder) {
    fs::path at = path;
    for (int hop = 0; hop < kMaxLinkHops && at.parent_path() != devFolder; ++hop) {
        std::error_code ec;
        const fs::path next = fs::read_symlink(at, ec);
        if (ec)
            break;
        at = (at.parent_path() / next).lexically_normal();
    }
    return at;
}

bool IsLink(const fs::path& path) {
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(path, ec));
}

// tty name -> the /dev/serial links that point at it.
std::map<std::string, std::vector<std::string>> StableNames(const fs::path& devFolder) {
    std::map<std::string, std::vector<std::string>> names;
    for (const char* kind : {"by-id", "by-path"}) {
        std::error_code ec;
        for (fs::directory_iterator it(devFolder / "serial" / kind, ec), end; !ec && it != end;
             it.increment(ec)) {
            const fs::path device = FollowToDevice(it->path(), devFolder);
            if (device.parent_path() == devFolder)
                names[device.filename().string()].push_back(it->path().string());
        }
    }
    for (auto& [tty, links] : names)
        std::sort(links.begin(), links.end());
    return names;
}

fs::path Folder(const std::string& path) {
    fs::path folder = fs::path(path).lexically_normal();
    return folder.has_filename() ? folder : folder.parent_path();
}

} // namespace

std::vector<PortInfo> ReadPortInfos(const std::vector<std::string>& names,
                                    const PortFolders& folders) {
    const fs::path devFolder = Folder(folders.dev);
    const auto stable = StableNames(devFolder);
    std::vector<PortInfo> infos;
    for (const std::string& name : names) {
        PortInfo info;
        info.name = name;
        info.tty = name;
        info.device = (devFolder / name).string();
        if (!name.empty() && name.front() == '/') {
            info.device = name;
            const fs::path path = fs::path(name).lexically_normal();
            const fs::path device = FollowToDevice(path, devFolder);
            if (IsLink(path) && device != path)
                info.target = device.string();
            info.tty = device.parent_path() == devFolder ? device.filename().string() : "";
        }
        if (!info.tty.empty()) {
            ReadTty(info, fs::path(folders.sysfsTty) / info.tty);
            if (const auto it = stable.find(info.tty); it != stable.end())
                info.stableNames = it->second;
        }
        infos.push_back(std::move(info));
    }
    return infos;
}

std::string PortSummary(const PortInfo& info) {
    std::string what;
    if (info.usb) {
        what = !info.product.empty()        ? info.product
               : !info.manufacturer.empty() ? info.manufacturer
                                            : info.driver;
        if (!info.serialNumber.empty())
            what += " (" + info.serialNumber + ")";
    } else if (!info.uart.empty()) {
        what = info.uart + (info.driver.empty() ? "" : " (" + info.driver + ")");
    } else {
        what = info.driver;
    }
    if (info.target.empty())
        return what;
    const std::string pointsAt = info.tty.empty() ? ShownName(info.target) : info.tty;
    return what.empty() ? pointsAt : pointsAt + ", " + what;
}

std::string PortLabel(const PortInfo& info) {
    const std::string summary = PortSummary(info);
    const std::string name = ShownName(info.name);
    return summary.empty() ? name : name + " — " + summary;
}

std::string PortDetails(const PortInfo& info) {
    std::string text;
    auto line = [&text](const char* label, const std::string& value) {
        if (!value.empty())
            text += (text.empty() ? "" : "\n") + std::string(label) + value;
    };
    line("设备：", ShownName(info.device));
    line("指向：", ShownName(info.target));
    line("制造商：", info.manufacturer);
    line("产品：", info.product);
    line("序列号：", info.serialNumber);
    if (info.usb) {
        line("USB ID：", info.usbId);
        line("USB 接口：", info.usbInterface);
    }
    line("UART：", info.uart);
    line("驱动程序：", info.driver);
    for (const std::string& name : info.stableNames)
        line("固定名称：", ShownName(name));
    return text;
}

std::string PortIdentity(const PortInfo& info) {
    if (!info.name.empty() && info.name.front() == '/')
        return "path:" + info.name;
    if (info.usb && !info.serialNumber.empty())
        return "usb:" + info.usbId + "/" + info.serialNumber + "/" + info.usbInterface + "/" +
               info.usbPortNumber;
    if (info.usb)
        return "usb-socket:" + info.usbSocket + "/" + info.usbPortNumber;
    return "tty:" + info.name;
}

namespace {

// The port's /dev/serial/by-id link; empty when udev made none.
std::string ByIdName(const PortInfo& info) {
    for (const std::string& link : info.stableNames) {
        if (fs::path(link).parent_path().filename() == "by-id")
            return link;
    }
    return {};
}

} // namespace

std::string StableName(const PortInfo& info) {
    const std::string byId = ByIdName(info);
    return byId.empty() ? info.tty : byId;
}

int FindByStableName(const std::vector<PortInfo>& infos, const std::string& name) {
    if (name.empty())
        return -1;
    for (std::size_t i = 0; i < infos.size(); ++i) {
        const std::string byId = ByIdName(infos[i]);
        if (byId.empty() ? infos[i].tty == name : byId == name)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace serial
