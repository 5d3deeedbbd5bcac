// SIGTERM, SIGINT and SIGHUP sent to the real program during traffic: it
// ends as a quit (status 128 + the signal), with every byte it read in the
// raw log and the log's end written, its lock file gone and nothing sent
// to the drive; a second signal ends a quit that hangs.
#include "app/QuitSignals.h"
#include "tests/sessionlog/LogFiles.h"
#include "tests/support/PtyPair.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {

// What the kernel may still hold between our write to the pty and the
// program's read (the tty's input buffers) when the port is closed.
constexpr int kPtyBuffers = 128 * 1024;

// The program with the operator played by the preloaded driver, its own
// state folder (session logs) and no display.
class Program {
public:
    // wrapper: a program that runs ours with its own arguments (nohup).
    explicit Program(const QStringList& args, const QProcessEnvironment& extra = {},
                     const QString& wrapper = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_STATE_HOME", state_.path());
        env.insert("LD_PRELOAD", QStringLiteral(QUIT_DRIVER));
        // In a sanitizer build the driver comes before the runtime, which the
        // program loads all the same; the runtime's check of that order is moot.
        const QString asan = env.value("ASAN_OPTIONS");
        env.insert("ASAN_OPTIONS",
                   (asan.isEmpty() ? QString() : asan + ':') + "verify_asan_link_order=0");
        for (const QString& name : extra.keys()) {
            env.insert(name, extra.value(name));
        }
        process_.setProcessEnvironment(env);
        if (wrapper.isEmpty()) {
            process_.start(QStringLiteral(VORNIK_EXE), args);
        } else {
            process_.start(wrapper, QStringList{QStringLiteral(VORNIK_EXE)} + args);
        }
    }
    ~Program() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    QProcess& Process() { return process_; }
    pid_t Pid() { return static_cast<pid_t>(process_.processId()); }
    void Send(int signo) { ::kill(Pid(), signo); }

    // Waits for the driver's "driver: WHAT" line; false after timeoutMs.
    bool Reached(const char* what, int timeoutMs = 20000) {
        const QByteArray line = QByteArray("driver: ") + what + '\n';
        QElapsedTimer clock;
        clock.start();
        while (!stderr_.contains(line) && clock.elapsed() < timeoutMs) {
            process_.waitForReadyRead(50);
            stderr_ += process_.readAllStandardError();
            if (process_.state() == QProcess::NotRunning) {
                return stderr_.contains(line);
            }
        }
        return stderr_.contains(line);
    }

    QByteArray Stderr() { return stderr_ += process_.readAllStandardError(); }

    // The one raw log of the run.
    QString RawLog() const {
        const QString folder = state_.path() + "/vornik/sessions";
        for (const QString& name : FilesIn(folder)) {
            if (name.endsWith(".raw")) {
                return folder + '/' + name;
            }
        }
        return {};
    }

    // The lock files in /var/lock that name this process.
    QStringList LockFiles() {
        QStringList held;
        const QDir locks(QStringLiteral("/var/lock"));
        for (const QString& name : locks.entryList({"LCK..*"}, QDir::Files | QDir::System)) {
            QFile file(locks.filePath(name));
            if (file.open(QIODevice::ReadOnly) && file.readAll().trimmed().toLongLong() == Pid()) {
                held << file.fileName();
            }
        }
        return held;
    }

private:
    QTemporaryDir state_;
    QProcess process_;
    QByteArray stderr_;
};

QByteArray Pattern(qsizetype size, int seed) {
    QByteArray data(size, '\0');
    for (qsizetype i = 0; i < size; ++i) {
        data[i] = static_cast<char>((i * 131 + i / 509 + seed) & 0xff);
    }
    return data;
}

// Writes what the master takes of data from offset on, until `until` bytes
// are written or ms have passed; returns the new offset.
qsizetype Flood(int master, const QByteArray& data, qsizetype offset, qsizetype until, int ms) {
    QElapsedTimer clock;
    clock.start();
    until = std::min(until, data.size());
    while (clock.elapsed() < ms && offset < until) {
        const ssize_t n = ::write(master, data.constData() + offset,
                                  static_cast<size_t>(std::min<qsizetype>(4096, until - offset)));
        if (n > 0) {
            offset += n;
        } else if (errno == EAGAIN) {
            ::usleep(200);
        } else {
            break;
        }
    }
    return offset;
}

