// The server between clients and the write gate: whole lines in, every byte
// out, and no client able to hurt the drive or the others.
#include "remote/RemoteServer.h"
#include "tests/remote/Clients.h"

#include <QNetworkInterface>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using remote::ListenSpec;
using remote::RemoteServer;

namespace {

// One step of a client script: client n sends bytes, or leaves.
struct Step {
    int client;
    QByteArray bytes; // empty: the client leaves
};
using Script = QList<Step>;

// An empty byte string marks a departure, so a Step never sends nothing.
Step Leave(int client) {
    return {client, {}};
}

// Members are built in declaration order: the sink exists before the server that submits to it,
// and the server exists before the spies that connect to its signals.
struct Served {
    QTemporaryDir dir;
    FakeSink sink;
    RemoteServer server{sink};
    QSignalSpy notes{&server, &RemoteServer::note};
    QSignalSpy left{&server, &RemoteServer::clientLeft};
    QSignalSpy wrote{&server, &RemoteServer::clientWrote};
    QSignalSpy counts{&server, &RemoteServer::clientCountChanged};

    QString Path() const { return dir.filePath("drive.sock"); }
    // The error is only printed; callers check the result.
    bool Listen() {
        QString error;
        const bool ok = server.Listen({ListenSpec::Kind::Unix, Path(), {}, 0}, error);
        if (!ok)
            qWarning() << error;
        return ok;
    }
    // A client the server has taken in.
    RawClient Attach() {
        // The count taken before connecting lets Attach wait until the server has taken this
        // client in, which comes later than connect returning.
        const int before = server.ClientCount();
        RawClient c = RawClient::Unix(Path());
        // qWaitFor runs the event loop for up to its default 5 s. qFail records a failure, but the
        // client is returned all the same.
        if (!QTest::qWaitFor([&] { return server.ClientCount() == before + 1; }))
            QTest::qFail("the server did not take the client in", __FILE__, __LINE__);
        return c;
    }
    // The second argument of each note is its text; the first, checked elsewhere, is a client
    // number.
    QStringList NoteTexts() const {
        QStringList texts;
        for (const QList<QVariant>& args : notes)
            texts << args.at(1).toString();
        return texts;
    }
};

} // namespace

Q_DECLARE_METATYPE(Script)

