// Scripts against the simulated drive through the drive session: the
// examples a technician keeps, the speed change, a RAM download and notes
// through the session's link, and the program's run without a window (its
// exit statuses, output streams and SIGTERM).
#include "script/ScriptRun.h"
#include "session/DriveSession.h"
#include "session/ScriptSessionLink.h"
#include "tools/drive-sim/DriveSim.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <optional>
#include <random>

using script::ScriptOutcome;
using Kind = script::ScriptOutcome::Kind;
using Notes = std::vector<std::string>;

namespace {

QByteArray ReadLog(const QTemporaryDir& logs) {
    const QStringList names = QDir(logs.path()).entryList({QStringLiteral("*.log")});
    if (names.size() != 1) {
        qFatal("expected one readable log, found %lld", static_cast<long long>(names.size()));
    }
    QFile f(logs.filePath(names.front()));
    if (!f.open(QIODevice::ReadOnly)) {
        qFatal("cannot read the log");
    }
    return f.readAll();
}

class Drive {
public:
    explicit Drive(drivesim::SimOptions options = {}) : sim_(WithTranscript(options)) {
        std::string error;
        if (!sim_.start(error)) {
            qFatal("drive: %s", error.c_str());
        }
    }
    drivesim::DriveSim& sim() { return sim_; }
    std::string path() const { return sim_.slavePath(); }

    struct Result {
        ScriptOutcome outcome;
        Notes notes;    // as the consoles get them
        QByteArray log; // the readable session log
    };
    // Runs text on a session of its own (with a log), through the script's
    // link, to its end; the session is closed before this returns.
    Result run(const std::string& name, const std::string& text) {
        QTemporaryDir logs;
        Result result;
        {
            session::DriveSession session;
            session::ConnectRequest request;
            request.port = path();
            request.logFolder = logs.path().toStdString();
            session.Connect(request);
            session.SetRateText(QStringLiteral("9600"));
            std::atomic<script::ScriptRun*> receiver{nullptr};
            script::LinkEvents events;
            events.received = [&receiver](std::string_view bytes) {
                if (script::ScriptRun* r = receiver.load()) {
                    r->received(bytes);
                }
            };
            std::optional<script::ScriptRun> run;
            events.broken = [&run](const std::string& why) { run->fail(why); };
            session::ScriptSessionLink link(session, std::move(events));
            QObject::connect(&link, &session::ScriptSessionLink::Noted,
                             [&](const QString& t) { result.notes.push_back(t.toStdString()); });
            run.emplace(link);
            receiver.store(&*run);
            if (link.Claim() != session::Refusal::None) {
                qFatal("the line was not free");
            }
            std::optional<ScriptOutcome> out;
            QObject::connect(&*run, &script::ScriptRun::finished,
                             [&](const ScriptOutcome& o) { out = o; });
            // A loop of its own, as the program runs: a wait that polls
            // would slow the script's calls down to its polling.
            QEventLoop loop;
            QObject::connect(&*run, &script::ScriptRun::finished, &loop, &QEventLoop::quit);
            QTimer::singleShot(60000, &loop, &QEventLoop::quit);
            run->start({name, text});
            loop.exec();
            if (!out) {
                qFatal("the script did not end");
            }
            result.outcome = *out;
            link.StopReceiving();
            run.reset();
            session.Drain(std::chrono::seconds(5));
        }
        result.log = ReadLog(logs);
        return result;
    }

private:
    static drivesim::SimOptions WithTranscript(drivesim::SimOptions o) {
        o.keepTranscript = true;
        return o;
    }
    drivesim::DriveSim sim_;
};

std::string ReadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        qFatal("cannot read %s", qPrintable(path));
    }
    return f.readAll().toStdString();
}

QString WriteFile(const QTemporaryDir& dir, const char* name, const std::string& bytes) {
    const QString path = dir.filePath(QString::fromUtf8(name));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(bytes.data(), static_cast<qint64>(bytes.size())) != qint64(bytes.size())) {
        qFatal("cannot write %s", qPrintable(path));
    }
    return path;
}

struct Tool {
    int status = -1;
    std::string out;
    std::string err;
};

// The program without a window, with a session log of its own.
void StartProgram(QProcess& p, const QTemporaryDir& state, const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        env.remove(QLatin1String(name));
    }
    env.insert(QStringLiteral("XDG_STATE_HOME"), state.path());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VORNIK_EXE), args);
}

