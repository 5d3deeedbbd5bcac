/*
 * Chooses the folder for session logs from XDG_STATE_HOME, HOME and the password database, creates
 * it level by level, and builds file names from a start time and a port path. DefaultPlace gathers
 * the process inputs and passes them to PlaceFor, which does all the choosing, so tests can call
 * it directly with their own values. MakeFolder then creates the chosen folder and accepts it only
 * when Private finds it owned by the user and not writable by group or others. Running as root is
 * checked twice: PlaceFor steers away from a base root does not own, and MakeFolder refuses to
 * create any level under a parent root does not own.
 */
#include "sessionlog/LogFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <pwd.h>
#include <sys/stat.h>

namespace sessionlog {

namespace {

// FileStem keeps at most this many bytes of the port part. A longer name loses bytes from its
// front.
constexpr std::size_t kMaxPortPart = 64;
constexpr const char* kSessions = "/vornik/sessions";
constexpr const char* kStateInHome = "/.local/state";

// Only values starting with '/' count. Null, empty and relative values give an empty string, which
// the callers treat as unset.
std::string Absolute(const char* value) {
    return value && value[0] == '/' ? std::string(value) : std::string();
}

bool SafeInName(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

// "/a/b" gives "/a". Both "/a" and a path without any slash give "/".
std::string ParentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

// The owner of path, or of its nearest existing parent when it is missing:
// whoever owns the folder new levels would be made in.
uid_t OwnerOfNearest(std::string path) {
    struct stat st {};
    // Climbs until stat succeeds or "/" is reached. For "/home/u/.local/state/vornik/sessions",
    // with only "/home/u" present, it returns the owner of "/home/u".
    while (::stat(path.c_str(), &st) != 0 && path != "/") {
        path = ParentOf(path);
    }
    return st.st_uid;
}

std::string Octal(mode_t mode) {
    char text[8];
    // Only the permission and special bits are shown, as four octal digits. A mode of 040775 shows
    // as "0775".
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// The folder made or found is where the logs will be: it must be the user's
// alone to write, or another user could read, swap or remove them.
bool Private(const std::string& folder, uid_t user, std::string& error) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        error = "cannot use folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    if (st.st_uid != user) {
        error = "folder " + folder + " belongs to another user (uid " + std::to_string(st.st_uid) +
                "); session logs are kept only in a folder of their own";
        return false;
    }
    // The owner's own write bit is allowed. Any group or other write bit fails, whatever the read
    // bits are.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        error = "folder " + folder + " can be written by others (mode " + Octal(st.st_mode) +
                "); make it private with: chmod 700 " + folder;
        return false;
    }
    return true;
}

} // namespace

LogPlace PlaceFor(const char* xdgStateHome, const char* home, uid_t user,
                  const std::string& ownHome) {
    // An absolute XDG_STATE_HOME wins. Otherwise HOME plus "/.local/state" is used. If neither is
    // absolute, there is no place at all.
    std::string base = Absolute(xdgStateHome);
    if (base.empty()) {
        const std::string fromHome = Absolute(home);
        base = fromHome.empty() ? std::string() : fromHome + kStateInHome;
    }
    if (base.empty()) {
        return {};
    }
    const std::string folder = base + kSessions;
    // Root makes nothing inside another user's home (sudo -E keeps HOME):
    // root-owned folders there would lock the user out of them.
    if (user != 0 || OwnerOfNearest(folder) == 0) {
        return {folder, ""};
    }
    const std::string why = "running as root with the folder " + base + " of another user";
    const std::string own = Absolute(ownHome.c_str());
    // Root's fallback is its password-database home plus the same state and sessions suffix. It is
    // accepted only under the same ownership test.
    const std::string rootFolder = own.empty() ? own : own + kStateInHome + kSessions;
    if (!rootFolder.empty() && OwnerOfNearest(rootFolder) == 0) {
        return {rootFolder, why + ": session logs go to root's own folder " + rootFolder};
    }
    return {"", why + ", and no home of root's own: no session log is kept"};
}

LogPlace DefaultPlace() {
    passwd entry{};
    passwd* self = nullptr;
    char buffer[4096];
    const uid_t user = ::geteuid();
    ::getpwuid_r(user, &entry, buffer, sizeof buffer, &self);
    return PlaceFor(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"), user,
                    self && self->pw_dir ? self->pw_dir : "");
}

std::string DefaultFolder() {
    return DefaultPlace().folder;
}

bool MakeFolder(const std::string& folder, std::string& error, uid_t user) {
    if (folder.empty()) {
        error = "no folder for session logs: neither XDG_STATE_HOME nor HOME is set";
        return false;
    }
    // Each level from the top; an existing one is left as it is.
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string level = folder.substr(0, end);
        struct stat st {};
        if (::stat(level.c_str(), &st) != 0) {
            if (user == 0 && OwnerOfNearest(ParentOf(level)) != 0) {
                error = "cannot create folder " + level + ": as root, nothing is created in " +
                        ParentOf(level) + ", which root does not own";
                return false;
            }
            // EEXIST counts as success, since the level may have appeared between stat and mkdir.
            // The stat after it refreshes st for the folder test below.
            if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) {
                error = "cannot create folder " + level + ": " + std::strerror(errno);
                return false;
            }
            ::stat(level.c_str(), &st);
        }
        // A level that exists but is not a folder stops the walk with ENOTDIR's text.
        if (!S_ISDIR(st.st_mode)) {
            error = "cannot create folder " + level + ": " + std::strerror(ENOTDIR);
            return false;
        }
        if (end == std::string::npos) {
            // Only the full folder is checked for privacy. Existing parents are used as they are.
            return Private(folder, user, error);
        }
    }
}

std::string FileStem(std::chrono::system_clock::time_point start, std::string_view port) {
    const std::time_t t = std::chrono::system_clock::to_time_t(start);
    std::tm local{};
    localtime_r(&t, &local);
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%d_%H-%M-%S_", &local);

    // "/dev/pts/3" loses "/dev/" here and becomes "pts_3" below. "/tmp/link" only loses its
    // leading slash in the next loop.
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
    // Bytes are dropped from the front, so a 70-byte name keeps its last 64.
    if (name.size() > kMaxPortPart) {
        name.erase(0, name.size() - kMaxPortPart);
    }
    // A port that is empty, or nothing but "/dev/" and slashes, gives "port".
    return when + (name.empty() ? std::string("port") : name);
}

} // namespace sessionlog
