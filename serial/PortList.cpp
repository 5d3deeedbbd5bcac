// Lists the serial devices of this machine from sysfs: a tty entry with a
// "device" link has hardware behind it; virtual consoles and ptys do not.
#include "serial/PortList.h"

#include "serial/EComPort.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace serial {

namespace fs = std::filesystem;

namespace {

// ttyS entries exist for every legacy UART slot; type 0 means no UART there.
bool IsEmptyUartSlot(const fs::path& entry, const std::string& name) {
    if (name.rfind("ttyS", 0) != 0)
        return false;
    std::ifstream in(entry / "type");
    int type = -1;
    return (in >> type) && type == 0;
}

bool HasDevice(const fs::path& entry) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(entry / "device", ec));
}

bool LessNoCase(const std::string& a, const std::string& b) {
    auto lower = [](unsigned char c) { return std::tolower(c); };
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [&](unsigned char x, unsigned char y) { return lower(x) < lower(y); });
}

} // namespace

void ListSerialPorts(std::vector<std::string>& list, const std::string& sysfsRoot) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(sysfsRoot, ec);
    if (ec)
        throw EComPort(PortError::Registry, texts::kRegistry);
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path entry = it->path();
        const std::string name = entry.filename().string();
        if (HasDevice(entry) && !IsEmptyUartSlot(entry, name))
            names.push_back(name);
    }
    if (ec)
        throw EComPort(PortError::Registry, texts::kRegistry);
    // Ties (names equal but for case) fall back to byte order so the list is
    // the same on every run.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        if (LessNoCase(a, b) || LessNoCase(b, a))
            return LessNoCase(a, b);
        return a < b;
    });
    list = std::move(names);
}

std::string DevicePath(const std::string& name) {
    if (name.empty() || name.front() == '/')
        return name;
    return "/dev/" + name;
}

} // namespace serial
