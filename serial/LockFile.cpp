#include "serial/LockFile.h"

#include "serial/LockFs.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace serial {

namespace {

// A program that writes its lock in place (create, then write) leaves it
// empty for a moment: content naming no process is judged only after this.
constexpr std::time_t kWritingSeconds = 2;
// How long a copy waits for others to finish judging the same folder's
// locks: a few system calls each, unless one of them is stopped.
constexpr auto kGuardWait = std::chrono::seconds(2);
constexpr auto kGuardPoll = std::chrono::milliseconds(1);

// What is at the lock's name. err: 0, ENOENT (nothing), or why it could not
// be read (entry.type still says what it is where lstat could tell).
struct Found {
    int err = 0;
    lockfs::Entry entry;
    std::string content; // of a regular file
};

Found Examine(const std::string& path) {
    Found found;
    found.err = lockfs::Look(path, found.entry);
    if (found.err != 0 || found.entry.type != S_IFREG)
        return found;
    int fd = -1;
    found.err = lockfs::OpenForReading(path, fd);
    if (found.err == ELOOP)
        found.entry.type = S_IFLNK; // replaced by a link meanwhile
    if (found.err != 0)
        return found;
    // What was opened counts, should the name have been replaced meanwhile.
    found.err = lockfs::Status(fd, found.entry);
    if (found.err == 0 && found.entry.type == S_IFREG)
        found.err = lockfs::ReadStart(fd, 64, found.content);
    lockfs::Close(fd);
    return found;
}

enum class Verdict { Gone, Ours, Live, Writing, Stale, Invalid, Unreadable };

bool Alive(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

Verdict Judge(const Found& found, pid_t& pid) {
    pid = 0;
    if (found.err == ENOENT)
        return Verdict::Gone;
    if (found.entry.type != S_IFREG && found.entry.type != 0)
        return Verdict::Invalid;
    if (found.err != 0)
        return Verdict::Unreadable;
    pid = LockFilePid(found.content);
    if (pid == getpid())
        return Verdict::Ours;
    if (pid > 0)
        return Alive(pid) ? Verdict::Live : Verdict::Stale;
    const std::time_t age = std::time(nullptr) - found.entry.mtime;
    return age >= -1 && age < kWritingSeconds ? Verdict::Writing : Verdict::Invalid;
}

// An flock on the lock folder while a lock in it is judged and removed: no
// other copy of ours removes or judges meanwhile, so the lock removed is the
// one judged. Folders without flock (some network file systems) go
// unguarded, as every program that does not take it does.
class FolderGuard {
public:
    explicit FolderGuard(const std::string& dir) {
        if (lockfs::OpenFolder(dir, fd_) != 0)
            return;
        const auto until = std::chrono::steady_clock::now() + kGuardWait;
        int err = lockfs::TryLockExclusive(fd_);
        while (err == EWOULDBLOCK && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(kGuardPoll);
            err = lockfs::TryLockExclusive(fd_);
        }
        busy_ = err == EWOULDBLOCK;
    }
    ~FolderGuard() {
        if (fd_ >= 0)
            lockfs::Close(fd_); // lets go of the flock
    }
    FolderGuard(const FolderGuard&) = delete;
    FolderGuard& operator=(const FolderGuard&) = delete;

    // Another copy kept the folder past kGuardWait: remove nothing.
    bool Busy() const { return busy_; }

private:
    int fd_ = -1;
    bool busy_ = false;
};

std::string HdbContent(pid_t pid) {
    char text[16];
    std::snprintf(text, sizeof text, "%10ld\n", static_cast<long>(pid));
    return text;
}

bool Removed(const std::string& path, const Found& found) {
    const int err = lockfs::Remove(path, found.entry.type);
    return err == 0 || err == ENOENT;
}

} // namespace

std::string LockFileName(const std::string& device) {
    std::string name = device;
    if (name.rfind("/dev/", 0) == 0)
        name.erase(0, 5);
    else if (const auto slash = name.find_last_of('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    for (char& c : name) {
        if (c == '/')
            c = '_';
    }
    return "LCK.." + name;
}

pid_t LockFilePid(std::string_view content) {
    if (content.size() == sizeof(std::int32_t) &&
        content.find_first_not_of(" 0123456789\n") != std::string_view::npos) {
        std::int32_t pid = 0;
        std::memcpy(&pid, content.data(), sizeof pid);
        return pid > 0 ? pid : 0;
    }
    const auto begin = content.find_first_not_of(' ');
    if (begin == std::string_view::npos)
        return 0;
    long pid = 0;
    std::size_t i = begin;
    for (; i < content.size() && content[i] >= '0' && content[i] <= '9'; ++i) {
        pid = pid * 10 + (content[i] - '0');
        if (pid > 0x7fffffff)
            return 0;
    }
    const std::string_view rest = content.substr(i);
    if (i == begin || rest.find_first_not_of(" \n") != std::string_view::npos)
        return 0;
    return static_cast<pid_t>(pid);
}

LockFile::LockFile(const std::string& dir, const std::string& device)
    : dir_(dir), path_(dir + "/" + LockFileName(device)) {
    // A lock removed by us may be replaced by another's meanwhile: look
    // again, a few times.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int failed = Create();
        if (failed == 0) {
            taken_ = true;
            return;
        }
        if (!JudgeExisting(failed == EEXIST) || failed != EEXIST)
            return;
    }
}

LockFile::~LockFile() {
    if (!taken_)
        return;
    const Found found = Examine(path_);
    if (found.err == 0 && found.entry.type == S_IFREG && LockFilePid(found.content) == getpid())
        lockfs::Remove(path_, S_IFREG);
}

int LockFile::Create() const {
    // Linking a complete file into place is atomic: nobody reads a lock of
    // ours that is still empty, and of two creators only one wins.
    static std::atomic<unsigned> made{0};
    const std::string temp =
        dir_ + "/LTMP." + std::to_string(getpid()) + "." + std::to_string(++made);
    lockfs::Remove(temp, S_IFREG);
    if (const int err = lockfs::CreateWith(temp, HdbContent(getpid()), 0644); err != 0) {
        lockfs::Remove(temp, S_IFREG);
        return err;
    }
    const int err = lockfs::Link(temp, path_);
    lockfs::Remove(temp, S_IFREG);
    return err;
}

bool LockFile::JudgeExisting(bool mayRemove) {
    Found found = Examine(path_);
    pid_t pid = 0;
    Verdict verdict = Judge(found, pid);
    // Only a removal needs the folder's flock, and the lock removed must be
    // the one judged under it.
    std::optional<FolderGuard> guard;
    if (verdict == Verdict::Stale || verdict == Verdict::Invalid) {
        guard.emplace(dir_);
        found = Examine(path_);
        verdict = Judge(found, pid);
    }
    foundType_ = found.err == ENOENT ? 0 : found.entry.type;
    switch (verdict) {
    case Verdict::Gone:
        return true; // gone meanwhile (or none, where we cannot write)
    case Verdict::Ours:
        return false; // another port of ours holds the device: flock decides
    case Verdict::Live:
        holder_ = pid;
        [[fallthrough]];
    case Verdict::Writing:
        held_ = true;
        return false;
    case Verdict::Unreadable:
        held_ = true;
        fault_ = LockFault::Unreadable;
        return false;
    case Verdict::Stale:
    case Verdict::Invalid:
        break;
    }
    if (guard && guard->Busy()) {
        held_ = true; // another copy is judging it right now
        return false;
    }
    if (mayRemove && Removed(path_, found))
        return true;
    if (verdict == Verdict::Stale)
        return false; // names nobody alive: no reason to keep away
    held_ = true;
    fault_ = found.entry.type == S_IFREG ? LockFault::NoPid : LockFault::NotRegular;
    return false;
}

} // namespace serial
