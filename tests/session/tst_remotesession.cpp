// Other programs at the drive through the real session: clients of the
// socket server on one side, the drive played on a pseudo-terminal's master
// on the other, the session log noting who did what.
#include "commands/DownloadCommands.h"
#include "session/DriveSession.h"
#include "session/RemoteService.h"
#include "tests/remote/Clients.h"
#include "tests/support/PtyPair.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>

using remote::ListenSpec;
using session::DriveSession;
using session::Refusal;

namespace {

struct Step {
    enum class What { Say, Leave, Drive };
    What what;
    int client = 0;
    QByteArray bytes;
};
using Script = QList<Step>;

Step Say(int client, const QByteArray& bytes) {
    return {Step::What::Say, client, bytes};
}
Step Leave(int client) {
    return {Step::What::Leave, client, {}};
}
Step Drive(const QByteArray& bytes) {
    return {Step::What::Drive, 0, bytes};
}

QByteArray Pattern(int size) {
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i) {
        data[i] = char('a' + (i * 7 + i / 2048) % 26);
    }
    return data;
}

// What the drive hears: at least size bytes, and whatever follows them soon.
QByteArray Heard(PtyPair& pty, qsizetype size) {
    QByteArray heard = pty.ReadAtLeast(int(size));
    heard += pty.ReadUntilQuiet();
    return heard;
}

// A session on a pseudo-terminal, served on a socket, with a log.
struct Served {
    QTemporaryDir dir;
    QTemporaryDir logs;
    PtyPair pty;
    DriveSession link;
    session::RemoteService service{link};

    QString Path() const { return dir.filePath("drive.sock"); }
    remote::RemoteServer& Server() { return service.Server(); }

    bool Listen() {
        QString error;
        const bool ok = service.Listen({ListenSpec::Kind::Unix, Path(), {}, 0}, {}, error);
        if (!ok) {
            qWarning() << error;
        }
        return ok;
    }
    void Connect() {
        session::ConnectRequest request;
        request.port = pty.SlavePath().toStdString();
        request.logFolder = logs.path().toStdString();
        link.Connect(request);
    }
    // A client the server has taken in.
    RawClient Attach() {
        const int before = Server().ClientCount();
        RawClient c = RawClient::Unix(Path());
        if (!QTest::qWaitFor([&] { return Server().ClientCount() == before + 1; })) {
            QTest::qFail("the server did not take the client in", __FILE__, __LINE__);
        }
        return c;
    }
    // The readable log's notes about clients, once the connection has
    // ended; this process's id written {pid}.
    QStringList RemoteNotes() {
        link.Disconnect();
        QFile file(QDir(logs.path()).entryInfoList({"*.log"}).value(0).filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            return {"no log"};
        }
        const QString pid = QString::number(QCoreApplication::applicationPid());
        QStringList notes;
        for (const QString& row : QString::fromUtf8(file.readAll()).split('\n')) {
            if (row.mid(13).startsWith("-- remote ")) {
                notes << row.mid(16).replace("pid " + pid, "pid {pid}");
            }
        }
        return notes;
    }
};

} // namespace

Q_DECLARE_METATYPE(Script)

class TestRemoteSession : public QObject {
    Q_OBJECT

    QTemporaryDir files;

private slots:
    void clients_data() {
        QTest::addColumn<int>("clients");
        QTest::addColumn<Script>("script");
        QTest::addColumn<QByteArray>("heard"); // what the drive got
        QTest::addColumn<QStringList>("notes");

        QTest::newRow("one client asks and hears the drive's bytes as sent")
            << 1 << Script{Say(0, "/1\r"), Drive("1>\r")} << QByteArray("/1\r")
            << QStringList{"remote 1 attached: pid {pid}", "remote 1 sent the 3 bytes above"};
        QTest::newRow("two clients interleaving lines never splice them")
            << 2
            << Script{Say(0, "/7O0,"), Say(1, "/2H"), Say(0, ",deff\r"), Say(1, "2\r"),
                      Drive("7>\r2>")}
            << QByteArray("/7O0,,deff\r/2H2\r")
            << QStringList{"remote 1 attached: pid {pid}", "remote 2 attached: pid {pid}",
                           "remote 1 sent the 11 bytes above", "remote 2 sent the 5 bytes above"};
        QTest::newRow("a client leaving mid-line: that part dropped, noted, never sent")
            << 2 << Script{Say(0, "/1\r/9B1"), Leave(0), Say(1, "/2\r"), Drive("2>")}
            << QByteArray("/1\r/2\r")
            << QStringList{"remote 1 attached: pid {pid}",
                           "remote 2 attached: pid {pid}",
                           "remote 1 sent the 3 bytes above",
                           "remote 1 left: disconnected",
                           "remote 1: left mid-line: 4 bytes not sent",
                           "remote 2 sent the 3 bytes above"};
    }

