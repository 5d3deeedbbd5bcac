// What --listen accepts, and what it turns away with a usage error.
#include "remote/ListenSpec.h"

#include <QDir>
#include <QTest>

using remote::ListenSpec;

// Lets ListenSpec be a QTest data column; QCOMPARE on it relies on ListenSpec's operator==.
Q_DECLARE_METATYPE(ListenSpec)

namespace {

const QHostAddress kV4Loop(QHostAddress::LocalHost);
const QHostAddress kV6Loop(QHostAddress::LocalHostIPv6);

// Fields go in aggregate order: kind, path, addresses, port. A Unix spec has no addresses and no
// port.
ListenSpec Unix(const QString& path) {
    return {ListenSpec::Kind::Unix, path, {}, 0};
}

// A TCP spec has no path, and its address list is compared in the order given.
ListenSpec Tcp(QList<QHostAddress> addresses, quint16 port) {
    return {ListenSpec::Kind::Tcp, {}, addresses, port};
}

} // namespace

class TestListenSpec : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the text after --listen, the spec it must parse to, and whether LoopbackOnly
    // must hold for that spec.
    void accepted_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<ListenSpec>("expected");
        QTest::addColumn<bool>("loopbackOnly");
        // An empty value parses to a Unix spec with an empty path.
        QTest::newRow("no value: the default socket") << "" << Unix({}) << true;
        QTest::newRow("a path") << "/run/x/drive.sock" << Unix("/run/x/drive.sock") << true;
        QTest::newRow("a relative path is made absolute")
            << "drive.sock" << Unix(QDir::current().absoluteFilePath("drive.sock")) << true;
        // Only a leading tcp: selects TCP; a colon anywhere else leaves the value a path.
        QTest::newRow("a path with a colon, not tcp") << "/tmp/tcp:5" << Unix("/tmp/tcp:5") << true;
        // A port alone expands to both loopback addresses, IPv4 first, and that order is compared.
        QTest::newRow("a port alone: loopback, both families")
            << "tcp:5000" << Tcp({kV4Loop, kV6Loop}, 5000) << true;
        QTest::newRow("lowest port") << "tcp:1" << Tcp({kV4Loop, kV6Loop}, 1) << true;
        QTest::newRow("every IPv4 address, named")
            << "tcp:0.0.0.0:65535" << Tcp({QHostAddress("0.0.0.0")}, 65535) << false;
        QTest::newRow("one IPv4 address")
            << "tcp:192.0.2.7:23" << Tcp({QHostAddress("192.0.2.7")}, 23) << false;
        QTest::newRow("IPv6 in brackets") << "tcp:[::1]:23" << Tcp({kV6Loop}, 23) << true;
        QTest::newRow("every IPv6 address")
            << "tcp:[::]:23" << Tcp({QHostAddress("::")}, 23) << false;
    }
    void accepted() {
        QFETCH(QString, value);
        QFETCH(ListenSpec, expected);
        QFETCH(bool, loopbackOnly);
        // spec starts as a distinct TCP value, so a parse that did not write its result would fail
        // the comparison.
        ListenSpec spec = Tcp({kV4Loop}, 9);
        QString error;
        QVERIFY2(remote::ParseListenSpec(value, spec, error), qPrintable(error));
        QCOMPARE(spec, expected);
        QCOMPARE(remote::LoopbackOnly(spec), loopbackOnly);
    }

    void refused_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("error");
        // Messages are compared word for word; %1 is the rejected part, quoted as given.
        const QString port = "--listen tcp: needs a port from 1 to 65535, not '%1'.";
        const QString address =
            "--listen tcp: needs an IP address (IPv6 in brackets), not '%1'; names are not "
            "looked up.";
        QTest::newRow("nothing after tcp:") << "tcp:" << port.arg("");
        QTest::newRow("port 0") << "tcp:0" << port.arg("0");
        QTest::newRow("port too high") << "tcp:65536" << port.arg("65536");
        QTest::newRow("a sign") << "tcp:+50" << port.arg("+50");
        QTest::newRow("a blank") << "tcp: 50" << port.arg(" 50");
        QTest::newRow("a word") << "tcp:telnet" << port.arg("telnet");
        // Without a second colon the whole rest is read as the port, so an address alone is
        // reported as a bad port.
        QTest::newRow("an address without port") << "tcp:127.0.0.1" << port.arg("127.0.0.1");
        QTest::newRow("IPv6 without port") << "tcp:[::1]" << port.arg("[::1]");
        QTest::newRow("empty port after address") << "tcp:127.0.0.1:" << port.arg("");
        QTest::newRow("a host name") << "tcp:localhost:5000" << address.arg("localhost");
        // The address is the text before the last colon: "::1:5000" splits into "::1" and 5000,
        // and an unbracketed IPv6 address is refused.
        QTest::newRow("IPv6 without brackets") << "tcp:::1:5000" << address.arg("::1");
        QTest::newRow("IPv4 in brackets") << "tcp:[127.0.0.1]:5000" << address.arg("[127.0.0.1]");
        QTest::newRow("no address before the port") << "tcp::5000" << address.arg("");
    }
    void refused() {
        QFETCH(QString, value);
        QFETCH(QString, error);
        // A refused value must leave spec as it was, so the parser writes its result only on
        // success.
        const ListenSpec before = Tcp({kV4Loop}, 9);
        ListenSpec spec = before;
        QString got;
        QVERIFY(!remote::ParseListenSpec(value, spec, got));
        QCOMPARE(got, error);
        QCOMPARE(spec, before);
    }

    // Each row gives the runtime folder, the port path, and the socket path expected from them.
    void defaultPath_data() {
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("path"); // empty: refused
        QTest::newRow("a device") << "/run/user/1000"
                                  << "/dev/ttyUSB0"
                                  << "/run/user/1000/vornik/ttyUSB0.sock";
        // Below /dev the path under /dev is kept, with each slash turned into an underscore:
        // /dev/pts/3 becomes pts_3.sock.
        QTest::newRow("a device in a subfolder") << "/run/user/1000"
                                                 << "/dev/pts/3"
                                                 << "/run/user/1000/vornik/pts_3.sock";
        // Outside /dev only the file name is used: /tmp/sim/drive becomes drive.sock.
        QTest::newRow("a link outside /dev") << "/r"
                                             << "/tmp/sim/drive"
                                             << "/r/vornik/drive.sock";
        QTest::newRow("no runtime folder") << ""
                                           << "/dev/ttyUSB0"
                                           << "";
        QTest::newRow("no port") << "/run/user/1000"
                                 << ""
                                 << "";
    }
    void defaultPath() {
        QFETCH(QString, runtime);
        QFETCH(QString, port);
        QFETCH(QString, path);
        // On failure the out-parameter must keep its old value and error must be set; on success
        // error must stay empty.
        QString got = "unchanged";
        QString error;
        QCOMPARE(remote::DefaultSocketPath(runtime, port, got, error), !path.isEmpty());
        QCOMPARE(got, path.isEmpty() ? "unchanged" : path);
        QCOMPARE(error.isEmpty(), !path.isEmpty());
    }

    // A --listen that is last or followed by another option becomes --listen=, an empty value. One
    // followed by a non-option word keeps that word as its value.
    void bareListen_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("expanded");
        QTest::newRow("last") << QStringList{"--port", "/dev/ttyS0", "--listen"}
                              << QStringList{"--port", "/dev/ttyS0", "--listen="};
        QTest::newRow("before another option")
            << QStringList{"--listen", "--no-log"} << QStringList{"--listen=", "--no-log"};
        QTest::newRow("with a path") << QStringList{"--listen", "/run/a.sock", "--listen"}
                                     << QStringList{"--listen", "/run/a.sock", "--listen="};
        QTest::newRow("joined value")
            << QStringList{"--listen=tcp:5000"} << QStringList{"--listen=tcp:5000"};
    }
    void bareListen() {
        QFETCH(QStringList, args);
        QFETCH(QStringList, expanded);
        QCOMPARE(remote::ExpandBareListen(args), expanded);
    }

    // A Unix spec is described by its path. A TCP spec is described by each address:port,
    // separated by blanks, with IPv6 addresses in brackets.
    void describe() {
        QCOMPARE(remote::Describe(Unix("/run/a.sock")), "/run/a.sock");
        QCOMPARE(remote::Describe(Tcp({kV4Loop, kV6Loop}, 77)), "127.0.0.1:77 [::1]:77");
    }
};

QObject* NewListenSpecTest() {
    return new TestListenSpec;
}

#include "tst_listenspec.moc"
