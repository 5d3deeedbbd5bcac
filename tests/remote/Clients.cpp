/*
 * Opens client sockets to a Unix path or a TCP address, connects them while still blocking, then
 * makes them non-blocking and moves bytes with plain system calls, as a script would. The Wait
 * methods poll through QTest::qWaitFor, which runs the event loop between checks so that a server
 * in the same thread can accept, read and write meanwhile. Received bytes pile up in received_
 * across calls. FakeSink records or turns away each offered line according to its public fields.
 */
#include "tests/remote/Clients.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Connects fd to addr; the connected fd (non-blocking) or -1 with err set.
int Connect(int fd, const sockaddr* addr, socklen_t len, int& err) {
    // A failed socket() arrives here as -1, and errno still holds what socket() set, so it is
    // passed on unchanged.
    if (fd < 0) {
        err = errno;
        return -1;
    }
    // On failure errno is saved before close() can change it, and the descriptor is closed so it
    // does not stay open.
    if (::connect(fd, addr, len) != 0) {
        err = errno;
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    // err is zeroed only on success, so ConnectError() is 0 exactly when Connected() is true.
    err = 0;
    return fd;
}

} // namespace

RawClient RawClient::Unix(const QString& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    // The copy stops one byte short of sun_path's end, so the zero that addr{} put there always
    // ends the path.
    std::strncpy(addr.sun_path, native.constData(), sizeof addr.sun_path - 1);
    int err = 0;
    const int fd = Connect(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0),
                           reinterpret_cast<const sockaddr*>(&addr), sizeof addr, err);
    return RawClient(fd, err);
}

RawClient RawClient::Tcp(const QHostAddress& address, quint16 port) {
    int err = 0;
    int fd = -1;
    // An IPv6 address goes through sockaddr_in6 with its 16 bytes copied as they are; any other
    // address is taken as IPv4 and put into network order with htonl.
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        sockaddr_in6 addr{};
        addr.sin6_family = AF_INET6;
        addr.sin6_port = htons(port);
        const Q_IPV6ADDR a = address.toIPv6Address();
        std::memcpy(&addr.sin6_addr, &a, sizeof a);
        fd = Connect(::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0),
                     reinterpret_cast<const sockaddr*>(&addr), sizeof addr, err);
    } else {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = htonl(address.toIPv4Address());
        fd = Connect(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0),
                     reinterpret_cast<const sockaddr*>(&addr), sizeof addr, err);
    }
    return RawClient(fd, err);
}

// The descriptor is handed over and -1 is left behind, so the moved-from object's destructor
// closes nothing; this is what lets the factories return by value.
RawClient::RawClient(RawClient&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), connectError_(other.connectError_),
      received_(std::move(other.received_)) {}

RawClient::~RawClient() {
    Close();
}

// Setting fd_ to -1 makes a second Close, or the destructor after it, do nothing.
void RawClient::Close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

qsizetype RawClient::WriteSome(const QByteArray& bytes) {
    // MSG_NOSIGNAL stops a peer that has gone from raising SIGPIPE; every failure, EAGAIN on a
    // full socket included, is reported as 0 bytes written.
    const ssize_t n = ::send(fd_, bytes.constData(), bytes.size(), MSG_NOSIGNAL);
    return n > 0 ? n : 0;
}

bool RawClient::Send(const QByteArray& bytes, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    qsizetype done = 0;
    while (done < bytes.size() && !deadline.hasExpired()) {
        // Each pass offers the unwritten tail. When nothing is taken, 5 ms of event loop let the
        // server drain the socket. Example: of 10 bytes the first send takes 6, the next pass
        // offers the last 4.
        const qsizetype n = WriteSome(bytes.mid(done));
        done += n;
        if (n == 0)
            QTest::qWait(5);
    }
    return done == bytes.size();
}

bool RawClient::WaitTaken(int timeoutMs) const {
    return QTest::qWaitFor(
        [this] {
            int queued = -1;
            // SIOCOUTQ gives the bytes still queued in this socket for sending. A failed ioctl
            // counts as not yet taken, so the wait runs to its timeout.
            return ::ioctl(fd_, SIOCOUTQ, &queued) == 0 && queued == 0;
        },
        timeoutMs);
}

bool RawClient::ReadNow() {
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n > 0) {
            received_.append(buf, n);
            continue;
        }
        // n == 0 is end of stream. n < 0 with EAGAIN or EINTR means the connection is still open.
        // Any other error also counts as closed.
        return n < 0 && (errno == EAGAIN || errno == EINTR);
    }
}

bool RawClient::WaitReceived(qsizetype n, int timeoutMs) {
    return QTest::qWaitFor(
        [&] {
            // Whatever arrived is appended before the check, so n counts every byte since
            // connecting, not only those read by this call.
            ReadNow();
            return received_.size() >= n;
        },
        timeoutMs);
}

bool RawClient::WaitClosedByServer(int timeoutMs) {
    return QTest::qWaitFor([&] { return !ReadNow(); }, timeoutMs);
}

remote::LineSink::Result FakeSink::Submit(const QByteArray& line) {
    // Wait answers come first and are used up one per offer, so waitOffers = 1 answers Wait once
    // and then lets the same line through. Only accepted lines are recorded.
    if (waitOffers > 0) {
        --waitOffers;
        return {Verdict::Wait, QStringLiteral("the queue is full")};
    }
    if (!refuseReason.isEmpty())
        return {Verdict::Refused, refuseReason};
    lines << line;
    return {Verdict::Accepted, {}};
}