    // Each client hears every byte the drive sent while it was there,
    // exactly (no LF added, no echo of what anyone sent); the drive hears
    // whole lines.
    void clients() {
        QFETCH(int, clients);
        QFETCH(Script, script);
        Served s;
        QVERIFY(s.Listen());
        s.Connect();
        std::map<int, RawClient> attached;
        std::map<int, QByteArray> hears;
        for (int i = 0; i < clients; ++i) {
            attached.emplace(i, s.Attach());
        }
        for (const Step& step : script) {
            switch (step.what) {
            case Step::What::Say:
                QVERIFY(attached.at(step.client).Send(step.bytes));
                QVERIFY(attached.at(step.client).WaitTaken());
                break;
            case Step::What::Leave:
                attached.erase(step.client);
                QTRY_COMPARE(s.Server().ClientCount(), int(attached.size()));
                break;
            case Step::What::Drive:
                s.pty.Write(step.bytes);
                for (auto& [id, c] : attached) {
                    hears[id] += step.bytes;
                    QVERIFY(c.WaitReceived(hears[id].size()));
                }
                break;
            }
        }
        QFETCH(QByteArray, heard);
        QCOMPARE(Heard(s.pty, heard.size()), heard);
        for (auto& [id, c] : attached) {
            QTest::qWait(50); // nothing more comes
            QVERIFY(c.WaitReceived(0));
            QCOMPARE(c.Received(), hears[id]);
        }
        // A write's note follows its bytes, from the writer's thread; the
        // comings and goings are noted at once. Each kind keeps its order.
        QFETCH(QStringList, notes);
        const QStringList noted = s.RemoteNotes();
        const auto writes = [](const QStringList& all) { return all.filter(" sent the "); };
        const auto others = [](QStringList all) {
            all.removeIf([](const QString& n) { return n.contains(" sent the "); });
            return all;
        };
        QCOMPARE(writes(noted), writes(notes));
        QCOMPARE(others(noted), others(notes));
    }

    // A client that does not read is closed at its bound; the one that
    // reads, and the session's own stream (the window's), get every byte.
    void slowReaderIsClosedAlone() {
        Served s;
        QVERIFY(s.Listen());
        s.Connect();
        s.link.SetAddLf(false);
        QByteArray shown;
        connect(&s.link, &DriveSession::Received, this,
                [&](const serial::HeldText& held, const QString&) {
                    shown.append(held.bytes.data(), qsizetype(held.bytes.size()));
                });
        RawClient slow = s.Attach();
        RawClient fast = s.Attach();
        QByteArray chunk(64 * 1024, 0);
        QByteArray expected;
        const int chunks = 2 * remote::RemoteServer::kOutputBound / chunk.size();
        for (int i = 0; i < chunks; ++i) {
            chunk.fill(char('a' + i % 26));
            s.pty.Write(chunk);
            expected += chunk;
            QVERIFY(fast.WaitReceived(expected.size(), 20000));
        }
        QCOMPARE(fast.Received(), expected);
        QCOMPARE(s.Server().ClientCount(), 1);
        QVERIFY(slow.WaitClosedByServer());
        QVERIFY(slow.Received().size() < expected.size());
        QCOMPARE(slow.Received(), expected.left(slow.Received().size()));
        QTRY_COMPARE(shown.size(), expected.size());
        QCOMPARE(shown, expected);
        QCOMPARE(s.RemoteNotes(),
                 (QStringList{"remote 1 attached: pid {pid}", "remote 2 attached: pid {pid}",
                              QString("remote 1: closed: it read too slowly and %1 bytes "
                                      "waited unsent")
                                  .arg(remote::RemoteServer::kOutputBound),
                              "remote 1 left"}));
    }

