// The drive session driven without any window: requests in, signals out, the
// drive played on a pseudo-terminal's master or by the simulated drive.
#include "commands/DownloadCommands.h"
#include "serial/TtyRate.h"
#include "session/DriveSession.h"
#include "sessionlog/SessionLog.h"
#include "tests/support/PtyPair.h"
#include "tools/drive-sim/DriveSim.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

using session::DriveSession;
using session::LinkState;
using session::Owner;
using session::Refusal;

Q_DECLARE_METATYPE(session::LinkState)
Q_DECLARE_METATYPE(session::DownloadEnd)

namespace {

// With logs, the session log is kept in that folder; without, none.
session::ConnectRequest Request(const QString& port, const QTemporaryDir* logs = nullptr) {
    session::ConnectRequest request;
    request.port = port.toStdString();
    request.log = logs != nullptr;
    if (logs) {
        request.logFolder = logs->path().toStdString();
    }
    return request;
}

// What the session log's one file with that ending ("*.raw", "*.log") holds;
// empty when there is none.
QByteArray LogFile(const QTemporaryDir& logs, const QString& ending) {
    QFile file(QDir(logs.path()).entryInfoList({ending}).value(0).filePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every event an observer saw, consecutive events of one kind joined.
class Recorder final : public session::LineObserver {
public:
    struct Row {
        session::LineEvent::Kind kind;
        std::string bytes;
        std::vector<std::chrono::system_clock::time_point> at;
    };
    void Seen(const session::LineEvent& event) noexcept override {
        std::lock_guard lock(mutex_);
        if (rows_.empty() || rows_.back().kind != event.kind) {
            rows_.push_back({event.kind, {}, {}});
        }
        rows_.back().bytes += event.bytes;
        rows_.back().at.push_back(event.at);
    }
    std::vector<Row> Rows() const {
        std::lock_guard lock(mutex_);
        return rows_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Row> rows_;
};

QByteArray Pattern(int size) {
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i) {
        data[i] = char('a' + (i * 7 + i / 2048) % 26);
    }
    return data;
}

// The drive's identity for the reconnect: the simulated drive's link.
class LinkFinder final : public session::PortFinder {
public:
    explicit LinkFinder(QString link) : link_(std::move(link)) {}
    QString WaitableIdentity() override { return link_; }
    std::optional<session::Located> Locate(const QString& identity) override {
        if (!QFileInfo::exists(identity)) {
            return std::nullopt;
        }
        return session::Located{identity, QStringLiteral("drive")};
    }

private:
    QString link_;
};

} // namespace

class TestSession : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    QString WriteFile(const QString& name, const QByteArray& data) {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
            qFatal("cannot write %s", qPrintable(path));
        }
        return path;
    }

private slots:
    void initTestCase() {
        qRegisterMetaType<session::LinkState>();
        qRegisterMetaType<session::DownloadEnd>();
    }

    void connectWriteReceiveDisconnect() {
        PtyPair pty;
        DriveSession link;
        QSignalSpy states(&link, &DriveSession::StateChanged);
        QString received;
        connect(&link, &DriveSession::Received, this,
                [&](const serial::HeldText& held, const QString&) {
                    received +=
                        QString::fromLatin1(held.bytes.data(), qsizetype(held.bytes.size()));
                });
        QVERIFY(link.Connect(Request(pty.SlavePath())).isEmpty()); // no log asked for
        QCOMPARE(link.State(), LinkState::Connected);
        QVERIFY(link.IsOpen());

        QCOMPARE(link.Write(Owner::Operator, "/2\r"), Refusal::None);
        QCOMPARE(pty.ReadAtLeast(3), QByteArray("/2\r"));
        pty.Write("T>\r");
        QTRY_COMPARE(received, QStringLiteral("T>\r\n")); // CR+LF is on by default

        link.Disconnect();
        QCOMPARE(link.State(), LinkState::Idle);
        QVERIFY(!link.IsOpen());
        QCOMPARE(states.size(), 2);
        // A write to a closed line fails as the port's own does.
        QVERIFY_THROWS_EXCEPTION(serial::EComPort, link.Write(Owner::Operator, "x"));
    }

