// What a port that opened is, so that after the device went away only that
// same device is connected again. A name is no identity: another adapter
// plugged in comes back as the same ttyUSB0 or the same by-id link, and a
// dangling link to a pseudo-terminal resolves again once another program's
// pseudo-terminal takes its number.
//
// Plain functions over the file system; any thread. Nothing here opens a
// device.
#pragma once

#include "serial/PortInfo.h"

#include <sys/types.h>

#include <ctime>
#include <string>

namespace serial {

struct DeviceIdentity {
    enum class Kind {
        None,       // nothing to know it again by: never waited for
        UsbAdapter, // a USB serial adapter, by what sysfs says about it
        PtyLink,    // a symbolic link to a pseudo-terminal, by the link file
    };
    Kind kind = Kind::None;

    // UsbAdapter: "0403:6001", the serial number (may be empty), the USB
    // interface's sysfs path (the socket it is plugged into), its interface
    // and usb-serial port numbers.
    std::string usbId;
    std::string serialNumber;
    std::string socket;
    std::string interface;
    std::string portNumber;

    // PtyLink: the link and its own file as lstat saw it.
    std::string link;
    dev_t linkDevice = 0;
    ino_t linkInode = 0;
    timespec linkChanged{};
};

// The identity of the device that path opens: path is the name the port was
// opened by (a /dev node, a by-id or by-path link, any link to a node under
// folders.dev), resolved to its /sys/class/tty entry; or a link to a
// pseudo-terminal. Kind::None for anything else and whatever cannot be read.
// Never throws.
DeviceIdentity TakeDeviceIdentity(const std::string& path, const PortFolders& folders);

// Whether a device of this identity may be waited for once it is lost.
bool CanWaitFor(const DeviceIdentity& lost);

// Whether found, taken later at the same or another name, is the device that
// was lost: a USB adapter of the same model with the same serial number,
// channel and interface, or without a serial number in the same socket; for a
// link to a pseudo-terminal, a new link file at the same path (the program
// serving it made it again), never the old link resolving anew.
bool SameDevice(const DeviceIdentity& lost, const DeviceIdentity& found);

} // namespace serial