QStringList Headless(const std::string& port, const QString& scriptPath) {
    return {QStringLiteral("--port"), QString::fromStdString(port), QStringLiteral("--script"),
            scriptPath, QStringLiteral("--no-window")};
}

// Runs the program without a window on port and script to its end.
Tool RunTool(const std::string& port, const QString& scriptPath) {
    QTemporaryDir state;
    QProcess p;
    StartProgram(p, state, Headless(port, scriptPath));
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        qFatal("the program did not end normally");
    }
    return {p.exitCode(), p.readAllStandardOutput().toStdString(),
            p.readAllStandardError().toStdString()};
}

} // namespace

class ScriptSimTest : public QObject {
    Q_OBJECT

private slots:
    void examples();
    void rateChange();
    void fastWritesAllGoOut();
    void downloadIsByteExactAndPaced();
    void headlessStatuses();
    void headlessLostPortFails();
    void headlessSigtermStopsBetweenWrites();
};

void ScriptSimTest::examples() {
    struct Case {
        const char* file;
        std::string heard;
        Notes notes;
    };
    const Case cases[] = {
        {"identity-and-smart.lua",
         "\x1a/1\rM\rN5\r",
         {"model VSD-4000A, serial 5VK0SIM1", "attribute 07 (seek error rate): value 78, worst 60",
          "temperature now 36 C, highest 45 C", "1 attribute(s) at 80 or below"}},
        {"defect-lists.lua",
         "\x1a/1\rN7\rN9\r",
         {"grown defects: 3, of them pending: 1", "factory defects: 3000"}},
        {"event-logs.lua",
         "\x1a/1\rN8\rNA\r",
         {"event at hour 7723: write fault, head 1", "event at hour 7730: servo unsafe, head 1",
          "health at hour 7901: temperature peak 51 C"}},
    };
    for (const Case& c : cases) {
        Drive drive;
        const QString path = QStringLiteral(EXAMPLES_DIR "/") + QString::fromUtf8(c.file);
        const Drive::Result r = drive.run(c.file, ReadFile(path));
        QVERIFY2(r.outcome.kind == Kind::Ended, r.outcome.message.c_str());
        QCOMPARE(r.notes, c.notes);
        // Each note is in the session log too, marked as the script's.
        for (const std::string& note : c.notes) {
            QVERIFY2(r.log.contains(QByteArray(" -- script: ") + note.c_str() + '\n'),
                     r.log.constData());
        }
        // Nothing reached the drive that the script did not send.
        QCOMPARE(drive.sim().transcript(), c.heard);
    }
}

void ScriptSimTest::rateChange() {
    Drive drive;
    Drive::Result r = drive.run("t.lua", R"(write("\26") assert(prompt(5))
        rate(115200)
        note(select(2, assert(expect("Line rate now %d+", 5)))))");
    QVERIFY2(r.outcome.kind == Kind::Ended, r.outcome.message.c_str());
    QCOMPARE(r.notes, Notes{"Line rate now 115200"});
    QCOMPARE(drive.sim().transcript(), std::string("\x1a/T"
                                                   "B1152\r"));

    // A rate the drive has no command for is refused before anything goes out.
    drive.sim().clearTranscript();
    r = drive.run("t.lua", "\nrate(12345)");
    QCOMPARE(r.outcome.kind, Kind::Failed);
    QCOMPARE(r.outcome.message, std::string("t.lua:2: the drive has no command for 12345 bit/s"));
    QCOMPARE(drive.sim().transcript(), std::string());
}

// A script that writes faster than the line carries waits for each write to
// go: with the drive reading behind and the pseudo-terminal full, many more
// writes than the writer's queue holds all reach the drive, in order, and
// none is refused. The prompt after them shows the drive has read them all.
void ScriptSimTest::fastWritesAllGoOut() {
    drivesim::SimOptions slow;
    slow.lineRate = 460800;
    Drive drive(slow);
    const std::string text = R"(write("\26") assert(prompt(5))
        local s = string.rep("x", 19)
        for i = 1, 2000 do write(s .. i % 10) end
        send("") assert(prompt(20)))";
    const Drive::Result r = drive.run("t.lua", text);
    QVERIFY2(r.outcome.kind == Kind::Ended, r.outcome.message.c_str());
    std::string expected = "\x1a";
    for (int i = 1; i <= 2000; ++i) {
        expected += std::string(19, 'x') + char('0' + i % 10);
    }
    QCOMPARE(drive.sim().transcript(), expected + "\r");

    // The same without a window, where the program's own link passes on.
    drive.sim().clearTranscript();
    QTemporaryDir dir;
    const Tool t = RunTool(drive.path(), WriteFile(dir, "flood.lua", text));
    QCOMPARE(t.status, 0);
    QCOMPARE(drive.sim().transcript(), expected + "\r");
}

