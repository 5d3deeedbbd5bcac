#include "serial/PortHolders.h"

#include "serial/LockFs.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace serial {

namespace {

// Unix98 pseudo-terminal slaves and the multiplexer that hands out masters.
constexpr unsigned kPtySlaveMajor = 136;
const dev_t kPtmx = makedev(5, 2);

struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};
using Dir = std::unique_ptr<DIR, DirCloser>;

// The pts number of a pseudo-terminal slave; -1 for any other device.
long PtyIndex(dev_t device) {
    return major(device) == kPtySlaveMajor ? static_cast<long>(minor(device)) : -1;
}

bool ParsePid(const char* name, pid_t& pid) {
    const char* end = name + std::char_traits<char>::length(name);
    const auto [rest, err] = std::from_chars(name, end, pid);
    return err == std::errc() && rest == end && pid > 0;
}

// The tty-index line of a ptmx descriptor's fdinfo; -1 when absent.
long MasterIndex(const std::string& fdinfo) {
    std::ifstream in(fdinfo);
    std::string key;
    long index = -1;
    while (in >> key) {
        if (key == "tty-index:") {
            in >> index;
            return in ? index : -1;
        }
    }
    return -1;
}

struct Holds {
    bool device = false; // a descriptor on the device itself
    bool master = false; // a descriptor on its pseudo-terminal's master
};

Holds Inspect(const std::string& procDir, dev_t device, long ptyIndex) {
    Holds holds;
    Dir fds(opendir((procDir + "/fd").c_str()));
    if (!fds)
        return holds;
    const int at = dirfd(fds.get());
    while (const dirent* e = readdir(fds.get())) {
        // Sockets, pipes and anonymous inodes link to no path: skip them
        // without a stat.
        char target[2];
        if (readlinkat(at, e->d_name, target, sizeof target) < 1 || target[0] != '/')
            continue;
        struct stat st {};
        if (fstatat(at, e->d_name, &st, 0) != 0 || !S_ISCHR(st.st_mode))
            continue;
        if (st.st_rdev == device)
            holds.device = true;
        else if (ptyIndex >= 0 && st.st_rdev == kPtmx &&
                 MasterIndex(procDir + "/fdinfo/" + e->d_name) == ptyIndex)
            holds.master = true;
    }
    return holds;
}

// One look on its own thread. The waiter and the thread share it; whoever
// is last lets go of it.
struct Scan {
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    bool abandoned = false; // the waiter gave up on it
    bool failed = false;
    std::vector<PortHolder> holders;
};

// Looks whose waiter gave up and that have not ended yet.
std::atomic<int> overdue{0};

void RunScan(const std::shared_ptr<Scan>& scan, const std::string& procRoot, dev_t device) {
    std::vector<PortHolder> holders;
    bool failed = false;
    try {
        holders = FindPortHolders(procRoot, device);
    } catch (...) {
        failed = true; // out of memory: a look that did not finish
    }
    std::lock_guard g(scan->lock);
    scan->done = true;
    scan->failed = failed;
    scan->holders = std::move(holders);
    if (scan->abandoned)
        --overdue;
    scan->ended.notify_all();
}

} // namespace

std::string ProgramName(const std::string& procRoot, pid_t pid) {
    int fd = -1;
    if (lockfs::OpenForReading(procRoot + "/" + std::to_string(pid) + "/comm", fd) != 0)
        return {};
    std::string name;
    lockfs::ReadStart(fd, 64, name);
    lockfs::Close(fd);
    return name.substr(0, name.find('\n'));
}

std::vector<PortHolder> FindPortHolders(const std::string& procRoot, dev_t device) {
    std::vector<PortHolder> holders;
    Dir proc(opendir(procRoot.c_str()));
    if (!proc)
        return holders;
    const pid_t self = getpid();
    const long ptyIndex = PtyIndex(device);
    while (const dirent* e = readdir(proc.get())) {
        pid_t pid = 0;
        if (!ParsePid(e->d_name, pid) || pid == self)
            continue;
        const Holds holds = Inspect(procRoot + "/" + e->d_name, device, ptyIndex);
        if (holds.device && !holds.master)
            holders.push_back({pid, ProgramName(procRoot, pid)});
    }
    std::sort(holders.begin(), holders.end(),
              [](const PortHolder& a, const PortHolder& b) { return a.pid < b.pid; });
    return holders;
}

std::optional<std::vector<PortHolder>>
FindPortHoldersWithin(const std::string& procRoot, dev_t device, std::chrono::milliseconds limit) {
    if (overdue.load() > 0)
        return std::nullopt;
    auto scan = std::make_shared<Scan>();
    try {
        std::thread(RunScan, scan, procRoot, device).detach();
    } catch (const std::system_error&) {
        return std::nullopt; // no thread to be had: no look either
    }
    std::unique_lock g(scan->lock);
    if (!scan->ended.wait_for(g, limit, [&] { return scan->done; })) {
        scan->abandoned = true;
        ++overdue;
        return std::nullopt;
    }
    if (scan->failed)
        return std::nullopt;
    return std::move(scan->holders);
}

} // namespace serial
