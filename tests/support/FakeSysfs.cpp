/*
 * Builds a Linux-style sysfs and /dev tree under a temporary folder, so port discovery runs
 * against files instead of hardware. The Usb presets fill a descriptor that AddUsb turns into a
 * device directory with attribute files, an interface directory and either a usb-serial port or a
 * tty entry straight below the interface; AddUart and AddVirtual build the other kinds of tty.
 * Each tty ends as a /sys/class/tty link into its device and, for hardware ones, a file under
 * /dev. AddStableName and PointNode change /dev afterwards, and Remove takes a tty away again.
 * Every path starts from Root(), the canonical temporary path, so relative links are computed
 * against the real folder.
 */
#include "tests/support/FakeSysfs.h"

#include <QtTest>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Each attribute file holds the value and a newline; an empty value gives a file holding only the
// newline.
void Write(const fs::path& file, const std::string& value) {
    std::ofstream(file) << value << "\n";
}

// A relative link, as sysfs and udev make them; devices that share a parent
// or a driver make the same links twice.
void Link(const fs::path& link, const fs::path& target) {
    // Both ends' folders are made first, so the link never dangles. The target is relative to the
    // link's folder: for .../usb1/1-2/subsystem pointing at <root>/sys/bus/usb it is
    // ../../../../../bus/usb.
    fs::create_directories(link.parent_path());
    fs::create_directories(target);
    // A link already there is kept, since create_directory_symlink throws on an existing name.
    if (!fs::is_symlink(link))
        fs::create_directory_symlink(fs::relative(target, link.parent_path()), link);
}

// A device directory bound to a driver of a bus.
fs::path Device(const fs::path& sys, const fs::path& dir, const std::string& bus,
                const std::string& driver) {
    fs::create_directories(dir);
    Link(dir / "subsystem", sys / "bus" / bus);
    // An empty driver leaves the device unbound, with no driver link.
    if (!driver.empty())
        Link(dir / "driver", sys / "bus" / bus / "drivers" / driver);
    return dir;
}

// The tty's own class directory below its device, and its /sys/class/tty link.
void ClassEntry(const fs::path& sys, const fs::path& device, const std::string& tty) {
    // The tty entry sits at device/tty/<name> with a device link back up, and
    // /sys/class/tty/<name> points at that entry, so class/tty/<name>/device resolves to the
    // device directory.
    const fs::path entry = device / "tty" / tty;
    fs::create_directories(entry);
    Link(entry / "device", device);
    Link(sys / "class" / "tty" / tty, entry);
}

} // namespace

// Only the strings differ from the Usb defaults; driver, serialDriver and the ids stay as the
// struct sets them.
FakeSysfs::Usb FakeSysfs::Ftdi(const std::string& tty, const std::string& socket) {
    Usb usb;
    usb.tty = tty;
    usb.socket = socket;
    usb.manufacturer = "FTDI";
    usb.product = "FT232R USB UART";
    usb.serial = "A50285BI";
    return usb;
}

// One driver name serves both the interface and the usb-serial port here.
FakeSysfs::Usb FakeSysfs::Cp2102(const std::string& tty, const std::string& socket,
                                 const std::string& serial) {
    Usb usb;
    usb.tty = tty;
    usb.socket = socket;
    usb.driver = usb.serialDriver = "cp210x";
    usb.manufacturer = "Silicon Labs";
    usb.product = "CP2102 USB to UART Bridge Controller";
    usb.serial = serial;
    usb.vendorId = "10c4";
    usb.productId = "ea60";
    return usb;
}

// manufacturer and serial stay empty, so AddUsb writes no files for them.
FakeSysfs::Usb FakeSysfs::Ch340(const std::string& tty, const std::string& socket) {
    Usb usb;
    usb.tty = tty;
    usb.socket = socket;
    usb.driver = "ch341";
    usb.serialDriver = "ch341-uart";
    usb.product = "USB2.0-Serial";
    usb.vendorId = "1a86";
    usb.productId = "7523";
    return usb;
}

// AddUsb reads serialDriver only for names not starting with ttyACM, so for this preset only
// driver matters.
FakeSysfs::Usb FakeSysfs::AcmModem(const std::string& tty, const std::string& socket) {
    Usb usb;
    usb.tty = tty;
    usb.socket = socket;
    usb.driver = "cdc_acm";
    usb.manufacturer = "U.S.Robotics";
    usb.product = "USB Modem";
    usb.serial = "0000001";
    usb.vendorId = "0baf";
    usb.productId = "0303";
    return usb;
}

FakeSysfs::FakeSysfs() {
    // qFatal ends the test process when the temporary folder is missing.
    if (!dir_.isValid())
        qFatal("no temporary folder for the sysfs fixture");
    // Both listing folders exist from the start, so a fixture with no devices added still has an
    // empty class/tty and dev.
    fs::create_directories(Root() + "/sys/class/tty");
    fs::create_directories(Root() + "/dev");
}

std::string FakeSysfs::Root() const {
    // fs::canonical resolves symlinks in the temporary path and throws if it is missing.
    return fs::canonical(dir_.path().toStdString()).string();
}

serial::PortFolders FakeSysfs::Folders() const {
    return {Root() + "/sys/class/tty", Root() + "/dev"};
}

QString FakeSysfs::TtyRoot() const {
    return QString::fromStdString(Folders().sysfsTty);
}

QString FakeSysfs::DevRoot() const {
    return QString::fromStdString(Folders().dev);
}

