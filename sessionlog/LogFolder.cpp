#include "sessionlog/LogFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/stat.h>

namespace sessionlog {

namespace {

constexpr std::size_t kMaxPortPart = 64;

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Absolute(const char* value) {
    return value && value[0] == '/' ? std::string(value) : std::string();
}

bool SafeInName(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

} // namespace

std::string DefaultFolder() {
    std::string base = Absolute(std::getenv("XDG_STATE_HOME"));
    if (base.empty()) {
        const std::string home = Absolute(std::getenv("HOME"));
        if (home.empty()) {
            return {};
        }
        base = home + "/.local/state";
    }
    return base + "/vornik/sessions";
}

bool MakeFolder(const std::string& folder, std::string& error) {
    if (folder.empty()) {
        error = "no folder for session logs: neither XDG_STATE_HOME nor HOME is set";
        return false;
    }
    // Each level from the top; an existing one is left as it is.
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string level = folder.substr(0, end);
        if (::mkdir(level.c_str(), 0700) != 0 && !(errno == EEXIST && IsFolder(level))) {
            const int err = errno == EEXIST ? ENOTDIR : errno;
            error = "cannot create folder " + level + ": " + std::strerror(err);
            return false;
        }
        if (end == std::string::npos) {
            return true;
        }
    }
}

std::string FileStem(std::chrono::system_clock::time_point start, std::string_view port) {
    const std::time_t t = std::chrono::system_clock::to_time_t(start);
    std::tm local{};
    localtime_r(&t, &local);
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%d_%H-%M-%S_", &local);

    if (port.starts_with("/dev/")) {
        port.remove_prefix(5);
    }
    while (port.starts_with('/')) {
        port.remove_prefix(1);
    }
    std::string name;
    for (const char c : port) {
        name += SafeInName(c) ? c : '_';
    }
    if (name.size() > kMaxPortPart) {
        name.erase(0, name.size() - kMaxPortPart);
    }
    return when + (name.empty() ? std::string("port") : name);
}

} // namespace sessionlog