    // While a download or a script holds the line a client's input is not
    // even read; its line goes once the line is free, after the holder's
    // last byte, and nothing of it lands inside the transfer.
    void heldWhileTheLineIsOwned_data() {
        QTest::addColumn<bool>("download");
        QTest::newRow("download") << true;
        QTest::newRow("script") << false;
    }
    void heldWhileTheLineIsOwned() {
        QFETCH(bool, download);
        Served s;
        QVERIFY(s.Listen());
        s.Connect();
        RawClient c = s.Attach();
        const QByteArray data = Pattern(2048 * 200);
        const QString path = files.filePath("fw.bin");
        QByteArray got;
        if (download) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(data) == data.size());
            file.close();
            QCOMPARE(s.link.BeginDownload(commands::DownloadKind::Overlay), Refusal::None);
            s.link.StartDownload(path.toStdString());
            got = s.pty.ReadAtLeast(2048);
            QTRY_VERIFY(s.link.DownloadSending());
        } else {
            QCOMPARE(s.link.ClaimForScript(), Refusal::None);
        }
        QVERIFY(c.Send("/1\r"));
        QTest::qWait(300);
        if (download) {
            s.link.StopDownload();
        } else {
            QCOMPARE(s.pty.ReadUntilQuiet(100), QByteArray());
            s.link.ReleaseScript();
        }
        got += Heard(s.pty, 3);
        QVERIFY(got.endsWith("/1\r"));
        if (download) {
            const QByteArray head = "e0,0\rfw.bin:" + QByteArray::number(data.size()) + "[BEGIN]";
            QVERIFY(got.startsWith(head));
            const QByteArray sent = got.mid(head.size(), got.size() - head.size() - 3);
            QCOMPARE(sent.size() % 2048, 0);
            QVERIFY(sent == data.left(sent.size()));
        } else {
            QCOMPARE(got, QByteArray("/1\r"));
        }
    }

    // Served before the connection: lines are refused (dropped, never sent
    // later), the client stays, and its lines go once connected.
    void beforeTheConnection() {
        Served s;
        QVERIFY(s.Listen());
        RawClient c = s.Attach();
        QVERIFY(c.Send("/1\r"));
        QVERIFY(c.WaitTaken());
        s.Connect();
        QVERIFY(c.Send("/2\r"));
        QCOMPARE(Heard(s.pty, 3), QByteArray("/2\r"));
        QCOMPARE(s.Server().ClientCount(), 1);
    }

    // Other programs flooding the line while the drive takes nothing: their
    // lines wait once they fill their share of the write queue, and the
    // operator's write still finds room.
    void floodFromOthersLeavesTheOperatorRoom() {
        PtyPair pty;
        DriveSession link;
        session::RemoteSessionSink sink(link);
        session::ConnectRequest request;
        request.port = pty.SlavePath().toStdString();
        request.log = false;
        link.Connect(request);
        // Whatever the outcome, the drive takes the bytes before the link goes.
        struct Drain {
            PtyPair& pty;
            ~Drain() {
                while (!pty.ReadAtLeast(1 << 20, 200).isEmpty()) {
                }
            }
        } drain{pty};
        const QByteArray line = QByteArray(1000, 'x') + '\r';
        int accepted = 0;
        remote::LineSink::Result result;
        while (accepted < 1000 &&
               (result = sink.Submit(line)).verdict == remote::LineSink::Verdict::Accepted) {
            ++accepted;
        }
        QCOMPARE(result.verdict, remote::LineSink::Verdict::Wait);
        QCOMPARE(result.reason, QString("the write queue is full"));
        QCOMPARE(link.Write(session::Owner::Operator, "/1\r"), Refusal::None);
        const qsizetype expected = accepted * line.size() + 3;
        const QByteArray heard = pty.ReadAtLeast(int(expected));
        QCOMPARE(heard.size(), expected);
        QVERIFY(heard.endsWith("x\r/1\r"));
    }

    // The sink's verdicts for each state of the gate.
    void sinkVerdicts() {
        PtyPair pty;
        DriveSession link;
        session::RemoteSessionSink sink(link);
        using Verdict = remote::LineSink::Verdict;
        auto verdict = [&] { return sink.Submit("/1\r").verdict; };
        QCOMPARE(verdict(), Verdict::Refused);
        QCOMPARE(sink.Submit("/1\r").reason, QString("no port is open"));
        QVERIFY(!sink.LineOwned());
        session::ConnectRequest request;
        request.port = pty.SlavePath().toStdString();
        request.log = false;
        link.Connect(request);
        QCOMPARE(verdict(), Verdict::Accepted);
        QCOMPARE(link.ClaimForScript(), Refusal::None);
        QVERIFY(sink.LineOwned());
        QCOMPARE(verdict(), Verdict::Wait);
        link.ReleaseScript();
        QCOMPARE(link.BeginDownload(commands::DownloadKind::Overlay), Refusal::None);
        QVERIFY(sink.LineOwned());
        QCOMPARE(verdict(), Verdict::Wait);
        link.CancelDownload();
        QVERIFY(!sink.LineOwned());
        QCOMPARE(Heard(pty, 8), QByteArray("/1\re0,0\r"));
    }
};

QTEST_GUILESS_MAIN(TestRemoteSession)
#include "tst_remotesession.moc"
