// The socket file: who may reach it, from its first moment, and what
// happens to a file of an earlier run or of a copy still running.
#include "remote/SocketFile.h"
#include "tests/remote/Clients.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using remote::SocketFile;

namespace {

// Used as both owner and group when the test, running as root, hands a file or folder to a user
// other than the one running it.
constexpr uid_t kSomeoneElse = 65534;

// Uses lstat, so a link at path reports itself rather than its target; a missing path gives 0,
// which matches none of the expected type-and-permission values below.
mode_t ModeOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode;
}

// A socket file nobody listens on, as a crashed run leaves it.
void LeaveStaleSocket(const QString& path) {
    // Binding creates the socket file, and closing without listening or unlinking leaves it in
    // place with nothing behind it, so connects to it are refused.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Copies at most one byte fewer than sun_path holds, so the zeroed last byte always ends the
    // string.
    std::strncpy(addr.sun_path, QFile::encodeName(path).constData(), sizeof addr.sun_path - 1);
    QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
}

// The names that appeared in folder since the watch began, with how: 'c' a
// file created there, 'd' a folder created there, 'm' moved in.
QStringList Appeared(int watch) {
    // Reads the non-blocking watch until read stops returning data, so it returns every event
    // queued so far and empties the queue.
    QStringList names;
    // Aligned for inotify_event, because each record is read in place through a cast.
    alignas(inotify_event) char buf[8192];
    ssize_t n;
    while ((n = ::read(watch, buf, sizeof buf)) > 0) {
        for (char* p = buf; p < buf + n;) {
            // Each record is a fixed header followed by len bytes of padded name, so the next
            // record starts at sizeof(inotify_event) + len.
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            const QString name = QString::fromLocal8Bit(e->name);
            if (e->mask & IN_CREATE)
                names << ((e->mask & IN_ISDIR) ? "d " : "c ") + name.left(8);
            if (e->mask & IN_MOVED_TO)
                names << "m " + name;
            p += sizeof(inotify_event) + e->len;
        }
    }
    return names;
}

} // namespace

// All slots share the one temporary folder dir_, so each slot works under a name of its own.
class TestSocketFile : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Joins name onto the shared temporary folder.
    QString In(const QString& name) const { return dir_.filePath(name); }

