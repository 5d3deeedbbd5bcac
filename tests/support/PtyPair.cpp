/*
 * Wraps openpty so a test holds only the non-blocking master end while the program opens the slave
 * by name. Reads drain the master without blocking and writes retry until every byte is taken,
 * with the Qt event loop running in between.
 */
#include "tests/support/PtyPair.h"

#include "tests/support/TtyRateProbe.h"

#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

PtyPair::PtyPair() {
    int slave = -1;
    char name[256] = {};
    if (openpty(&master_, &slave, name, nullptr, nullptr) != 0) {
        qFatal("openpty failed: %s", strerror(errno));
    }
    // Raw on both sides from the start, so nothing is echoed or translated
    // before the program sets the line up.
    termios raw{};
    tcgetattr(slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    close(slave);
    // Non-blocking, so ReadNow stops at EAGAIN instead of waiting for data.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    slavePath_ = QString::fromLocal8Bit(name);
}

std::unique_ptr<PtyPair> PtyPair::OnNumberOf(const QString& slavePath, int timeoutMs) {
    std::unique_ptr<PtyPair> pair;
    (void)QTest::qWaitFor(
        [&] {
            // Each try opens a fresh pair; one on the wrong number is released by the next
            // assignment, which closes its master.
            pair = std::make_unique<PtyPair>();
            return pair->SlavePath() == slavePath;
        },
        timeoutMs);
    // Checked again because qWaitFor may time out with the last pair on another number.
    return pair && pair->SlavePath() == slavePath ? std::move(pair) : nullptr;
}

PtyPair::~PtyPair() {
    CloseMaster();
}

void PtyPair::CloseMaster() {
    if (master_ >= 0) {
        close(master_);
        master_ = -1;
    }
}

QByteArray PtyPair::ReadNow() {
    QByteArray out;
    char buf[4096];
    for (;;) {
        const ssize_t n = read(master_, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        return out; // EAGAIN, or EIO while the slave is closed
    }
}

QByteArray PtyPair::ReadAtLeast(int bytes, int timeoutMs) {
    QByteArray out;
    (void)QTest::qWaitFor(
        [&] {
            out += ReadNow();
            return out.size() >= bytes;
        },
        timeoutMs);
    return out;
}

QByteArray PtyPair::ReadUntilQuiet(int quietMs) {
    QByteArray out;
    for (;;) {
        // The wait comes first, so even bytes already there are returned only after one quiet
        // period.
        QTest::qWait(quietMs);
        const QByteArray more = ReadNow();
        if (more.isEmpty()) {
            return out;
        }
        out += more;
    }
}

void PtyPair::Write(const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(master_, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            qFatal("write to pty master failed: %s", strerror(errno));
        } else {
            // EAGAIN means the master's buffer is full; waiting a millisecond lets the program
            // read from the slave.
            QTest::qWait(1);
        }
    }
}

int PtyPair::SlaveBaudRate() const {
    return TtyBaudRate(master_);
}