class TestServer : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a script of sends and departures, the lines the sink must get in order, the
    // expected notes, and how many clients remain at the end.
    void clientScripts_data() {
        QTest::addColumn<Script>("script");
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<int>("attached");

        QTest::newRow("one client, one line")
            << Script{{0, "/1\r"}} << QList<QByteArray>{"/1\r"} << QStringList() << 1;
        // Nothing reaches the sink until CR comes; the pieces are joined into one line with the CR
        // kept.
        QTest::newRow("a line in pieces is held until its CR")
            << Script{{0, "/2"}, {0, "H"}, {0, "2\r"}} << QList<QByteArray>{"/2H2\r"}
            << QStringList() << 1;
        QTest::newRow("two lines in one write go as two")
            << Script{{0, "/1\r/2H2\r"}} << QList<QByteArray>{"/1\r", "/2H2\r"} << QStringList()
            << 1;
        // Only CR ends a line; LF stays inside it as an ordinary byte.
        QTest::newRow("LF alone ends nothing")
            << Script{{0, "/1\n/2\r"}} << QList<QByteArray>{"/1\n/2\r"} << QStringList() << 1;
        // Each client keeps its own unfinished line, so pieces from clients 0 and 1 that arrive
        // interleaved never mix.
        QTest::newRow("two clients typing at once never splice")
            << Script{{0, "/7O0,"}, {1, "/2H"}, {0, ",deff\r"}, {1, "2"}, {1, "\r"}}
            << QList<QByteArray>{"/7O0,,deff\r", "/2H2\r"} << QStringList() << 2;
        // Lines go to the sink in the order they are finished, not in the order they were begun.
        QTest::newRow("the second client's line may finish first")
            << Script{{0, "/7"}, {1, "/2\r"}, {0, "\r"}} << QList<QByteArray>{"/2\r", "/7\r"}
            << QStringList() << 2;
        // The note counts the unfinished bytes dropped: "/2H" is 3 bytes.
        QTest::newRow("leaving mid-line drops that part")
            << Script{{0, "/1\r/2H"}, Leave(0)} << QList<QByteArray>{"/1\r"}
            << QStringList{"left mid-line: 3 bytes not sent"} << 0;
        // "/7O0" (4 bytes) goes with client 0, while client 1's pending "/2" survives and is
        // completed.
        QTest::newRow("leaving mid-line spoils no other client's line")
            << Script{{1, "/2"}, {0, "/7O0"}, Leave(0), {1, "H2\r"}} << QList<QByteArray>{"/2H2\r"}
            << QStringList{"left mid-line: 4 bytes not sent"} << 1;
        // A client that closes right after a complete line gets no note.
        QTest::newRow("a whole line then leaving, as a pipe does")
            << Script{{0, "/1\r"}, Leave(0)} << QList<QByteArray>{"/1\r"} << QStringList() << 0;
    }
    void clientScripts() {
        QFETCH(Script, script);
        QFETCH(QList<QByteArray>, lines);
        QFETCH(QStringList, notes);
        QFETCH(int, attached);
        Served s;
        QVERIFY(s.Listen());
        // Clients are made on their first step and kept by number; the map holds them by value
        // through the move constructor.
        std::map<int, RawClient> clients;
        for (const Step& step : script) {
            if (!clients.count(step.client))
                clients.emplace(step.client, s.Attach());
            RawClient& c = clients.at(step.client);
            if (step.bytes.isEmpty()) {
                // Counting departures before closing lets the wait tell this departure from
                // earlier ones.
                const qsizetype gone = s.left.count();
                c.Close();
                QTRY_COMPARE(s.left.count(), gone + 1);
            } else {
                QVERIFY(c.Send(step.bytes));
                // Waiting until the server has read each send keeps the steps in script order
                // across clients; without it a later step from another client could be read first.
                QVERIFY(c.WaitTaken());
            }
        }
        QCOMPARE(s.sink.lines, lines);
        QCOMPARE(s.NoteTexts(), notes);
        QCOMPARE(s.server.ClientCount(), attached);
        // The last count signalled must match the server's current count.
        QCOMPARE(s.counts.last().at(0).toInt(), attached);
        // Each clientWrote carries its line as the second argument, and these lines must equal the
        // ones the sink took.
        QList<QByteArray> wrote;
        for (const QList<QVariant>& args : s.wrote)
            wrote << args.at(1).toByteArray();
        QCOMPARE(wrote, lines);
    }

    // Every client sees every byte, in order, from the moment it arrived.
    void everyByteToEveryClient() {
        Served s;
        QVERIFY(s.Listen());
        RawClient a = s.Attach();
        RawClient b = s.Attach();
        // a and b are attached before the first broadcast, and late only after it, so late must
        // get only the second broadcast.
        s.server.Broadcast("/1\r\n1>");
        RawClient late = s.Attach();
        // The size argument keeps the zero byte, which a C string would end at; output must pass
        // on byte for byte, 0x00 and 0xff included.
        s.server.Broadcast(QByteArray("\x00\xff\r\n", 4));
        const QByteArray all = QByteArray("/1\r\n1>") + QByteArray("\x00\xff\r\n", 4);
        QVERIFY(a.WaitReceived(all.size()));
        QVERIFY(b.WaitReceived(all.size()));
        QVERIFY(late.WaitReceived(4));
        QCOMPARE(a.Received(), all);
        QCOMPARE(b.Received(), all);
        QCOMPARE(late.Received(), QByteArray("\x00\xff\r\n", 4));
        // One that is gone before the server has noticed costs the others
        // nothing (no SIGPIPE, no stall).
        b.Close();
        // After b has closed, a must still get the 3 × 100000 bytes broadcast.
        for (int i = 0; i < 3; ++i)
            s.server.Broadcast(QByteArray(100000, 'z'));
        QVERIFY(a.WaitReceived(all.size() + 300000));
        // QTRY gives the server time to notice that b has gone; a and late remain.
        QTRY_COMPARE(s.server.ClientCount(), 2);
    }

    // One client reads nothing: it is closed at its bound and the one that
    // reads gets everything meanwhile.
    void slowReaderHitsItsBound() {
        Served s;
        QVERIFY(s.Listen());
        RawClient slow = s.Attach();
        RawClient fast = s.Attach();
        QByteArray chunk(64 * 1024, 0);
        QByteArray expected;
        // Twice the bound in 64 KiB chunks guarantees that the queue of the slow client, which
        // reads nothing, passes the bound.
        const int chunks = 2 * RemoteServer::kOutputBound / chunk.size();
        for (int i = 0; i < chunks; ++i) {
            // Each chunk gets its own letter, a to z in turn, so a reordering or a gap shows in
            // the comparison.
            chunk.fill(char('a' + i % 26));
            s.server.Broadcast(chunk);
            expected += chunk;
            // Waiting on fast after each chunk runs the event loop so the server writes as it
            // goes, and keeps fast drained so only slow falls behind.
            QVERIFY(fast.WaitReceived(expected.size()));
        }
        QCOMPARE(fast.Received(), expected);
        QCOMPARE(s.server.ClientCount(), 1);
        QCOMPARE(s.NoteTexts(),
                 QStringList{QString("closed: it read too slowly and %1 bytes waited unsent")
                                 .arg(RemoteServer::kOutputBound)});
        // The note names client 1, slow, the first client attached.
        QCOMPARE(s.notes.first().at(0).toInt(), 1);
        QVERIFY(slow.WaitClosedByServer());
        // What it had was the start of the stream, in order, and less than all.
        QVERIFY(slow.Received().size() < expected.size());
        // slow's bytes must be a prefix of the stream: whatever reached it before the server
        // closed it.
        QCOMPARE(slow.Received(), expected.left(slow.Received().size()));
    }

    // While a download owns the line the client's input is not read: it
    // waits, nothing is lost, and it all goes afterwards, in order.
    void inputWaitsWhileTheLineIsOwned() {
        Served s;
        QVERIFY(s.Listen());
        RawClient c = s.Attach();
        s.sink.owned = true;
        QByteArray sent;
        QByteArray all;
        // Lines of 64 bytes: "/1N", a number padded with dots to 60 characters, and CR; about 2
        // MiB in all, so the socket cannot take everything while reading waits.
        for (int i = 0; all.size() < 2 * 1024 * 1024; ++i)
            all += "/1N" + QByteArray::number(i).rightJustified(60, '.') + "\r";
        // Write until the socket takes no more: the kernel's buffers are full.
        for (int idle = 0; idle < 20 && sent.size() < all.size();) {
            // Writes up to 4096 bytes at a time; 20 rounds in a row with nothing taken, 10 ms
            // apart, are read as full buffers.
            const qsizetype n = c.WriteSome(all.mid(sent.size(), 4096));
            sent += all.mid(sent.size(), n);
            idle = n == 0 ? idle + 1 : 0;
            QTest::qWait(n == 0 ? 10 : 0);
        }
        QVERIFY2(sent.size() < all.size(), "the server took everything while the line was owned");
        QVERIFY(s.sink.lines.isEmpty());
        s.sink.owned = false;
        // owned is cleared before resuming, so the resumed reading finds the line free.
        s.server.ResumeInput();
        // 20 s are allowed because the remaining bytes pass through the server and the sink first.
        QVERIFY(c.Send(all.mid(sent.size()), 20000));
        QTRY_COMPARE_WITH_TIMEOUT(s.sink.All().size(), all.size(), 20000);
        QCOMPARE(s.sink.All(), all);
        QVERIFY(s.NoteTexts().isEmpty());
    }

    // A client that left while its lines waited: they go when the line is
    // free, its unfinished end does not.
    void leftWhileTheLineWasOwned() {
        Served s;
        QVERIFY(s.Listen());
        RawClient c = s.Attach();
        s.sink.owned = true;
        // "/3" has no CR, so it is the unfinished end of the input.
        QVERIFY(c.Send("/1\r/2\r/3"));
        c.Close();
        QTRY_COMPARE(s.server.ClientCount(), 0);
        QVERIFY(s.sink.lines.isEmpty());
        s.sink.owned = false;
        s.server.ResumeInput();
        // Held lines are delivered during ResumeInput itself, so no QTRY is needed here.
        QCOMPARE(s.sink.lines, (QList<QByteArray>{"/1\r", "/2\r"}));
        QCOMPARE(s.NoteTexts(), QStringList{"left mid-line: 2 bytes not sent"});
    }

    void sinkVerdicts() {
        Served s;
        QVERIFY(s.Listen());
        RawClient c = s.Attach();
        // A full queue: the line is kept and offered again, nothing after it
        // overtakes it.
        s.sink.waitOffers = 1;
        QVERIFY(c.Send("/1\r/2\r"));
        // 100 ms of event loop let the server read and offer "/1"; after the Wait answer it still
        // holds both lines.
        QTest::qWait(100);
        QVERIFY(s.sink.lines.isEmpty());
        // Resuming offers "/1" again, now accepted, and then "/2" behind it.
        s.server.ResumeInput();
        QCOMPARE(s.sink.lines, (QList<QByteArray>{"/1\r", "/2\r"}));
        // No port open: the line is dropped, said so, and the next goes on.
        s.sink.refuseReason = "the port is closed";
        QVERIFY(c.Send("/3\r"));
        // The note gives the line's length ("/3" and CR, 3 bytes) and the sink's reason.
        QTRY_COMPARE(s.notes.count(), 1);
        QCOMPARE(s.NoteTexts(), QStringList{"a line of 3 bytes not sent: the port is closed"});
        s.sink.refuseReason.clear();
        QVERIFY(c.Send("/4\r"));
        QTRY_COMPARE(s.sink.lines.size(), 3);
        // The refused line is not kept; the next line is accepted as the third.
        QCOMPARE(s.sink.lines.last(), "/4\r");
    }

    void endlessLineClosesItsClient() {
        Served s;
        QVERIFY(s.Listen());
        RawClient c = s.Attach();
        RawClient other = s.Attach();
        // One byte more than kLineBound with no CR in it; 20 s are allowed for so long a send.
        QVERIFY(c.Send(QByteArray(RemoteServer::kLineBound + 1, 'x'), 20000));
        QVERIFY(c.WaitClosedByServer());
        // Only the sender of the endless line is closed; other stays attached and can still send.
        QCOMPARE(s.server.ClientCount(), 1);
        QCOMPARE(s.NoteTexts().size(), 1);
        QVERIFY(s.NoteTexts().first().startsWith(
            QString("sent a line of more than %1 bytes without CR").arg(RemoteServer::kLineBound)));
        QVERIFY(s.sink.lines.isEmpty());
        QVERIFY(other.Send("/1\r"));
        QTRY_COMPARE(s.sink.lines, QList<QByteArray>{"/1\r"});
    }

    void arrivalsAndDepartures() {
        Served s;
        QSignalSpy arrived(&s.server, &RemoteServer::clientArrived);
        QVERIFY(s.Listen());
        RawClient a = s.Attach();
        RawClient b = s.Attach();
        a.Close();
        QTRY_COMPARE(s.left.count(), 1);
        // Two arrivals; the first is numbered 1 and described by the peer's pid, which is this
        // process's, because client and server share it.
        QCOMPARE(arrived.count(), 2);
        QCOMPARE(arrived.at(0).at(0).toInt(), 1);
        QCOMPARE(arrived.at(0).at(1).toString(),
                 QString("pid %1").arg(QCoreApplication::applicationPid()));
        QCOMPARE(s.left.at(0).at(0).toInt(), 1);
        QCOMPARE(s.left.at(0).at(1).toString(), "disconnected");
        QList<int> counts;
        for (const QList<QVariant>& args : s.counts)
            counts << args.at(0).toInt();
        // The counts go 1 and 2 as clients arrive, then 1 when a leaves.
        QCOMPARE(counts, (QList<int>{1, 2, 1}));
        // Closing the server drops b and removes the socket file.
        s.server.Close();
        QCOMPARE(s.server.ClientCount(), 0);
        QVERIFY(b.WaitClosedByServer());
        QVERIFY(!QFile::exists(s.Path()));
    }

    // tcp:PORT serves the loopback addresses and nothing else.
    void tcpLoopbackOnly() {
        FakeSink sink;
        RemoteServer server(sink);
        ListenSpec spec;
        QString error;
        QVERIFY(remote::ParseListenSpec("tcp:1", spec, error));
        // A spec is parsed from tcp:1 to get the loopback addresses, then the port is set to 0 so
        // the kernel picks a free one.
        spec.port = 0; // any free port
        QVERIFY2(server.Listen(spec, error), qPrintable(error));
        QVERIFY(server.TcpPort() != 0);
        QVERIFY(remote::LoopbackOnly(server.Serving()));
        RawClient v4 = RawClient::Tcp(QHostAddress::LocalHost, server.TcpPort());
        QVERIFY(v4.Connected());
        QVERIFY(v4.Send("/1\r"));
        QTRY_COMPARE(sink.lines, QList<QByteArray>{"/1\r"});
        // IPv6 is tried only when the server lists ::1 among its addresses.
        if (server.Serving().addresses.contains(QHostAddress(QHostAddress::LocalHostIPv6))) {
            RawClient v6 = RawClient::Tcp(QHostAddress::LocalHostIPv6, server.TcpPort());
            QVERIFY(v6.Connected());
            QTRY_COMPARE(server.ClientCount(), 2);
            QTRY_COMPARE(server.Serving().addresses.size(), 2);
        }
        int tried = 0;
        // Each address of this machine that is neither loopback nor link-local must be refused
        // with ECONNREFUSED on the served port.
        for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
            if (a.isLoopback() || a.isLinkLocal())
                continue;
            ++tried;
            RawClient outside = RawClient::Tcp(a, server.TcpPort());
            QVERIFY2(!outside.Connected(), qPrintable(a.toString()));
            QCOMPARE(outside.ConnectError(), ECONNREFUSED);
        }
        if (tried == 0)
            QSKIP("this machine has no address but loopback to try from");
    }

    void tcpPortTaken() {
        FakeSink sink;
        RemoteServer first(sink);
        // Port 0 lets the first server take a free port, whose number the second server then asks
        // for.
        const ListenSpec any{ListenSpec::Kind::Tcp, {}, {QHostAddress(QHostAddress::LocalHost)}, 0};
        QString error;
        QVERIFY2(first.Listen(any, error), qPrintable(error));
        RemoteServer second(sink);
        ListenSpec same = any;
        same.port = first.TcpPort();
        // The error must begin with the address:port tried, and the failed server must be left not
        // listening.
        QVERIFY(!second.Listen(same, error));
        QVERIFY2(error.startsWith(QString("Cannot serve on 127.0.0.1:%1: ").arg(same.port)),
                 qPrintable(error));
        QVERIFY(!second.IsListening());
    }
};

QObject* NewServerTest() {
    return new TestServer;
}

#include "tst_server.moc"