    // Every observer sees the same sequence, both ways, in the order of the
    // line, each event with one time for all.
    void fanOutKeepsTheOrderBothWays() {
        PtyPair pty;
        DriveSession link;
        auto first = std::make_shared<Recorder>();
        auto second = std::make_shared<Recorder>();
        link.Tap().Add(first);
        link.Tap().Add(second);
        link.Connect(Request(pty.SlavePath()));

        link.Write(Owner::Operator, "AB\r");
        QCOMPARE(pty.ReadAtLeast(3), QByteArray("AB\r"));
        pty.Write("xy");
        QTRY_VERIFY(first->Rows().size() == 2 && first->Rows().back().bytes == "xy");
        link.Write(Owner::Operator, "C");
        QCOMPARE(pty.ReadAtLeast(1), QByteArray("C"));
        pty.Write("z");
        QTRY_VERIFY(first->Rows().size() == 4 && first->Rows().back().bytes == "z");

        using Kind = session::LineEvent::Kind;
        const std::vector<std::pair<Kind, std::string>> expected = {{Kind::Sending, "AB\r"},
                                                                    {Kind::Received, "xy"},
                                                                    {Kind::Sending, "C"},
                                                                    {Kind::Received, "z"}};
        const auto rows = first->Rows();
        QCOMPARE(rows.size(), expected.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows[i].kind, expected[i].first);
            QCOMPARE(rows[i].bytes, expected[i].second);
            QCOMPARE(rows[i].at, second->Rows()[i].at);
        }

