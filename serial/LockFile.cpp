#include "serial/LockFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace serial {

namespace {

// The file's first bytes (a lock is a few); found is false only when there
// is no such file, so that one we may not read counts as held.
std::string ReadLock(const std::string& path, bool& found) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    found = fd >= 0 || errno != ENOENT;
    if (fd < 0)
        return {};
    char buf[64];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    ::close(fd);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

std::string HdbContent(pid_t pid) {
    char text[16];
    std::snprintf(text, sizeof text, "%10ld\n", static_cast<long>(pid));
    return text;
}

bool Alive(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

bool WriteFile(const std::string& path, const std::string& content) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok =
        ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    ::close(fd);
    return ok;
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
    // A stale lock removed by us may be replaced by another's meanwhile:
    // look again, a few times.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int failed = Create();
        if (failed == 0) {
            taken_ = true;
            return;
        }
        if (!CheckExisting() || failed != EEXIST)
            return;
    }
}

LockFile::~LockFile() {
    if (!taken_)
        return;
    bool found = false;
    if (LockFilePid(ReadLock(path_, found)) == getpid())
        ::unlink(path_.c_str());
}

int LockFile::Create() const {
    // Linking a complete file into place is atomic: nobody reads a lock of
    // ours that is still empty, and of two creators only one wins.
    static std::atomic<unsigned> made{0};
    const std::string temp =
        dir_ + "/LTMP." + std::to_string(getpid()) + "." + std::to_string(++made);
    ::unlink(temp.c_str());
    if (!WriteFile(temp, HdbContent(getpid()))) {
        const int err = errno;
        ::unlink(temp.c_str());
        return err != 0 ? err : EIO;
    }
    const int linked = ::link(temp.c_str(), path_.c_str());
    const int err = errno;
    ::unlink(temp.c_str());
    return linked == 0 ? 0 : err;
}

bool LockFile::CheckExisting() {
    bool found = false;
    const std::string content = ReadLock(path_, found);
    if (!found)
        return true; // gone meanwhile (or none, where we cannot write)
    const pid_t pid = LockFilePid(content);
    if (pid == getpid())
        return false; // another port of ours holds the device: flock decides
    if (pid == 0 || Alive(pid)) {
        held_ = true;
        holder_ = pid;
        return false;
    }
    return ::unlink(path_.c_str()) == 0 || errno == ENOENT;
}

} // namespace serial
