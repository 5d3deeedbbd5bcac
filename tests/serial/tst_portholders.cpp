// Ports held by other programs: UUCP lock files, descriptors found under
// /proc (in fake trees and of real processes), and what a connect then says.
#include "PtyFixture.h"

#include "serial/EComPort.h"
#include "serial/LockFile.h"
#include "serial/PortHolders.h"
#include "serial/TBComPort.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace serial;
namespace fs = std::filesystem;

Q_DECLARE_METATYPE(std::string)

namespace {

QString Text(const std::string& s) {
    return QString::fromStdString(s);
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

std::string Hdb(pid_t pid) {
    char text[16];
    std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(pid));
    return text;
}

std::string Binary(pid_t pid) {
    const std::int32_t value = pid;
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// A program run beside the test until the test ends it. Started with fork
// and exec rather than QProcess, whose way of starting children the thread
// sanitizer cannot follow.
class Child {
public:
    Child(const std::string& program, const std::vector<std::string>& args = {}) {
        std::vector<std::string> all{program};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // Closed by the exec: once it reads as closed, the program runs
        // under its own name.
        int started[2];
        if (pipe2(started, O_CLOEXEC) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            execvp(argv[0], argv.data());
            _exit(127);
        }
        close(started[1]);
        char c;
        while (read(started[0], &c, 1) < 0 && errno == EINTR) {
        }
        close(started[0]);
    }
    ~Child() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t Pid() const { return pid_; }
    bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

private:
    pid_t pid_ = -1;
};

// A PID that no process has: a child that has ended and been reaped.
pid_t GonePid() {
    const pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

std::string PtyNumber(const std::string& slave) {
    return slave.substr(slave.find_last_of('/') + 1);
}

// A fake /proc: processes with descriptor links to real device nodes, so
// that the device numbers are real.
class FakeProc {
public:
    FakeProc() : root_(dir_.path().toStdString()) {}
    const fs::path& Root() const { return root_; }
    std::string Path() const { return root_.string(); }

    void Process(pid_t pid, const std::string& comm) {
        fs::create_directories(Dir(pid) / "fd");
        fs::create_directories(Dir(pid) / "fdinfo");
        if (!comm.empty())
            WriteFile(Dir(pid) / "comm", comm + "\n");
    }
    void Fd(pid_t pid, int fd, const std::string& target) {
        fs::create_symlink(target, Dir(pid) / "fd" / std::to_string(fd));
    }
    // A pseudo-terminal master: /dev/ptmx with the tty-index it serves.
    void Master(pid_t pid, int fd, long ptyIndex) {
        Fd(pid, fd, "/dev/ptmx");
        WriteFile(Dir(pid) / "fdinfo" / std::to_string(fd),
                  "pos:\t0\nflags:\t02100002\nmnt_id:\t23\nino:\t89\ntty-index:\t" +
                      std::to_string(ptyIndex) + "\n");
    }

private:
    fs::path Dir(pid_t pid) const { return root_ / std::to_string(pid); }

    QTemporaryDir dir_;
    fs::path root_;
};

dev_t DeviceNumber(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_rdev;
}

// Opens a port on path with the given places to look, and returns what the
// refusal said ("" when it opened).
std::string Refusal(TBComPort& port, const std::string& path, const HolderSearch& where) {
    port.SetHolderSearch(where);
    port.SetPort(path);
    try {
        port.OpenPort();
        return "";
    } catch (const EComPort& e) {
        return e.what();
    }
}

} // namespace

class PortHoldersTest : public QObject {
    Q_OBJECT

private slots:
    void lockFileName_data() {
        QTest::addColumn<std::string>("device");
        QTest::addColumn<std::string>("name");
        QTest::newRow("USB adapter") << std::string("/dev/ttyUSB0") << std::string("LCK..ttyUSB0");
        QTest::newRow("pseudo-terminal") << std::string("/dev/pts/3") << std::string("LCK..pts_3");
        QTest::newRow("deeper below /dev") << std::string("/dev/serial/by-id/usb-FTDI")
                                           << std::string("LCK..serial_by-id_usb-FTDI");
        QTest::newRow("outside /dev") << std::string("/tmp/ttyV0") << std::string("LCK..ttyV0");
    }
    void lockFileName() {
        QFETCH(std::string, device);
        QFETCH(std::string, name);
        QCOMPARE(Text(LockFileName(device)), Text(name));
    }

    void lockFilePid_data() {
        QTest::addColumn<std::string>("content");
        QTest::addColumn<int>("pid");
        QTest::newRow("HDB form") << Hdb(4242) << 4242;
        QTest::newRow("no padding") << std::string("4242\n") << 4242;
        QTest::newRow("no newline") << std::string("  4242") << 4242;
        QTest::newRow("binary form") << Binary(4242) << 4242;
        QTest::newRow("empty") << std::string() << 0;
        QTest::newRow("blank") << std::string("          \n") << 0;
        QTest::newRow("text") << std::string("minicom\n") << 0;
        QTest::newRow("digits then text") << std::string("  12ab\n") << 0;
        QTest::newRow("negative") << std::string("-5\n") << 0;
        QTest::newRow("zero") << Hdb(0) << 0;
        QTest::newRow("too large") << std::string("99999999999\n") << 0;
        QTest::newRow("binary zero") << Binary(0) << 0;
    }
    void lockFilePid() {
        QFETCH(std::string, content);
        QFETCH(int, pid);
        QCOMPARE(LockFilePid(content), pid);
    }

    // What a lock found in place does to ours, and what each leaves behind.
    void lockFileInPlace_data() {
        QTest::addColumn<QString>("found"); // what the folder holds beforehand
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("taken");
        QTest::newRow("none") << "none" << false << true;
        QTest::newRow("live process") << "live" << true << false;
        QTest::newRow("live process, binary form") << "live binary" << true << false;
        QTest::newRow("stale") << "stale" << false << true;
        QTest::newRow("unreadable content") << "garbage" << true << false;
        QTest::newRow("this process") << "self" << false << false;
    }
    void lockFileInPlace() {
        QFETCH(QString, found);
        QFETCH(bool, held);
        QFETCH(bool, taken);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const fs::path path = dir.path().toStdString() + "/LCK..ttyUSB0";
        Child sleeper("sleep", {"60"});
        QVERIFY(sleeper.Running());
        std::string before;
        pid_t holder = 0;
        if (found == "live") {
            before = Hdb(holder = sleeper.Pid());
        } else if (found == "live binary") {
            before = Binary(holder = sleeper.Pid());
        } else if (found == "stale") {
            before = Hdb(GonePid());
        } else if (found == "garbage") {
            before = "minicom\n";
        } else if (found == "self") {
            before = Hdb(getpid());
        }
        if (found != "none")
            WriteFile(path, before);
        {
            LockFile lock(dir.path().toStdString(), "/dev/ttyUSB0");
            QCOMPARE(lock.Held(), held);
            QCOMPARE(lock.Taken(), taken);
            QCOMPARE(lock.Holder(), holder);
            QCOMPARE(Text(lock.Path()), Text(path.string()));
            QCOMPARE(Text(ReadFile(path)), Text(taken ? Hdb(getpid()) : before));
            if (taken)
                QCOMPARE(fs::status(path).permissions(),
                         fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                             fs::perms::others_read);
        }
        // Ours goes; anyone else's stays as it was.
        QCOMPARE(fs::exists(path), !taken);
        if (!taken)
            QCOMPARE(Text(ReadFile(path)), Text(before));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), taken ? 0 : 1);
    }

