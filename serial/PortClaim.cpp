#include "serial/PortClaim.h"

#include "serial/EComPort.h"
#include "serial/PortHolders.h"
#include "serial/PosixTty.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <vector>

namespace serial {

namespace {

// The device a path names, links resolved (a socat link, /dev/serial/by-id),
// so that every name of one device gets the same lock. Empty when the path
// names no character device: the open reports what is wrong with it.
std::string RealDevice(const std::string& path) {
    char real[PATH_MAX];
    struct stat st {};
    if (!::realpath(path.c_str(), real) || ::stat(real, &st) != 0 || !S_ISCHR(st.st_mode))
        return {};
    return real;
}

std::string Describe(pid_t pid, const std::string& program) {
    const std::string id = "PID " + std::to_string(pid);
    return program.empty() ? id : program + " (" + id + ")";
}

// "Порт занят другой программой" and who holds the port: the processes that
// have it open, or else the holder of the lock and its file.
[[noreturn]] void RaiseBusy(const std::vector<PortHolder>& holders, const LockFile* lock,
                            const HolderSearch& where) {
    std::string who;
    for (const PortHolder& h : holders)
        who += (who.empty() ? "" : ", ") + Describe(h.pid, h.program);
    if (who.empty() && lock && lock->Held()) {
        if (lock->Holder() > 0)
            who = Describe(lock->Holder(), ProgramName(where.procRoot, lock->Holder())) + ", ";
        who += "файл блокировки " + lock->Path();
    }
    if (who.empty())
        throw tty::Busy();
    throw EComPort(PortError::Busy, std::string(texts::kPortBusy) + ": " + who);
}

dev_t DeviceNumber(int fd, const std::string& real) {
    struct stat st {};
    if (fd >= 0 ? ::fstat(fd, &st) != 0 : ::stat(real.c_str(), &st) != 0)
        return 0;
    return st.st_rdev;
}

} // namespace

PortClaim::PortClaim(const std::string& device, const HolderSearch& where) {
    const std::string real = RealDevice(device);
    if (!real.empty()) {
        lock_ = std::make_unique<LockFile>(where.lockDir, real);
        if (lock_->Held()) {
            const std::unique_ptr<LockFile> theirs = std::move(lock_);
            RaiseBusy(FindPortHolders(where.procRoot, DeviceNumber(-1, real)), theirs.get(), where);
        }
    }
    try {
        fd_ = tty::OpenTty(device);
        exclusiveOurs_ = !tty::LockExclusive(fd_);
        const std::vector<PortHolder> others =
            FindPortHolders(where.procRoot, DeviceNumber(fd_, real));
        if (!others.empty())
            RaiseBusy(others, nullptr, where);
        // Nobody else holds the device: a flag its last holder left is ours.
        exclusiveOurs_ = true;
    } catch (const tty::Busy&) {
        // The device refused us (another's TIOCEXCL or flock): say who that
        // is, where we can see it.
        const dev_t number = DeviceNumber(fd_, real);
        Release();
        RaiseBusy(FindPortHolders(where.procRoot, number), nullptr, where);
    } catch (...) {
        Release();
        throw;
    }
}

PortClaim::~PortClaim() {
    Release();
}

void PortClaim::Release() noexcept {
    if (fd_ >= 0) {
        if (exclusiveOurs_)
            tty::ReleaseExclusive(fd_);
        tty::CloseTty(fd_);
        fd_ = -1;
    }
    lock_.reset();
}

} // namespace serial