        // An observer taken off sees nothing more.
        link.Tap().Remove(second.get());
        link.Write(Owner::Operator, "D");
        QCOMPARE(pty.ReadAtLeast(1), QByteArray("D"));
        QTRY_COMPARE(first->Rows().size(), std::size_t(5));
        QCOMPARE(second->Rows().size(), std::size_t(4));
    }

    // A write that fails on the line is reported once the call has
    // returned. What was queued behind it, or posted before its report came,
    // never reaches the line, and what waited for it never runs; once
    // reported, the writes go on (here to a closed port, which raises).
    void failedWriteIsReportedAndEndsWhatFollows() {
        PtyPair pty;
        DriveSession link;
        auto line = std::make_shared<Recorder>();
        link.Tap().Add(line);
        QSignalSpy failed(&link, &DriveSession::WriteFailed);
        link.Connect(Request(pty.SlavePath()));
        bool afterGood = false;
        QCOMPARE(link.Write(Owner::Operator, "A"), Refusal::None);
        link.AfterWrites([&] { afterGood = true; });
        QTRY_VERIFY(afterGood);
        QCOMPARE(pty.ReadAtLeast(1), QByteArray("A"));

        pty.CloseMaster();
        bool afterFailed = false;
        QCOMPARE(link.Write(Owner::Operator, "B"), Refusal::None);
        link.Send({"C", "D"});
        link.AfterWrites([&] { afterFailed = true; });
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed[0][0].toString(), QStringLiteral("Ошибка записи в порт"));
        // Hand-overs keep their order: had the first waiter been handed
        // over, it would have run before this one.
        bool marker = false;
        link.AfterWrites([&] { marker = true; });
        QTRY_VERIFY(marker);
        QVERIFY(!afterFailed);
        QCOMPARE(failed.size(), 1);
        std::string sent;
        for (const Recorder::Row& row : line->Rows()) {
            if (row.kind == session::LineEvent::Kind::Sending) {
                sent += row.bytes;
            }
        }
        QCOMPARE(sent, std::string("AB"));
        QTRY_VERIFY(!link.IsOpen()); // the loss, reported by the worker
        QVERIFY_THROWS_EXCEPTION(serial::EComPort, link.Write(Owner::Operator, "E"));
    }

    // The session log is one observer of the line: made at connect, closed
    // at disconnect.
    void sessionLogFollowsTheConnection() {
        PtyPair pty;
        DriveSession link;
        QTemporaryDir logs;
        const QString name = link.Connect(Request(pty.SlavePath(), &logs));
        QVERIFY(!name.isEmpty());
        QVERIFY(link.Log() && link.Log()->Logging());
        QVERIFY(QFileInfo::exists(logs.filePath(name)));
        link.Write(Owner::Operator, "/2\r");
        QCOMPARE(pty.ReadAtLeast(3), QByteArray("/2\r"));
        link.Disconnect();
        QVERIFY(!link.Log());
        QVERIFY(LogFile(logs, "*.raw").contains("/2\r"));
    }

    // The readable log keeps a transfer as one note, whatever its size, and
    // notes each change of the line's settings; the raw log keeps the bytes.
    void sessionLogNotesTransfersAndLineSettings() {
        PtyPair pty;
        DriveSession link;
        QTemporaryDir logs;
        link.SetRateText(QStringLiteral("9600"));
        QVERIFY(!link.Connect(Request(pty.SlavePath(), &logs)).isEmpty());

        QCOMPARE(link.BeginDownload(commands::DownloadKind::Overlay), Refusal::None);
        link.CancelDownload();
        const QByteArray data = Pattern(2048 * 200);
        const QString path = WriteFile(QStringLiteral("fw.bin"), data);
        QCOMPARE(link.BeginDownload(commands::DownloadKind::Overlay), Refusal::None);
        link.StartDownload(path.toStdString());
        pty.ReadAtLeast(2048);
        QTRY_VERIFY(link.DownloadSending());
        link.StopDownload();
        QVERIFY(!link.DownloadRunning());
        link.SetDTR(false);
        QCOMPARE(link.ConfirmRate(QStringLiteral("19200"), "19200"), session::RateChange::Retuned);
        QTRY_COMPARE(serial::BaudRateValue(link.Port().BaudRate()), 19200);
        pty.ReadUntilQuiet(300);
        link.Disconnect();

        const QByteArray text = LogFile(logs, "*.log");
        QVERIFY2(text.contains("-- download, no file sent: cancelled\n"), text.constData());
        QVERIFY2(text.contains("-- download of \"fw.bin\" (409600 bytes): stopped; "),
                 text.constData());
        QVERIFY2(text.contains("-- line: 9600 bit/s, DTR off, RTS on\n"), text.constData());
        QVERIFY2(text.contains("-- line: 19200 bit/s, DTR off, RTS on\n"), text.constData());
        QVERIFY2(text.size() < 4096, text.constData()); // no row of the file's bytes
        QVERIFY(LogFile(logs, "*.raw").contains(data.left(2048)));
    }

    void speedChange_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QByteArray>("heard");
        QTest::addColumn<int>("portRate");
        QTest::newRow("a rate the drive is told")
            << "19200" << int(session::RateChange::Retuned) << QByteArray("/TB192\r") << 19200;
        QTest::newRow("a rate with no command")
            << "12345" << int(session::RateChange::NotRetuned) << QByteArray("/T") << 9600;
        QTest::newRow("the rate in force")
            << "9600" << int(session::RateChange::Same) << QByteArray() << 9600;
    }

    void speedChange() {
        QFETCH(QString, text);
        QFETCH(int, outcome);
        QFETCH(QByteArray, heard);
        QFETCH(int, portRate);
        PtyPair pty;
        DriveSession link;
        link.SetRateText(QStringLiteral("9600"));
        link.Connect(Request(pty.SlavePath()));
        const QByteArray bytes = text.toLatin1();
        QCOMPARE(int(link.ConfirmRate(text, bytes.toStdString())), outcome);
        QCOMPARE(pty.ReadUntilQuiet(), heard);
        QTRY_COMPARE(serial::BaudRateValue(link.Port().BaudRate()), portRate);
        QCOMPARE(pty.SlaveBaudRate(), portRate);
        QCOMPARE(link.RateText(), text);
    }

    void speedWhileClosedIsForTheNextConnect() {
        DriveSession link;
        link.SetRateText(QStringLiteral("9600"));
        QCOMPARE(link.ConfirmRate(QStringLiteral("19200"), "19200"), session::RateChange::Noted);
        QCOMPARE(link.RateText(), QStringLiteral("19200"));
    }

    // While a download owns the line, every other owner is refused, and
    // nothing of theirs reaches the drive, not even after the download.
    void gateRefusesOthersDuringADownload() {
        PtyPair pty;
        DriveSession link;
        link.SetRateText(QStringLiteral("9600"));
        link.Connect(Request(pty.SlavePath()));
        QCOMPARE(link.BeginDownload(commands::DownloadKind::Overlay), Refusal::None);
        QCOMPARE(link.State(), LinkState::Downloading);
        for (Owner owner : {Owner::Operator, Owner::Script, Owner::Remote}) {
            QCOMPARE(link.Write(owner, "/2\r"), Refusal::DownloadOwns);
        }
        QCOMPARE(link.BeginDownload(commands::DownloadKind::CertTable), Refusal::DownloadOwns);
        QCOMPARE(link.ConfirmRate(QStringLiteral("19200"), "19200"), session::RateChange::Refused);
        QCOMPARE(link.RateText(), QStringLiteral("9600"));

        QSignalSpy ended(&link, &DriveSession::DownloadEnded);
        link.CancelDownload();
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended[0][0].value<session::DownloadEnd>().state,
                 download::RamDownload::State::Cancelled);
        QCOMPARE(link.State(), LinkState::Connected);
        QCOMPARE(link.Write(Owner::Script, "A\r"), Refusal::None);
        QCOMPARE(pty.ReadUntilQuiet(), QByteArray("e0,0\rA\r"));
    }

    // While a script owns the line the operator and the socket are refused;
    // the script's own download takes the line from it and gives it back;
    // the line is free (and says so once) only when both have ended.
    void gateWhileAScriptOwns() {
        PtyPair pty;
        DriveSession link;
        link.Connect(Request(pty.SlavePath()));
        QSignalSpy freed(&link, &DriveSession::LineFreed);
        QCOMPARE(link.ClaimForScript(), Refusal::None);
        QCOMPARE(link.ClaimForScript(), Refusal::ScriptOwns);
        for (Owner owner : {Owner::Operator, Owner::Remote}) {
            QCOMPARE(link.Write(owner, "/2\r"), Refusal::ScriptOwns);
        }
        QCOMPARE(link.BeginDownload(commands::DownloadKind::Overlay), Refusal::ScriptOwns);
        QCOMPARE(link.Write(Owner::Script, "S\r"), Refusal::None);

        QCOMPARE(link.BeginDownload(commands::DownloadKind::Overlay, Owner::Script), Refusal::None);
        QCOMPARE(link.Write(Owner::Script, "X\r"), Refusal::DownloadOwns);
        link.CancelDownload();
        QCOMPARE(freed.size(), 0);
        QCOMPARE(link.MayWrite(Owner::Operator), Refusal::ScriptOwns);

        link.ReleaseScript();
        QCOMPARE(freed.size(), 1);
        QCOMPARE(link.Write(Owner::Remote, "R\r"), Refusal::None);
        QCOMPARE(pty.ReadUntilQuiet(), QByteArray("S\re0,0\rR\r"));
    }

    // A paced download stopped while the far end is slow: the window's
    // thread never waits on the line (the drive reads nothing for a while),
    // the transfer ends on a block boundary without the closing commands,
    // and a write after it follows the last block whole.
    void pacedDownloadAndStop() {
        PtyPair pty;
        DriveSession link;
        link.Connect(Request(pty.SlavePath()));
        const QByteArray data = Pattern(2048 * 200);
        const QString path = WriteFile(QStringLiteral("fw.bin"), data);
        QSignalSpy progress(&link, &DriveSession::DownloadProgress);
        QSignalSpy ended(&link, &DriveSession::DownloadEnded);

        QCOMPARE(link.BeginDownload(commands::DownloadKind::Overlay), Refusal::None);
        link.StartDownload(path.toStdString());
        const QByteArray head = "e0,0\rfw.bin:" + QByteArray::number(data.size()) + "[BEGIN]";
        QByteArray got = pty.ReadAtLeast(int(head.size()) + 2048);
        QVERIFY(got.startsWith(head + data.left(2048)));
        // The drive now takes nothing; the pseudo-terminal fills and the
        // writer waits in a write, not this thread.
        QTRY_VERIFY(link.DownloadSending());
        QTRY_VERIFY(!progress.isEmpty());
        // The pseudo-terminal takes blocks faster than a line could: the
        // rate shown is no faster than 9600 bit/s carries.
        QTRY_VERIFY(progress.last()[2].value<download::TransferProgress>().bytesPerSecond);
        for (const QList<QVariant>& report : progress) {
            const auto shown = report[2].value<download::TransferProgress>();
            QVERIFY(!shown.bytesPerSecond || *shown.bytesPerSecond <= 960.0);
        }
        link.StopDownload();
        QVERIFY(!link.DownloadRunning());
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended[0][0].value<session::DownloadEnd>().state,
                 download::RamDownload::State::Stopped);
        QCOMPARE(link.Write(Owner::Operator, "/2\r"), Refusal::None);

        got += pty.ReadUntilQuiet(500);
        QVERIFY(got.endsWith("/2\r"));
        const QByteArray sent = got.mid(head.size(), got.size() - head.size() - 3);
        QCOMPARE(sent.size() % 2048, 0);
        QVERIFY(sent.size() < data.size());
        QVERIFY(sent == data.left(sent.size()));
    }

    void lostWithoutAWait() {
        PtyPair pty;
        DriveSession link;
        QSignalSpy lost(&link, &DriveSession::Lost);
        link.Connect(Request(pty.SlavePath()));
        pty.CloseMaster();
        QTRY_COMPARE(lost.size(), 1);
        QVERIFY(lost[0][0].toString().contains(pty.SlavePath()));
        QVERIFY(lost[0][1].toBool());  // the device went
        QVERIFY(!lost[0][2].toBool()); // nobody to wait for: no finder
        QCOMPARE(link.State(), LinkState::Idle);
        QVERIFY(!link.IsOpen());
    }

    // The drive unplugged and back behind the same link: the session opens
    // it again at the same rate, the log goes on in the same files.
    void lostAndReconnected() {
        QTemporaryDir links;
        const QString linkPath = links.filePath(QStringLiteral("drive"));
        drivesim::SimOptions options;
        options.symlinkPath = linkPath.toStdString();
        options.keepTranscript = true;
        drivesim::DriveSim drive(options);
        std::string error;
        QVERIFY2(drive.start(error), error.c_str());

        QTemporaryDir logs;
        DriveSession link;
        LinkFinder finder(linkPath);
        link.SetPortFinder(&finder);
        QSignalSpy lost(&link, &DriveSession::Lost);
        QSignalSpy resumed(&link, &DriveSession::Resumed);
        session::ConnectRequest request = Request(linkPath, &logs);
        request.rate = serial::TBaudRate::br19200;
        link.Connect(request);
        const sessionlog::SessionLog* log = link.Log();

        drive.unplug();
        QTRY_COMPARE(lost.size(), 1);
        QVERIFY(lost[0][2].toBool());
        QCOMPARE(link.State(), LinkState::LostWaiting);
        QVERIFY(link.ReconnectPending());
        link.TryReconnect(); // not back yet
        QVERIFY(resumed.isEmpty());

        QVERIFY2(drive.plugIn(error), error.c_str());
        link.TryReconnect();
        QCOMPARE(resumed.size(), 1);
        QCOMPARE(resumed[0][0].toString(), QStringLiteral("drive"));
        QCOMPARE(link.State(), LinkState::Connected);
        QCOMPARE(link.Port().BaudRate(), serial::TBaudRate::br19200);
        QCOMPARE(link.Log(), log);
        drive.clearTranscript();
        link.Write(Owner::Operator, "/2\r");
        QTRY_COMPARE(QByteArray::fromStdString(drive.transcript()), QByteArray("/2\r"));
    }

    void reconnectWindowEnds() {
        QTemporaryDir links;
        const QString linkPath = links.filePath(QStringLiteral("drive"));
        drivesim::SimOptions options;
        options.symlinkPath = linkPath.toStdString();
        drivesim::DriveSim drive(options);
        std::string error;
        QVERIFY2(drive.start(error), error.c_str());
        DriveSession link;
        LinkFinder finder(linkPath);
        link.SetPortFinder(&finder);
        link.SetReconnectWindow(200);
        QSignalSpy abandoned(&link, &DriveSession::ReconnectAbandoned);
        link.Connect(Request(linkPath));
        drive.unplug();
        QTRY_VERIFY(link.ReconnectPending());
        QTRY_COMPARE(abandoned.size(), 1);
        QCOMPARE(link.State(), LinkState::Idle);
        QVERIFY(!link.ReconnectPending());
    }
};

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