void ScriptSimTest::downloadIsByteExactAndPaced() {
    drivesim::SimOptions options;
    options.terminal.minBlockGap = std::chrono::milliseconds(5);
    Drive drive(options);
    QTemporaryDir dir;
    std::string data(5000, '\0');
    std::mt19937 random(7);
    for (char& c : data) {
        c = static_cast<char>(random());
    }
    const QString file = WriteFile(dir, "fw.bin", data);
    const std::string text = "write('\\26') assert(prompt(5))\n"
                             "assert(download('" +
                             file.toStdString() +
                             "'))\n"
                             "note(select(2, assert(expect('RAM load [^\\r]*', 10))))\n"
                             "local ok, why = download('" +
                             dir.path().toStdString() +
                             "/none')\n"
                             "note(tostring(ok))";
    const Drive::Result r = drive.run("t.lua", text);
    QVERIFY2(r.outcome.kind == Kind::Ended, r.outcome.message.c_str());
    const auto reports = drive.sim().loadReports();
    QCOMPARE(reports.size(), std::size_t(1));
    QVERIFY2(reports[0].ok, reports[0].error.c_str()); // also: every block came paced
    QCOMPARE(reports[0].crc32, drivesim::crc32(0, data));
    const std::string head = "\x1a"
                             "e0,0\rfw.bin:5000[BEGIN]";
    const std::string heard = drive.sim().transcript();
    QCOMPARE(heard.substr(0, head.size()), head);
    QCOMPARE(heard.substr(head.size(), data.size()), data);
    // The second download's file is missing: its opening command went out
    // (as the menu item's does before the file is picked), and nothing more.
    QCOMPARE(heard.substr(head.size() + data.size()), std::string("[END]b,,22\rc\re0,0\r"));
    QCOMPARE(r.notes.size(), std::size_t(2));
    QVERIFY(r.notes[0].starts_with("RAM load ok: overlay \"fw.bin\", 5000 bytes"));
    QCOMPARE(r.notes[1], std::string("nil"));
}

void ScriptSimTest::headlessStatuses() {
    Drive drive;
    QTemporaryDir dir;
    const QString ok = WriteFile(dir, "ok.lua",
                                 "write('\\26') assert(prompt(5))\n"
                                 "send('j') assert(expect('Link check ok', 5))\n"
                                 "note('linked')\n");
    Tool t = RunTool(drive.path(), ok);
    QCOMPARE(t.status, 0);
    QVERIFY2(t.out.find("j\r\nLink check ok\r\n") != std::string::npos, t.out.c_str());
    QCOMPARE(t.err, std::string("linked\n"));

    const QString failing = WriteFile(dir, "fail.lua", "note('a')\nfail('drive set aside')\n");
    t = RunTool(drive.path(), failing);
    QCOMPARE(t.status, 1);
    QCOMPARE(t.err, "a\n" + failing.toStdString() + ":2: drive set aside\n");

    const QString syntax = WriteFile(dir, "syntax.lua", "\n\nsend('x'\n");
    t = RunTool(drive.path(), syntax);
    QCOMPARE(t.status, 1);
    QCOMPARE(t.err,
             syntax.toStdString() + ":4: ')' expected (to close '(' at line 3) near <eof>\n");

    drive.sim().clearTranscript();
    const QString missing = dir.filePath(QStringLiteral("none.lua"));
    t = RunTool(drive.path(), missing);
    QCOMPARE(t.status, 2);
    QCOMPARE(t.err, missing.toStdString() + ": No such file or directory\n");
    const QString binary = WriteFile(dir, "binary.lua", std::string("send('j')\0", 10));
    t = RunTool(drive.path(), binary);
    QCOMPARE(t.status, 2);
    QCOMPARE(drive.sim().transcript(),
             std::string()); // a script that cannot run never opens the port

    // A dry run on the program's own simulated drive.
    {
        QTemporaryDir state;
        QProcess p;
        StartProgram(p, state,
                     {QStringLiteral("--simulate"), QStringLiteral("--script"), ok,
                      QStringLiteral("--no-window")});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(p.readAllStandardError(), QByteArray("linked\n"));
        // The session log is kept as in the window, the note in it.
        const QDir sessions(state.filePath(QStringLiteral("vornik/sessions")));
        const QStringList logs = sessions.entryList({QStringLiteral("*.log")});
        QCOMPARE(logs.size(), 1);
        QFile log(sessions.filePath(logs.front()));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains(" -- script: linked\n"));
    }

    const std::string nowhere = dir.filePath(QStringLiteral("ttyNONE")).toStdString();
    t = RunTool(nowhere, ok);
    QCOMPARE(t.status, 3);
    QCOMPARE(t.err, nowhere + ": Попытка открыть несуществующий COM-порт\n");
}

