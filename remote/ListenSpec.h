// Where the drive is served to other programs, as --listen names it. Pure
// functions; any thread.
#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>

namespace remote {

struct ListenSpec {
    enum class Kind { Unix, Tcp };
    Kind kind = Kind::Unix;
    // Unix: the socket file, absolute; empty: the default one beside the
    // port, which DefaultSocketPath gives once the port is known.
    QString path;
    // Tcp: every address is served on the same port.
    QList<QHostAddress> addresses;
    quint16 port = 0;

    bool operator==(const ListenSpec&) const = default;
};

// The value of --listen: "" (the default socket), a path (made absolute
// against the current folder), "tcp:PORT" (127.0.0.1 and ::1 only) or
// "tcp:ADDRESS:PORT" (an IPv6 address in brackets; names are not looked up).
// Returns false with a one-line error and leaves spec as it was for an
// empty "tcp:" part, a port outside 1..65535 or an address that is none.
bool ParseListenSpec(const QString& value, ListenSpec& spec, QString& error);

// The arguments with a bare "--listen" (last, or followed by another option)
// written "--listen=", so that a parser that wants a value for every use
// reads it as the default socket. Everything else stays as it is.
QStringList ExpandBareListen(const QStringList& args);

// RUNTIME/vornik/NAME.sock; NAME is the device's path below /dev with '/'
// as '_' ("/dev/ttyUSB0" gives ttyUSB0, "/dev/pts/3" pts_3), else its last
// part. False with a one-line error when runtimeDir (XDG_RUNTIME_DIR) or the
// port is empty.
bool DefaultSocketPath(const QString& runtimeDir, const QString& portPath, QString& path,
                       QString& error);

// True when every address of a Tcp spec is a loopback one; true for Unix.
bool LoopbackOnly(const ListenSpec& spec);

// How messages name what is served: "PATH", "127.0.0.1:5000 [::1]:5000".
QString Describe(const ListenSpec& spec);

} // namespace remote
