// What the kernel knows about each serial port: read from sysfs, with the
// stable names udev gives it under /dev/serial. Shown beside the port's name
// so that a technician can tell two adapters apart, and used to find an
// adapter again after it was pulled and plugged back in under another name
// (whether it is the device that was lost is DeviceIdentity.h's to say).
//
// Plain functions over the file system; any thread. Nothing here opens a
// device.
#pragma once

#include <string>
#include <vector>

namespace serial {

// Where the machine shows its serial devices; tests point both at fixtures.
struct PortFolders {
    std::string sysfsTty = "/sys/class/tty";
    std::string dev = "/dev";
};

struct PortInfo {
    std::string name;   // as listed: "ttyUSB0", or a path the operator gave
    std::string device; // the path that opens it: "/dev/ttyUSB0", or the path
    std::string target; // a path that is a link: the device it points at
    std::string tty;    // the kernel's tty behind name ("ttyUSB0"); empty if none
    std::string driver; // "ftdi_sio", "cp210x", "ch341", "cdc_acm", "serial"...

    // USB adapters: what the USB device says about itself, cleaned as
    // CleanDescription (PortText.h) does.
    bool usb = false;
    std::string manufacturer;
    std::string product;
    std::string serialNumber;
    std::string usbId;        // "0403:6001"
    std::string usbInterface; // "00", of a device with several
    std::string usbPortNumber;
    std::string usbSocket; // the interface's sysfs path: where it is plugged in

    // Other ports: the UART the kernel found ("16550A"); empty when unknown.
    std::string uart;

    // Links under /dev/serial/by-id and by-path that point at the device.
    std::vector<std::string> stableNames;
};

// One PortInfo per name, in order. A name is a listed tty name or a path
// (a link is followed). What cannot be read stays empty; never throws.
std::vector<PortInfo> ReadPortInfos(const std::vector<std::string>& names,
                                    const PortFolders& folders);

// What the drop-down shows after the name, such as
// "FT232R USB UART (A50285BI)" or "16550A (serial)"; empty if nothing is known.
std::string PortSummary(const PortInfo& info);

// "name — summary", or the bare name when nothing is known. Names and paths
// in this and PortDetails are shown as ShownName (PortText.h) shows them: one
// line, whatever they hold.
std::string PortLabel(const PortInfo& info);

// Everything known about the port, one fact a line, for a tool tip.
std::string PortDetails(const PortInfo& info);

// What tells this entry from any other, whatever name the kernel gives it
// next time: a path given by the operator is itself; a USB adapter is its
// USB id, serial number and interface, or without a serial number the socket
// it is plugged into; any other port is its name.
std::string PortIdentity(const PortInfo& info);

// The name a port is best known again by in a later run: its
// /dev/serial/by-id link where udev made one, else its tty name ("ttyS0");
// empty for a port with no tty of the machine behind it (a pseudo-terminal,
// a socat link), whose name says nothing about the next run.
std::string StableName(const PortInfo& info);

// The entry that StableName named in an earlier run: a by-id name finds the
// port with that link; a tty name finds that tty only when it has no by-id
// link (else it is another device under the old name). -1 when none is.
int FindByStableName(const std::vector<PortInfo>& infos, const std::string& name);

} // namespace serial