// The drive's cable pulled while the script waits: it fails, naming the
// loss, and the program ends.
void ScriptSimTest::headlessLostPortFails() {
    Drive drive;
    QTemporaryDir dir;
    const QString hold = WriteFile(dir, "hold.lua",
                                   "write('\\26') assert(prompt(5)) note('holding')\n"
                                   "wait(600000)\n");
    QTemporaryDir state;
    QProcess p;
    StartProgram(p, state, Headless(drive.path(), hold));
    QByteArray err;
    QVERIFY(QTest::qWaitFor(
        [&] {
            err += p.readAllStandardError();
            return err == "holding\n";
        },
        30000));
    drive.sim().unplug();
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 1);
    const std::string said = p.readAllStandardError().toStdString();
    QVERIFY2(said.starts_with(hold.toStdString() + ": ") && said.ends_with("\n") &&
                 said.size() > hold.toStdString().size() + 3,
             said.c_str());
}

void ScriptSimTest::headlessSigtermStopsBetweenWrites() {
    Drive drive;
    QTemporaryDir dir;
    // A tight loop of writes: SIGTERM still ends it, with its own message.
    const QString flood = WriteFile(
        dir, "flood.lua", "write('\\26')\nwhile true do write(string.rep('z', 1000)) end\n");
    QProcess p;
    QTemporaryDir state;
    const auto start = [&](const QString& script) {
        StartProgram(p, state, Headless(drive.path(), script));
    };
    start(flood);
    QVERIFY(QTest::qWaitFor([&] { return drive.sim().transcript().size() > 20000; }, 30000));
    p.terminate(); // SIGTERM
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 1);
    QCOMPARE(p.readAllStandardError().toStdString(),
             flood.toStdString() + ": stopped by SIGTERM\n");
    // The drive may still be reading what the pseudo-terminal held.
    std::string heard = drive.sim().transcript();
    for (;;) {
        QTest::qWait(300);
        const std::string later = drive.sim().transcript();
        if (later == heard) {
            break;
        }
        heard = later;
    }
    QCOMPARE(heard.find_first_not_of('z', 1), std::string::npos);

    // Stopped once the drive has read five writes: exactly those, whole.
    // (The close waits for what the port still holds to go out: see
    // DriveSession::Drain; the stop itself falls between writes, as the fake
    // link's test shows byte for byte.)
    drive.sim().clearTranscript();
    const QString five =
        WriteFile(dir, "five.lua",
                  "write('\\26')\nfor i = 1, 5 do write(string.rep('z', 1000)) end\n"
                  "note('five')\nwhile true do write('') end\n");
    start(five);
    QByteArray err;
    QVERIFY(QTest::qWaitFor(
        [&] {
            err += p.readAllStandardError();
            return err == "five\n" && drive.sim().transcript().size() == 5001;
        },
        30000));
    p.terminate();
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 1);
    QCOMPARE(drive.sim().transcript(), "\x1a" + std::string(5000, 'z'));

    // A script stuck inside one pattern match that backtracks for ever:
    // the port is closed and the process ends all the same.
    const QString stuck = WriteFile(dir, "stuck.lua",
                                    "note('matching')\n"
                                    "string.find(string.rep('a', 100000), '.-.-.-.-b')\n");
    start(stuck);
    err.clear();
    QVERIFY(QTest::qWaitFor(
        [&] {
            err += p.readAllStandardError();
            return err == "matching\n";
        },
        30000));
    p.terminate();
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 1);
    QCOMPARE(p.readAllStandardError().toStdString(),
             stuck.toStdString() +
                 ": stopped by SIGTERM inside a library call that would not end\n");

    // The port was let go: it opens again at once.
    session::DriveSession again;
    session::ConnectRequest request;
    request.port = drive.path();
    request.log = false;
    again.Connect(request);
    QVERIFY(again.IsOpen());
}

QTEST_GUILESS_MAIN(ScriptSimTest)
#include "test_script_sim.moc"
