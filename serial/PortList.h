// Serial device names of this machine, from sysfs.
#pragma once

#include <string>
#include <vector>

namespace serial {

// Replaces list with the tty names under sysfsRoot that have a device behind
// them (a "device" link), leaving out ttyS entries whose "type" reads 0 (no
// UART), sorted case-insensitively. Each name opens as /dev/NAME.
// Raises EComPort "Ошибка обращения к системному реестру" when sysfsRoot
// cannot be read; list is then left unchanged.
void ListSerialPorts(std::vector<std::string>& list,
                     const std::string& sysfsRoot = "/sys/class/tty");

// The device a Port name opens: an absolute path as it is, a bare name as
// /dev/NAME, a relative path ("./drive", "sub/drive") from the working
// folder, made absolute. An empty name stays empty (it names no device).
std::string DevicePath(const std::string& name);

} // namespace serial
