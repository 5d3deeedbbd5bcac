#include "serial/DirWatch.h"

#include "serial/PosixTty.h"

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <set>
#include <system_error>

#include <sys/inotify.h>
#include <unistd.h>

namespace serial {

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB |
                                IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// The folder itself when it exists, else its nearest existing parent.
std::string NearestExisting(const std::string& folder) {
    fs::path at = fs::path(folder).lexically_normal();
    std::error_code ec;
    while (at.has_relative_path() && !fs::is_directory(at, ec))
        at = at.parent_path();
    return at.string();
}

} // namespace

DirWatch::DirWatch(std::vector<std::string> folders) : folders_(std::move(folders)) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0)
        Arm();
}

DirWatch::~DirWatch() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool DirWatch::Arm() {
    std::set<std::string> wanted;
    for (const std::string& folder : folders_)
        wanted.insert(NearestExisting(folder));
    for (auto it = watches_.begin(); it != watches_.end();) {
        if (wanted.count(it->first)) {
            ++it;
            continue;
        }
        inotify_rm_watch(fd_, it->second); // fails harmlessly for a folder that went
        it = watches_.erase(it);
    }
    bool added = false;
    for (const std::string& path : wanted) {
        if (watches_.count(path))
            continue;
        const int wd = inotify_add_watch(fd_, path.c_str(), kMask);
        if (wd >= 0) {
            watches_[path] = wd;
            added = true;
        }
    }
    return added;
}

bool DirWatch::ReadEvents() {
    if (fd_ < 0)
        return false;
    bool changed = false;
    bool folderGone = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = tty::RetryEintr([&] { return ::read(fd_, buffer, sizeof buffer); });
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF))
                folderGone = true;
            if (event->len > 0 || (event->mask & IN_Q_OVERFLOW))
                changed = true;
        }
    }
    if (folderGone) {
        // The kernel has dropped those watches: forget them before arming.
        for (auto it = watches_.begin(); it != watches_.end();) {
            std::error_code ec;
            it = fs::is_directory(it->first, ec) ? std::next(it) : watches_.erase(it);
        }
    }
    // A folder that was created may already hold entries we saw no event for.
    return Arm() || changed || folderGone;
}

std::vector<std::string> DirWatch::Watched() const {
    std::vector<std::string> paths;
    for (const auto& [path, wd] : watches_)
        paths.push_back(path);
    return paths;
}

} // namespace serial