private slots:
    // A umask of 0 would leave a plainly bound socket open to everyone.
    void privateFromTheFirstMoment() {
        const QString folder = In("private");
        QVERIFY(QDir().mkdir(folder));
        // Mode 0705: no one but the owner may write, so the folder passes the private-folder check
        // while others can still enter it.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ExeOwner | QFile::ReadOther |
                                                  QFile::ExeOther));
        // Non-blocking, so Appeared can drain the events without waiting for more.
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(::inotify_add_watch(watch, QFile::encodeName(folder).constData(),
                                    IN_CREATE | IN_MOVED_TO) >= 0);
        // With umask 0 nothing is masked away, so any permission Open does not set itself would
        // show; the old mask is restored right after Open.
        const mode_t saved = ::umask(0);
        SocketFile file;
        QString error;
        const int fd = file.Open(folder + "/drive.sock", error);
        ::umask(saved);
        QVERIFY2(fd >= 0, qPrintable(error));
        // Type socket, permissions 0600: only the owner may read or write it.
        QCOMPARE(ModeOf(folder + "/drive.sock"), mode_t(S_IFSOCK | 0600));
        // Bound in a folder of its own, then moved in whole; none left over.
        QCOMPARE(Appeared(watch), (QStringList{"d .vornik-", "m drive.sock"}));
        ::close(watch);
        // Hidden and system entries are listed too, so a leftover staging folder or stray socket
        // would make the list differ.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                        QDir::NoDotAndDotDot),
                 QStringList{"drive.sock"});
        // A successful connect shows the moved file is the one being listened on.
        QVERIFY(RawClient::Unix(folder + "/drive.sock").Connected());
        file.Close();
        QVERIFY(!QFile::exists(folder + "/drive.sock"));
    }

    // Under umask 0, each missing folder on the path must still come out 0700 rather than open to
    // others.
    void missingFoldersMade0700() {
        const mode_t saved = ::umask(0);
        SocketFile file;
        QString error;
        const int fd = file.Open(In("run/vornik/ttyUSB0.sock"), error);
        ::umask(saved);
        QVERIFY2(fd >= 0, qPrintable(error));
        QCOMPARE(ModeOf(In("run")), mode_t(S_IFDIR | 0700));
        QCOMPARE(ModeOf(In("run/vornik")), mode_t(S_IFDIR | 0700));
        QCOMPARE(ModeOf(In("run/vornik/ttyUSB0.sock")), mode_t(S_IFSOCK | 0600));
    }

    void folderRefused_data() {
        QTest::addColumn<QString>("folder");
        // The error tail prints the mode as four octal digits, so 01777 appears as "mode 1777" and
        // 0770 as "mode 0770".
        QTest::addColumn<int>("mode"); // -1: a plain file
        QTest::addColumn<bool>("foreign");
        QTest::addColumn<QString>("error");
        QTest::newRow("group may write")
            << "g" << 0770 << false << "others may write to the folder (mode 0770)";
        QTest::newRow("others may write")
            << "o" << 0702 << false << "others may write to the folder (mode 0702)";
        QTest::newRow("a shared folder like /tmp")
            << "t" << 01777 << false << "others may write to the folder (mode 1777)";
        QTest::newRow("not a folder") << "f" << -1 << false << "it is not a folder";
        QTest::newRow("another user's")
            << "u" << 0700 << true << "the folder belongs to another user";
    }
    void folderRefused() {
        QFETCH(QString, folder);
        QFETCH(int, mode);
        QFETCH(bool, foreign);
        QFETCH(QString, error);
        const QString path = In(folder);
        const QByteArray native = QFile::encodeName(path);
        if (mode < 0) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else {
            // mkdir's mode is masked by the umask and chmod's is not, so chmod sets the exact mode
            // under test.
            QCOMPARE(::mkdir(native.constData(), 0700), 0);
            QCOMPARE(::chmod(native.constData(), mode), 0);
        }
        QString folderPath = path;
        if (foreign) {
            // Not root: a folder of root's stands in for another user's.
            if (::geteuid() == 0)
                QCOMPARE(::chown(native.constData(), kSomeoneElse, kSomeoneElse), 0);
            else
                folderPath = "/usr";
        }
        SocketFile file;
        QString got;
        // The refusal must come before anything is created, and EnsurePrivateFolder on its own
        // must reach the same verdict.
        QCOMPARE(file.Open(folderPath + "/drive.sock", got), -1);
        QCOMPARE(got, QString("Cannot serve in %1: %2.").arg(folderPath, error));
        QVERIFY(!QFile::exists(folderPath + "/drive.sock"));
        QCOMPARE(remote::EnsurePrivateFolder(folderPath, got), false);
    }

    void staleSocketReplaced() {
        const QString path = In("stale.sock");
        LeaveStaleSocket(path);
        // Confirms no one listens first, so the connect after Open proves the stale file was
        // replaced by a live socket.
        QVERIFY(!RawClient::Unix(path).Connected());
        SocketFile file;
        QString error;
        QVERIFY2(file.Open(path, error) >= 0, qPrintable(error));
        QVERIFY(RawClient::Unix(path).Connected());
    }

    void heldPathRefused() {
        const QString path = In("held.sock");
        SocketFile first;
        QString error;
        QVERIFY2(first.Open(path, error) >= 0, qPrintable(error));
        SocketFile second;
        // A live listener already at path makes the second Open fail instead of replacing the
        // file.
        QCOMPARE(second.Open(path, error), -1);
        QCOMPARE(error,
                 QString("Cannot serve on %1: another running program serves it.").arg(path));
        // The refusal took nothing from the first.
        QVERIFY(RawClient::Unix(path).Connected());
        // Closing the refused object must not unlink the file that the first one still serves.
        second.Close();
        QVERIFY(QFile::exists(path));
    }

    void otherFilesNeverReplaced_data() {
        QTest::addColumn<bool>("foreignSocket");
        QTest::addColumn<QString>("why");
        QTest::newRow("a plain file") << false << "it exists and is not a socket";
        QTest::newRow("another user's stale socket")
            << true << "the socket there belongs to another user";
    }
    void otherFilesNeverReplaced() {
        QFETCH(bool, foreignSocket);
        QFETCH(QString, why);
        const QString path = In(foreignSocket ? "theirs.sock" : "notes.txt");
        if (foreignSocket) {
            // Changing a file's owner needs root, so this row is skipped for other users.
            if (::geteuid() != 0)
                QSKIP("only root can give a socket file to another user");
            LeaveStaleSocket(path);
            QCOMPARE(::lchown(QFile::encodeName(path).constData(), kSomeoneElse, kSomeoneElse), 0);
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("keep me");
        }
        // Taken before Open, so the comparison afterwards shows the file was neither replaced by a
        // socket nor had its type or permissions changed.
        const mode_t before = ModeOf(path);
        SocketFile file;
        QString error;
        QCOMPARE(file.Open(path, error), -1);
        QCOMPARE(error, QString("Cannot serve on %1: %2.").arg(path, why));
        QCOMPARE(ModeOf(path), before);
    }

    // A file another copy put in place after ours was removed is not ours.
    void closeLeavesAReplacement() {
        const QString path = In("replaced.sock");
        SocketFile file;
        QString error;
        QVERIFY2(file.Open(path, error) >= 0, qPrintable(error));
        // Removes the served file and binds a different socket at the same name, so Close cannot
        // tell them apart by path alone.
        QVERIFY(QFile::remove(path));
        LeaveStaleSocket(path);
        file.Close();
        QVERIFY(QFile::exists(path));
    }

    void pathTooLong() {
        // One hundred twenty characters plus ".sock" and the temporary folder's path exceed the
        // 108 bytes sun_path holds on Linux.
        const QString path = In(QString(120, 'x') + ".sock");
        SocketFile file;
        QString error;
        QCOMPARE(file.Open(path, error), -1);
        QCOMPARE(error,
                 QString("Cannot serve on %1: the path is too long for a socket.").arg(path));
        // The failed Open must leave no hidden staging folder behind.
        QCOMPARE(
            QDir(dir_.path()).entryList(QStringList{".vornik-*"}, QDir::AllEntries | QDir::Hidden),
            QStringList());
    }
};

// Returns a new heap object that the caller must delete.
QObject* NewSocketFileTest() {
    return new TestSocketFile;
}

#include "tst_socketfile.moc"