    // Without a lock folder we may write to, we go on without a lock of our
    // own but still keep away from a live one there.
    void lockFolderNotWritable() {
        LockFile missing("/nonexistent/vornik-locks", "/dev/ttyUSB0");
        QVERIFY(!missing.Held());
        QVERIFY(!missing.Taken());

        if (geteuid() == 0)
            QSKIP("root may write to any folder");
        QTemporaryDir dir;
        Child sleeper("sleep", {"60"});
        WriteFile(dir.path().toStdString() + "/LCK..ttyUSB0", Hdb(sleeper.Pid()));
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        LockFile lock(dir.path().toStdString(), "/dev/ttyUSB0");
        QVERIFY(lock.Held());
        QCOMPARE(lock.Holder(), sleeper.Pid());
        QVERIFY(QFile::setPermissions(dir.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // Who holds a pty slave in a fake /proc: a reader holds it; the process
    // with the master of the same pty is its other end; a master of another
    // pty excuses nothing; our own process, descriptors that are no device
    // and entries that are no process do not count.
    void holdersInFakeProc() {
        PtyFixture pty;
        QVERIFY(pty.ok());
        const std::string slave = pty.slavePath();
        const long index = std::stol(PtyNumber(slave));
        FakeProc proc;
        proc.Process(101, "cat");
        proc.Fd(101, 3, slave);
        proc.Process(102, "socat");
        proc.Master(102, 5, index);
        proc.Fd(102, 6, slave);
        proc.Process(103, "screen");
        proc.Master(103, 4, index + 1000);
        proc.Fd(103, 5, slave);
        proc.Process(104, "bash");
        proc.Fd(104, 0, "/dev/null");
        proc.Fd(104, 1, "socket:[4242]");
        proc.Fd(104, 2, "/nonexistent");
        proc.Process(getpid(), "vornik");
        proc.Fd(getpid(), 7, slave);
        proc.Process(105, "kworker");
        fs::remove(proc.Root() / "105" / "fd");
        proc.Process(106, "");
        proc.Fd(106, 9, slave);
        fs::create_directories(proc.Root() / "sys");
        fs::create_directory_symlink(proc.Root() / "101", proc.Root() / "self");

        const auto holders = FindPortHolders(proc.Path(), DeviceNumber(slave));
        QCOMPARE(holders.size(), std::size_t{3});
        QCOMPARE(holders[0].pid, 101);
        QCOMPARE(Text(holders[0].program), Text("cat"));
        QCOMPARE(holders[1].pid, 103);
        QCOMPARE(Text(holders[1].program), Text("screen"));
        QCOMPARE(holders[2].pid, 106);
        QCOMPARE(Text(holders[2].program), Text(""));
        QVERIFY(FindPortHolders("/nonexistent/proc", DeviceNumber(slave)).empty());
    }

    // What a refused connect says, and that it leaves the device, the other
    // program's lock and its TIOCEXCL as they were.
    void connectRefused_data() {
        QTest::addColumn<QString>("rival");
        QTest::addColumn<QString>("says"); // after the base text; %1 lock path, %2 PID
        QTest::newRow("open in another process") << "fd"
                                                 << ": cat (PID 101)";
        QTest::newRow("two processes") << "fd fd2"
                                       << ": cat (PID 101), screen (PID 103)";
        QTest::newRow("process without a name") << "fd unnamed"
                                                << ": PID 106";
        QTest::newRow("lock of a live process") << "lock"
                                                << ": sleep (PID %2), файл блокировки %1";
        QTest::newRow("lock naming nobody") << "garbage lock"
                                            << ": файл блокировки %1";
        QTest::newRow("lock and descriptor") << "lock fd"
                                             << ": cat (PID 101)";
        QTest::newRow("flock held, process named") << "flock fd"
                                                   << ": cat (PID 101)";
        QTest::newRow("flock held, nobody seen") << "flock"
                                                 << "";
    }
    void connectRefused() {
        QFETCH(QString, rival);
        QFETCH(QString, says);
        PtyFixture pty;
        QVERIFY(pty.ok());
        const std::string slave = pty.slavePath();
        FakeProc proc;
        QTemporaryDir locks;
        const std::string lockPath = locks.path().toStdString() + "/LCK..pts_" + PtyNumber(slave);
        Child sleeper("sleep", {"60"});
        const QStringList parts = rival.split(' ');
        for (const QString& part : parts) {
            if (part == "fd") {
                proc.Process(101, "cat");
                proc.Fd(101, 3, slave);
            } else if (part == "fd2") {
                proc.Process(103, "screen");
                proc.Fd(103, 4, slave);
            } else if (part == "unnamed") {
                fs::remove_all(proc.Root() / "101");
                proc.Process(106, "");
                proc.Fd(106, 4, slave);
            }
        }
        // The lock holder's name is read where it lives: in the real /proc.
        const bool fakeProcesses = parts.contains("fd");
        std::string lockBefore;
        if (parts.contains("lock"))
            WriteFile(lockPath, lockBefore = parts.contains("garbage") ? "?" : Hdb(sleeper.Pid()));
        std::optional<int> flocked;
        if (parts.contains("flock")) {
            flocked = open(slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
            QCOMPARE(flock(*flocked, LOCK_EX | LOCK_NB), 0);
        }

        TBComPort port;
        const std::string said = Refusal(
            port, slave,
            {fakeProcesses ? proc.Path() : std::string("/proc"), locks.path().toStdString()});
        const QString expected =
            Text(texts::kPortBusy) + QString(says)
                                         .replace("%1", Text(lockPath))
                                         .replace("%2", QString::number(sleeper.Pid()));
        QCOMPARE(Text(said), expected);
        QVERIFY(!port.IsOpen());
        QVERIFY(!TtyExclusive(slave));
        if (lockBefore.empty())
            QVERIFY(!fs::exists(lockPath));
        else
            QCOMPARE(Text(ReadFile(lockPath)), Text(lockBefore));
        if (flocked)
            close(*flocked);
    }

    // While connected our lock names us, under the name of the real device
    // behind a link; a close, a lost device and a failed open remove it.
    void ownLockWhileConnected() {
        PtyFixture pty;
        QVERIFY(pty.ok());
        QTemporaryDir locks;
        const HolderSearch where{"/proc", locks.path().toStdString()};
        const std::string link = locks.path().toStdString() + "/ttyLink";
        fs::create_symlink(pty.slavePath(), link);
        const fs::path lockPath =
            locks.path().toStdString() + "/LCK..pts_" + PtyNumber(pty.slavePath());
        TBComPort port;
        QCOMPARE(Text(Refusal(port, link, where)), Text(""));
        QCOMPARE(Text(ReadFile(lockPath)), Text(Hdb(getpid())));
        QVERIFY(port.ClosePort());
        QVERIFY(!fs::exists(lockPath));

        // A second port of this process is refused by the first one's flock,
        // and leaves the first one's lock alone.
        TBComPort first;
        std::atomic<bool> lost{false};
        first.OnDeviceLost = [&lost](PortError, const std::string&) { lost = true; };
        TBComPort second;
        QCOMPARE(Text(Refusal(first, link, where)), Text(""));
        QCOMPARE(Text(Refusal(second, link, where)), Text(texts::kPortBusy));
        QCOMPARE(Text(ReadFile(lockPath)), Text(Hdb(getpid())));

        pty.CloseMaster();
        QTRY_VERIFY(lost);
        QVERIFY(fs::exists(lockPath));
        QVERIFY(first.ClosePort());
        QVERIFY(!fs::exists(lockPath));

        // A character device that is no tty: refused after its lock was made.
        QCOMPARE(Text(Refusal(port, "/dev/null", where)), Text(texts::kSetupComm));
        QVERIFY(QDir(locks.path()).entryList(QDir::Files).isEmpty());
    }

    // Real programs beside the port: cat reading the slave is a rival.
    void catOnTheSlave() {
        PtyFixture pty;
        QVERIFY(pty.ok());
        QTemporaryDir locks;
        Child cat("cat", {pty.slavePath()});
        QVERIFY(cat.Running());
        QTRY_VERIFY(!FindPortHolders("/proc", DeviceNumber(pty.slavePath())).empty());
        TBComPort port;
        QCOMPARE(Text(Refusal(port, pty.slavePath(), {"/proc", locks.path().toStdString()})),
                 Text(texts::kPortBusy) + QStringLiteral(": cat (PID %1)").arg(cat.Pid()));
        QVERIFY(!TtyExclusive(pty.slavePath()));
    }

    // socat holds the master of the pty behind each link (and its slave):
    // it is the line's other end, and a connect to its link goes through and
    // carries bytes. cat reading the same link beside it is a rival.
    void socatLink() {
        if (QStandardPaths::findExecutable("socat").isEmpty())
            QSKIP("socat is not installed");
        QTemporaryDir dir;
        const QString a = dir.filePath("ttyA");
        const QString b = dir.filePath("ttyB");
        Child socat("socat", {"pty,raw,echo=0,link=" + a.toStdString(),
                              "pty,raw,echo=0,link=" + b.toStdString()});
        QTRY_VERIFY(QFile::exists(a) && QFile::exists(b));
        const HolderSearch where{"/proc", dir.path().toStdString()};
        TBComPort port;
        std::mutex lock;
        std::string got;
        port.OnRxChar = [&](int count) {
            const std::string bytes = port.ReceiveText(count);
            std::lock_guard g(lock);
            got += bytes;
        };
        QCOMPARE(Text(Refusal(port, a.toStdString(), where)), Text(""));
        const int other = open(b.toUtf8().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        QVERIFY(other >= 0);
        QCOMPARE(write(other, "/1\r", 3), ssize_t{3});
        auto received = [&] {
            std::lock_guard g(lock);
            return Text(got);
        };
        QTRY_COMPARE(received(), Text("/1\r"));
        close(other);
        QVERIFY(port.ClosePort());

        Child cat("cat", {a.toStdString()});
        QTRY_VERIFY(FindPortHolders("/proc", DeviceNumber(a.toStdString())).size() == 1);
        QCOMPARE(Text(Refusal(port, a.toStdString(), where)),
                 Text(texts::kPortBusy) + QStringLiteral(": cat (PID %1)").arg(cat.Pid()));
    }
};

QObject* NewPortHoldersTest() {
    return new PortHoldersTest;
}

#include "tst_portholders.moc"
