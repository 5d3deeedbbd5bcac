// --listen and --connect in the built program, run as a child: the default
// socket beside the simulated drive's port serving the connected drive, TCP
// on loopback only unless an address is named, and a socket that cannot be
// served ending the program with status 1 before any window.
#include "remote/RemoteServer.h"
#include "tests/remote/Clients.h"

#include <QDir>
#include <QNetworkInterface>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>

namespace {

// The program without a screen, its runtime folder runtimeDir (none when
// empty), keeping no logs.
void Start(QProcess& program, const QStringList& args, const QString& runtimeDir) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    if (!runtimeDir.isEmpty()) {
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    }
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VORNIK_EXE), args + QStringList{QStringLiteral("--no-log")});
}

mode_t Mode(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

// Sends line until the answer holds want (lines are refused until the
// program has connected).
bool AskUntil(RawClient& client, const QByteArray& line, const QByteArray& want,
              int timeoutMs = 30000) {
    return QTest::qWaitFor(
        [&] {
            client.Send(line);
            client.WaitReceived(client.Received().size() + 1, 300);
            return client.Received().contains(want);
        },
        timeoutMs);
}

quint16 FreeTcpPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The machine's addresses other than loopback and link-local ones.
QList<QHostAddress> OtherAddresses() {
    QList<QHostAddress> found;
    for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
        if (!a.isLoopback() && !a.isLinkLocal()) {
            found << a;
        }
    }
    return found;
}

} // namespace

class TestListen : public QObject {
    Q_OBJECT

private slots:
    // --simulate --listen --connect: the socket is the port's, private, and
    // drives the drive once the program has connected; a quit removes it.
    void defaultSocketServesTheConnectedDrive() {
        QTemporaryDir runtime;
        QProcess program;
        Start(
            program,
            {QStringLiteral("--simulate"), QStringLiteral("--listen"), QStringLiteral("--connect")},
            runtime.path());
        const QDir folder(runtime.filePath(QStringLiteral("vornik")));
        QStringList sockets;
        QVERIFY(QTest::qWaitFor(
            [&] {
                sockets = folder.entryList({QStringLiteral("pts_*.sock")}, QDir::System);
                return !sockets.isEmpty();
            },
            20000));
        const QString path = folder.filePath(sockets.first());
        QCOMPARE(Mode(folder.path()) & 07777, mode_t(0700));
        QVERIFY(S_ISSOCK(Mode(path)));
        QCOMPARE(Mode(path) & 07777, mode_t(0600));

        RawClient client = RawClient::Unix(path);
        QVERIFY(client.Connected());
        QVERIFY2(AskUntil(client, "\x1a\r", "T>"), client.Received().constData());
        QVERIFY2(AskUntil(client, "/1\r", "1>"), client.Received().constData());

        program.terminate();
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitCode(), 128 + SIGTERM);
        QVERIFY(!QFile::exists(path));
    }

    // tcp:PORT answers on loopback and on no other address of the machine.
    void tcpIsLoopbackOnlyByDefault() {
        const quint16 port = FreeTcpPort();
        QVERIFY(port != 0);
        QProcess program;
        Start(program,
              {QStringLiteral("--simulate"), QStringLiteral("--listen"),
               QStringLiteral("tcp:%1").arg(port)},
              {});
        QVERIFY(QTest::qWaitFor(
            [&] { return RawClient::Tcp(QHostAddress::LocalHost, port).Connected(); }, 20000));
        const QList<QHostAddress> others = OtherAddresses();
        for (const QHostAddress& address : others) {
            const RawClient client = RawClient::Tcp(address, port);
            QVERIFY2(!client.Connected(), qPrintable(address.toString()));
            QCOMPARE(client.ConnectError(), ECONNREFUSED);
        }
        program.terminate();
        QVERIFY(program.waitForFinished(20000));
        if (others.isEmpty()) {
            QSKIP("the machine has no address but loopback to try");
        }
    }

    void socketNotServed_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("runtime");  // XDG_RUNTIME_DIR set
        QTest::addColumn<QString>("named"); // in the message; {dir}: the test's folder

        QTest::newRow("a path another running copy holds")
            << QStringList{"--listen", "{dir}/held.sock"} << true << "{dir}/held.sock";
        QTest::newRow("a folder others may write")
            << QStringList{"--listen", "{dir}/open/drive.sock"} << true << "{dir}/open";
        QTest::newRow("an address not of this machine")
            << QStringList{"--listen", "tcp:192.0.2.1:5000"} << true << "192.0.2.1:5000";
        QTest::newRow("the default socket without XDG_RUNTIME_DIR")
            << QStringList{"--simulate", "--listen"} << false << "XDG_RUNTIME_DIR";
    }

    // Status 1 and one line that names what could not be served; nothing
    // is left behind.
    void socketNotServed() {
        QFETCH(QStringList, args);
        QFETCH(bool, runtime);
        QFETCH(QString, named);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("open")));
        QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("open")),
                                      QFileDevice::Permissions(0x7777)));
        FakeSink sink;
        remote::RemoteServer holder(sink);
        QString error;
        QVERIFY2(holder.Listen({remote::ListenSpec::Kind::Unix, dir.filePath("held.sock"), {}, 0},
                               error),
                 qPrintable(error));
        args.replaceInStrings(QStringLiteral("{dir}"), dir.path());

        QProcess program;
        Start(program, args, runtime ? dir.path() : QString());
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        const QStringList err = QString::fromUtf8(program.readAllStandardError())
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                    .filter(QStringLiteral("vornik: "));
        QCOMPARE(err.size(), 1);
        QVERIFY2(err[0].contains(named.replace(QStringLiteral("{dir}"), dir.path())),
                 qPrintable(err[0]));
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System),
                 (QStringList{"held.sock", "open"}));
        QVERIFY(QDir(dir.filePath("open")).isEmpty());
        // The copy that holds it still answers.
        QVERIFY(RawClient::Unix(dir.filePath("held.sock")).Connected());
    }
};

QTEST_GUILESS_MAIN(TestListen)
#include "test_listen.moc"