bool EndsAsQuit(QProcess& process, int signo) {
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 128 + signo;
}

void CheckLogEnd(const QList<RawRecord>& records) {
    QVERIFY(!records.isEmpty());
    QCOMPARE(records.back().kind, 'N');
    QCOMPARE(records.back().bytes, QByteArray("session ended"));
}

} // namespace

class TestQuitSignals : public QObject {
    Q_OBJECT

private slots:
    void signals_data() {
        QTest::addColumn<int>("signo");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    // The drive floods the line; the signal comes in the middle of it.
    void duringFlood_data() { signals_data(); }
    void duringFlood() {
        QFETCH(int, signo);
        PtyPair pty;
        Program program({"--port", pty.SlavePath()});
        QVERIFY2(program.Reached("connected"), program.Stderr().constData());
        const QStringList locks = program.LockFiles();
        QCOMPARE(locks.size(), 1);

        const QByteArray data = Pattern(64 << 20, signo);
        // Far more than the kernel can hold back, so that a loss shows.
        const qsizetype sentBefore = Flood(pty.MasterFd(), data, 0, 8 * kPtyBuffers, 20000);
        QCOMPARE(sentBefore, 8 * kPtyBuffers);
        program.Send(signo);
        Flood(pty.MasterFd(), data, sentBefore, data.size(), 200);

        QVERIFY2(EndsAsQuit(program.Process(), signo), program.Stderr().constData());
        QVERIFY(!QFile::exists(locks.front()));
        QList<RawRecord> records;
        QString why;
        QVERIFY2(ReadRaw(program.RawLog(), records, why), qPrintable(why));
        const QByteArray received = Payloads(records, 'R');
        QVERIFY2(received.size() >= sentBefore - kPtyBuffers,
                 qPrintable(
                     QStringLiteral("%1 of %2 bytes logged").arg(received.size()).arg(sentBefore)));
        QVERIFY(received == data.left(received.size()));
        QCOMPARE(Payloads(records, 'S'), QByteArray()); // nothing went to the drive
        CheckLogEnd(records);
        QCOMPARE(pty.ReadUntilQuiet(100), QByteArray());
    }

    // A paced download on the simulated drive stops as "停止" stops it and
    // the drive ends with the program.
    void duringDownload_data() { signals_data(); }
    void duringDownload() {
        QFETCH(int, signo);
        QTemporaryDir dir;
        const QByteArray image = Pattern(64 * 1024, signo);
        QFile file(dir.filePath("image.bin"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(image), image.size());
        file.close();
        QProcessEnvironment env;
        env.insert("VORNIK_DRIVER_FILE", file.fileName());
        Program program({"--simulate-rate", "9600"}, env);
        QVERIFY2(program.Reached("sending", 40000), program.Stderr().constData());
        const QStringList locks = program.LockFiles();
        QCOMPARE(locks.size(), 1);
        program.Send(signo);

        QVERIFY2(EndsAsQuit(program.Process(), signo), program.Stderr().constData());
        QVERIFY2(program.Stderr().contains("driver: status at quit: 下载已停止 — "),
                 program.Stderr().constData());
        QVERIFY(!QFile::exists(locks.front()));
        QList<RawRecord> records;
        QString why;
        QVERIFY2(ReadRaw(program.RawLog(), records, why), qPrintable(why));
        const QByteArray sentBytes = Payloads(records, 'S');
        QVERIFY(sentBytes.contains(image.left(256)));
        QVERIFY2(sentBytes.size() < image.size(), "the transfer went on to its end");
        CheckLogEnd(records);
    }

    // A dialog is open: the quit closes it, and what the program would do
    // once it has closed never reaches the drive.
    void withDialogOpen_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("signo");
        QTest::newRow("a download's file dialog, SIGTERM") << "overley1" << int(SIGTERM);
        QTest::newRow("a window that writes once closed, SIGTERM") << "N29" << int(SIGTERM);
        QTest::newRow("a window that writes once closed, SIGHUP") << "N29" << int(SIGHUP);
    }
    void withDialogOpen() {
        QFETCH(QString, item);
        QFETCH(int, signo);
        PtyPair pty;
        QProcessEnvironment env;
        env.insert("VORNIK_DRIVER_OPEN", item);
        Program program({"--port", pty.SlavePath()}, env);
        QVERIFY2(program.Reached("dialog open"), program.Stderr().constData());
        const QStringList locks = program.LockFiles();
        QCOMPARE(locks.size(), 1);
        const QByteArray before = pty.ReadUntilQuiet(300);
        program.Send(signo);

        QVERIFY2(EndsAsQuit(program.Process(), signo), program.Stderr().constData());
        QCOMPARE(pty.ReadUntilQuiet(100), QByteArray());
        QVERIFY(!QFile::exists(locks.front()));
        QList<RawRecord> records;
        QString why;
        QVERIFY2(ReadRaw(program.RawLog(), records, why), qPrintable(why));
        QCOMPARE(Payloads(records, 'S'), before);
        CheckLogEnd(records);
    }

    // The kernel gives a signal sent to the process to any thread that
    // does not block it; here only another thread can take it.
    void takenByAnotherThread() {
        QuitSignals quit;
        QVERIFY(quit.Installed());
        QSignalSpy received(&quit, &QuitSignals::Received);
        sigset_t term;
        sigemptyset(&term);
        sigaddset(&term, SIGTERM);
        sigset_t old;
        pthread_sigmask(SIG_BLOCK, &term, &old);
        std::atomic<bool> ready{false};
        std::atomic<bool> done{false};
        std::thread other([&] {
            pthread_sigmask(SIG_UNBLOCK, &term, nullptr);
            ready = true;
            while (!done) {
                ::usleep(1000);
            }
        });
        while (!ready) {
            ::usleep(1000);
        }
        ::kill(::getpid(), SIGTERM);
        QTRY_COMPARE(received.count(), 1);
        done = true;
        other.join();
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
        QCOMPARE(received.front().front().toInt(), int(SIGTERM));
        QCOMPARE(QuitSignals::First(), int(SIGTERM));
    }

    // SIGXFSZ and the port's real-time signal keep their handlers; the
    // quit signals get theirs back when the object goes.
    void othersLeftAlone() {
        struct sigaction before[3]{};
        ::sigaction(SIGXFSZ, nullptr, &before[0]);
        ::sigaction(SIGRTMIN + 4, nullptr, &before[1]);
        ::sigaction(SIGTERM, nullptr, &before[2]);
        {
            QuitSignals quit;
            QVERIFY(quit.Installed());
            QuitSignals second;
            QVERIFY(!second.Installed());
            struct sigaction during {};
            ::sigaction(SIGTERM, nullptr, &during);
            QVERIFY(during.sa_handler != before[2].sa_handler);
        }
        int i = 0;
        for (int signo : {SIGXFSZ, SIGRTMIN + 4, int(SIGTERM)}) {
            struct sigaction after {};
            ::sigaction(signo, nullptr, &after);
            QCOMPARE(reinterpret_cast<void*>(after.sa_handler),
                     reinterpret_cast<void*>(before[i++].sa_handler));
        }
    }

    // A quit that hangs once its loop has ended still ends on the next
    // signal, at once and without cleaning up.
    void secondSignal_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::newRow("SIGTERM twice") << int(SIGTERM) << int(SIGTERM);
        QTest::newRow("SIGINT, then SIGTERM") << int(SIGINT) << int(SIGTERM);
        QTest::newRow("SIGHUP, then SIGINT") << int(SIGHUP) << int(SIGINT);
    }
    void secondSignal() {
        QFETCH(int, first);
        QFETCH(int, second);
        QProcessEnvironment env;
        env.insert("VORNIK_DRIVER_STUCK", "1");
        Program program({"--simulate"}, env);
        QVERIFY2(program.Reached("connected"), program.Stderr().constData());
        program.Send(first);
        QVERIFY2(program.Reached("stuck"), program.Stderr().constData());
        program.Send(second);
        QVERIFY(EndsAsQuit(program.Process(), second));
    }

    // Started with SIGHUP ignored (nohup), the program keeps it ignored.
    void ignoredStaysIgnored() {
        Program program({"--simulate"}, {}, QStringLiteral("nohup"));
        QVERIFY2(program.Reached("connected"), program.Stderr().constData());
        program.Send(SIGHUP);
        QVERIFY(!program.Process().waitForFinished(1000));
        program.Send(SIGTERM);
        QVERIFY(EndsAsQuit(program.Process(), SIGTERM));
    }
};

QTEST_MAIN(TestQuitSignals)
#include "test_quitsignals.moc"
