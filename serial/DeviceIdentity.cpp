#include "serial/DeviceIdentity.h"

#include <linux/major.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace serial {

namespace {

bool IsPtySlave(const struct stat& st) {
    const unsigned major = ::major(st.st_rdev);
    // The kernel hands out pseudo-terminal slaves over eight majors.
    return S_ISCHR(st.st_mode) && major >= UNIX98_PTY_SLAVE_MAJOR &&
           major < UNIX98_PTY_SLAVE_MAJOR + UNIX98_PTY_MAJOR_COUNT;
}

DeviceIdentity PtyLinkIdentity(const std::string& path) {
    struct stat link {};
    struct stat target {};
    DeviceIdentity identity;
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode) ||
        ::stat(path.c_str(), &target) != 0 || !IsPtySlave(target))
        return identity;
    identity.kind = DeviceIdentity::Kind::PtyLink;
    identity.link = path;
    identity.linkDevice = link.st_dev;
    identity.linkInode = link.st_ino;
    identity.linkChanged = link.st_ctim;
    return identity;
}

bool SameFile(const DeviceIdentity& a, const DeviceIdentity& b) {
    return a.linkDevice == b.linkDevice && a.linkInode == b.linkInode &&
           a.linkChanged.tv_sec == b.linkChanged.tv_sec &&
           a.linkChanged.tv_nsec == b.linkChanged.tv_nsec;
}

bool SameAdapter(const DeviceIdentity& lost, const DeviceIdentity& found) {
    if (lost.usbId != found.usbId || lost.interface != found.interface ||
        lost.portNumber != found.portNumber || lost.serialNumber != found.serialNumber)
        return false;
    // Without a serial number, two adapters of one model differ only by
    // where they are plugged in.
    return !lost.serialNumber.empty() || lost.socket == found.socket;
}

} // namespace

DeviceIdentity TakeDeviceIdentity(const std::string& path, const PortFolders& folders) {
    if (path.empty() || path.front() != '/')
        return {};
    const PortInfo info = ReadPortInfos({path}, folders).front();
    if (!info.usb)
        return PtyLinkIdentity(path);
    DeviceIdentity identity;
    identity.kind = DeviceIdentity::Kind::UsbAdapter;
    identity.usbId = info.usbId;
    identity.serialNumber = info.serialNumber;
    identity.socket = info.usbSocket;
    identity.interface = info.usbInterface;
    identity.portNumber = info.usbPortNumber;
    return identity;
}

bool CanWaitFor(const DeviceIdentity& lost) {
    return lost.kind != DeviceIdentity::Kind::None;
}

bool SameDevice(const DeviceIdentity& lost, const DeviceIdentity& found) {
    if (!CanWaitFor(lost) || lost.kind != found.kind)
        return false;
    if (lost.kind == DeviceIdentity::Kind::UsbAdapter)
        return SameAdapter(lost, found);
    return lost.link == found.link && !SameFile(lost, found);
}

} // namespace serial