void FakeSysfs::AddUsb(const Usb& usb) {
    const fs::path sys = Root() + "/sys";
    // Every adapter hangs below the same host controller; socket names its device directory, e.g.
    // usb1/1-2.
    const fs::path hostController = sys / "devices/pci0000:00/0000:00:14.0/usb1";
    const fs::path device = Device(sys, hostController / usb.socket, "usb", "usb");
    Write(device / "idVendor", usb.vendorId);
    Write(device / "idProduct", usb.productId);
    // Pointers into usb avoid copying the strings; an empty one leaves its attribute file out.
    const std::pair<const char*, const std::string*> strings[] = {
        {"manufacturer", &usb.manufacturer}, {"product", &usb.product}, {"serial", &usb.serial}};
    for (const auto& [name, value] : strings) {
        if (!value->empty())
            Write(device / name, *value);
    }
    for (const std::string& name : usb.unreadable) {
        // A directory in its place: opening succeeds, reading fails.
        fs::remove(device / name);
        // fs::remove returns false without error for a name never written, and create_directory
        // would throw if the file stayed.
        fs::create_directory(device / name);
    }
    // stoi drops leading zeros: interface "00" on socket 1-2 gives the directory 1-2:1.0, while
    // bInterfaceNumber keeps "00". A non-numeric interface makes stoi throw.
    const std::string config = usb.socket + ":1." + std::to_string(std::stoi(usb.interface));
    const fs::path interface = Device(sys, device / config, "usb", usb.driver);
    Write(interface / "bInterfaceNumber", usb.interface);
    // rfind at position 0 tests for the prefix: ttyACM names get their tty entry straight below
    // the interface, others a usb-serial port directory named after the tty, e.g. 1-2:1.0/ttyUSB0,
    // with port_number 0.
    if (usb.tty.rfind("ttyACM", 0) == 0) {
        ClassEntry(sys, interface, usb.tty);
    } else {
        const fs::path port = Device(sys, interface / usb.tty, "usb-serial", usb.serialDriver);
        Write(port / "port_number", "0");
        ClassEntry(sys, port, usb.tty);
    }
    // An empty file stands for the device node; PointNode replaces it with a link when a test must
    // open it.
    Write(Root() + "/dev/" + usb.tty, "");
}

void FakeSysfs::AddUart(const std::string& tty, const std::string& driver, int type, bool pci) {
    const fs::path sys = Root() + "/sys";
    fs::path device;
    if (pci) {
        // The slot is fixed, so a second PCI UART lands in the same card directories.
        const std::string slot = "0000:05:00.0";
        const fs::path card =
            Device(sys, sys / "devices/pci0000:00/0000:00:1c.0" / slot, "pci", driver);
        Write(card / "vendor", "0x1415");
        Write(card / "device", "0xc158");
        // The port sits two levels below the card, ctrl then port, both on serial-base:
        // 0000:05:00.0:0 and then 0000:05:00.0:0.0 inside it.
        const fs::path ctrl = Device(sys, card / (slot + ":0"), "serial-base", "ctrl");
        device = Device(sys, ctrl / (slot + ":0.0"), "serial-base", "port");
    } else {
        device = Device(sys, sys / "devices/pnp0/00:05", "pnp", driver);
    }
    ClassEntry(sys, device, tty);
    // Written through the class link, type lands in the tty's own entry below the device.
    Write(sys / "class/tty" / tty / "type", std::to_string(type));
    Write(Root() + "/dev/" + tty, "");
}

void FakeSysfs::AddVirtual(const std::string& tty) {
    const fs::path sys = Root() + "/sys";
    // No device link and no /dev node: the entry lies under devices/virtual and its subsystem is
    // class/tty itself.
    const fs::path entry = sys / "devices/virtual/tty" / tty;
    fs::create_directories(entry);
    Link(entry / "subsystem", sys / "class/tty");
    Link(sys / "class/tty" / tty, entry);
}

void FakeSysfs::AddStableName(const std::string& kind, const std::string& name,
                              const std::string& tty) {
    const fs::path folder = Root() + "/dev/serial/" + kind;
    fs::create_directories(folder);
    // The target ../../<tty> is relative to /dev/serial/<kind>, so it resolves to /dev/<tty>;
    // create_symlink throws when the name already exists.
    fs::create_symlink(fs::path("../..") / tty, folder / name);
}

void FakeSysfs::Remove(const std::string& tty) {
    const fs::path entry = Root() + "/sys/class/tty/" + tty;
    std::error_code ec;
    // The error-code form lets a tty with no device link, as AddVirtual makes, lose only its
    // entry, node and stable names.
    fs::path device = fs::canonical(entry / "device", ec);
    if (!ec) {
        // A USB adapter goes whole; anything else just its own device.
        for (fs::path up = device; up.has_relative_path(); up = up.parent_path()) {
            if (fs::exists(up / "idVendor")) {
                device = up;
                break;
            }
        }
        fs::remove_all(device);
    }
    // Removing the class entry removes the link itself, not what it points at.
    fs::remove(entry);
    fs::remove(Root() + "/dev/" + tty);
    // Links are collected first and removed afterwards, so no folder changes while it is being
    // iterated.
    std::vector<fs::path> links;
    for (const char* kind : {"by-id", "by-path"}) {
        const fs::path folder = Root() + "/dev/serial/" + kind;
        // A missing by-id or by-path folder sets ec and simply yields no links.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            // Only the target's last part is compared, so ../../ttyUSB0 matches ttyUSB0.
            if (fs::read_symlink(it->path()).filename() == tty)
                links.push_back(it->path());
        }
    }
    for (const fs::path& link : links)
        fs::remove(link);
}

void FakeSysfs::PointNode(const std::string& tty, const QString& target) {
    const fs::path node = Root() + "/dev/" + tty;
    // The node goes first because create_symlink fails on an existing name; the target is used as
    // given.
    fs::remove(node);
    fs::create_symlink(target.toStdString(), node);
}
