// A sysfs and /dev fixture in a temporary folder, laid out as the kernel and
// udev lay them out: each /sys/class/tty entry is a link into the device
// tree, devices link their driver and subsystem, /dev holds a node per tty
// and /dev/serial its stable names. The port list reads it as it would the
// machine's.
#pragma once

#include "serial/PortInfo.h"

#include <QString>
#include <QTemporaryDir>

#include <string>
#include <vector>

class FakeSysfs {
public:
    // A USB adapter: ttyUSB (a usb-serial port below the interface) or, for a
    // name starting with "ttyACM", a cdc_acm interface. Empty strings leave
    // the attribute out, as a device without that string descriptor does.
    struct Usb {
        std::string tty = "ttyUSB0";
        std::string driver = "ftdi_sio";       // the interface's driver
        std::string serialDriver = "ftdi_sio"; // the usb-serial port's driver
        std::string manufacturer;
        std::string product;
        std::string serial;
        std::string vendorId = "0403";
        std::string productId = "6001";
        std::string socket = "1-2"; // bus 1, port 2
        std::string interface = "00";
        std::vector<std::string> unreadable; // device attributes that fail to read
    };

    // Adapters as they describe themselves: an FTDI FT232R, a Silicon Labs
    // CP2102 (many share the serial number "0001"), a CH340 (no maker, no
    // serial number) and a cdc_acm modem.
    static Usb Ftdi(const std::string& tty = "ttyUSB0", const std::string& socket = "1-2");
    static Usb Cp2102(const std::string& tty, const std::string& socket,
                      const std::string& serial = "0001");
    static Usb Ch340(const std::string& tty, const std::string& socket);
    static Usb AcmModem(const std::string& tty, const std::string& socket);

    // Fails the test when the folder cannot be made.
    FakeSysfs();

    serial::PortFolders Folders() const;
    QString TtyRoot() const;
    QString DevRoot() const;

    void AddUsb(const Usb& usb);
    // A UART on a PCI card (behind serial-base ports, as Linux 6.5 and later
    // show it) or, when pci is false, a PNP port the older way.
    void AddUart(const std::string& tty, const std::string& driver, int type, bool pci);
    // A tty without hardware behind it (a virtual console).
    void AddVirtual(const std::string& tty);
    // /dev/serial/<kind>/<name> pointing at /dev/<tty>, as udev makes it.
    void AddStableName(const std::string& kind, const std::string& name, const std::string& tty);
    // The adapter pulled: its class entry, device tree, node and stable names.
    void Remove(const std::string& tty);
    // Makes /dev/<tty> a link to target (a pty slave), so that it opens.
    void PointNode(const std::string& tty, const QString& target);

private:
    std::string Root() const;

    QTemporaryDir dir_;
};
