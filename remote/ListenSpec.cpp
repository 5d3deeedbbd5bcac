/*
 * Parses --listen values into a ListenSpec, rewrites a bare --listen so a value-taking parser
 * accepts it, derives the default socket path from the port's device path, and names a spec for
 * messages. Parsing fills a fresh ListenSpec and copies it out only on success, so a failure
 * leaves the caller's spec untouched.
 */
#include "remote/ListenSpec.h"

#include <QFileInfo>

#include <algorithm>

namespace remote {

namespace {

const QString kTcp = QStringLiteral("tcp:");

bool ParsePort(const QString& text, quint16& port, QString& error) {
    bool ok = false;
    const uint value = text.toUInt(&ok);
    // toUInt takes a leading '+' and blanks; a port is digits only.
    const bool digits = std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    // Empty text fails through ok, which is how a bare "tcp:" is refused; 0 and anything above
    // 65535 are refused as well.
    if (!ok || !digits || value == 0 || value > 65535) {
        error = QStringLiteral("--listen tcp: needs a port from 1 to 65535, not '%1'.").arg(text);
        return false;
    }
    port = static_cast<quint16>(value);
    return true;
}

bool ParseAddress(QString text, QHostAddress& address, QString& error) {
    const bool bracketed = text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']'));
    if (bracketed)
        text = text.mid(1, text.size() - 2);
    const bool ipv6 = text.contains(QLatin1Char(':'));
    if (!address.setAddress(text) || ipv6 != bracketed) {
        error = QStringLiteral("--listen tcp: needs an IP address (IPv6 in brackets), not '%1'; "
                               "names are not looked up.")
                    .arg(bracketed ? QLatin1Char('[') + text + QLatin1Char(']') : text);
        return false;
    }
    return true;
}

bool ParseTcp(const QString& rest, ListenSpec& parsed, QString& error) {
    parsed.kind = ListenSpec::Kind::Tcp;
    // The last colon splits address from port, so the colons inside an IPv6 address stay with it:
    // "[::1]:5000" gives "[::1]" and "5000".
    const qsizetype colon = rest.lastIndexOf(QLatin1Char(':'));
    // "tcp:[::1]" has colons but no port after the bracket.
    if (colon < 0 || rest.endsWith(QLatin1Char(']'))) {
        parsed.addresses = {QHostAddress(QHostAddress::LocalHost),
                            QHostAddress(QHostAddress::LocalHostIPv6)};
        return ParsePort(rest, parsed.port, error);
    }
    QHostAddress address;
    if (!ParseAddress(rest.left(colon), address, error) ||
        !ParsePort(rest.mid(colon + 1), parsed.port, error)) {
        return false;
    }
    parsed.addresses = {address};
    return true;
}

QString PortName(const QString& portPath) {
    const QString dev = QStringLiteral("/dev/");
    QString name =
        portPath.startsWith(dev) ? portPath.mid(dev.size()) : QFileInfo(portPath).fileName();
    return name.replace(QLatin1Char('/'), QLatin1Char('_'));
}

} // namespace

bool ParseListenSpec(const QString& value, ListenSpec& spec, QString& error) {
    ListenSpec parsed;
    if (value.startsWith(kTcp)) {
        if (!ParseTcp(value.mid(kTcp.size()), parsed, error))
            return false;
    } else if (!value.isEmpty()) {
        // Anything not starting "tcp:" is a Unix socket path; an empty value leaves the path empty
        // for DefaultSocketPath to fill in.
        parsed.path = QFileInfo(value).absoluteFilePath();
    }
    spec = parsed;
    return true;
}

QStringList ExpandBareListen(const QStringList& args) {
    QStringList out = args;
    const QString bare = QStringLiteral("--listen");
    for (qsizetype i = 0; i < out.size(); ++i) {
        // Arguments after "--" are not options and stay as they are.
        if (out[i] == QStringLiteral("--"))
            break;
        const bool last = i + 1 == out.size();
        // "--listen --port x" becomes "--listen= --port x"; in "--listen foo" the value foo is
        // stepped over so it is never rewritten itself.
        if (out[i] == bare && (last || out[i + 1].startsWith(QLatin1Char('-'))))
            out[i] = bare + QLatin1Char('=');
        else if (out[i] == bare)
            ++i; // its value, even one that looks like an option's name
    }
    return out;
}

bool DefaultSocketPath(const QString& runtimeDir, const QString& portPath, QString& path,
                       QString& error) {
    if (runtimeDir.isEmpty()) {
        error = QStringLiteral("--listen without a path needs XDG_RUNTIME_DIR; name a path.");
        return false;
    }
    const QString name = PortName(portPath);
    if (name.isEmpty()) {
        error = QStringLiteral("--listen without a path needs a port (--port or --simulate).");
        return false;
    }
    path = runtimeDir + QStringLiteral("/vornik/") + name + QStringLiteral(".sock");
    return true;
}

bool LoopbackOnly(const ListenSpec& spec) {
    // A Unix spec has no addresses, so all_of over the empty list gives true.
    return std::all_of(spec.addresses.begin(), spec.addresses.end(),
                       [](const QHostAddress& a) { return a.isLoopback(); });
}

QString Describe(const ListenSpec& spec) {
    if (spec.kind == ListenSpec::Kind::Unix)
        return spec.path;
    QStringList parts;
    for (const QHostAddress& a : spec.addresses) {
        const QString host = a.protocol() == QAbstractSocket::IPv6Protocol
                                 ? QLatin1Char('[') + a.toString() + QLatin1Char(']')
                                 : a.toString();
        parts << host + QLatin1Char(':') + QString::number(spec.port);
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace remote
