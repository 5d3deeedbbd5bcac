/*
 * Gives the port tests a pseudo-terminal whose master the test drives. The constructor opens the
 * pair, sets the master non-blocking and keeps only the slave's path. Write and Read loop on the
 * master around poll until all bytes pass or time runs out. TtyExclusive asks whether a tty
 * refuses further opens.
 */
#include "PtyFixture.h"

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

PtyFixture::PtyFixture() {
    int slave = -1;
    char name[256] = {};
    if (openpty(&master_, &slave, name, nullptr, nullptr) != 0) {
        // Marks the failure so ok() is false; the test checks ok() itself.
        master_ = -1;
        return;
    }
    // The slave keeps the kernel's cooked defaults (termios calls on the
    // master reach the slave's settings); the master's own side is raw.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    close(slave);
    slavePath_ = name;
}

PtyFixture::~PtyFixture() {
    CloseMaster();
}

void PtyFixture::CloseMaster() {
    if (master_ >= 0)
        close(master_);
    master_ = -1;
}

bool PtyFixture::Write(const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t w = write(master_, data.data() + done, data.size() - done);
        if (w > 0) {
            done += static_cast<std::size_t>(w);
            continue;
        }
        // Reached when the non-blocking write took nothing; waits up to 3 s for room, else reports
        // failure.
        pollfd p{master_, POLLOUT, 0};
        if (poll(&p, 1, 3000) <= 0)
            return false;
    }
    return true;
}

std::string PtyFixture::Read(std::size_t n, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string out;
    char buf[4096];
    while (out.size() < n) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd p{master_, POLLIN, 0};
        // A timeout or interrupted poll loops back, so the deadline check ends the loop.
        if (poll(&p, 1, static_cast<int>(left)) <= 0)
            continue;
        // Asks for no more than still missing, so the result never exceeds n.
        const ssize_t r = read(master_, buf, std::min(sizeof buf, n - out.size()));
        if (r > 0)
            out.append(buf, static_cast<std::size_t>(r));
        else if (r == 0 || (errno != EAGAIN && errno != EINTR))
            break;
    }
    return out;
}

bool TtyExclusive(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // EBUSY is how an exclusive tty refuses the open.
    if (fd < 0)
        return errno == EBUSY;
    int flag = 0;
    const bool set = ioctl(fd, TIOCGEXCL, &flag) == 0 && flag != 0;
    close(fd);
    return set;
}
