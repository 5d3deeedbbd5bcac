// The session log through the real windows on a pseudo-terminal: a log per
// connection named on the status line, --no-log, a folder or disk that fails
// without touching the connection, the loss of the device, and the "文件"
// menu's item that opens the folder.
#include "app/Application.h"
#include "app/StatusLine.h"
#include "app/TMainForm.h"
#include "sessionlog/SessionLog.h"
#include "tests/sessionlog/LogFiles.h"
#include "tests/support/Session.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <csignal>
#include <memory>
#include <sys/stat.h>

namespace {

const QString kConnecting = QStringLiteral("已经安装连接，终端等待输入命令");

QString ConsoleText() {
    return MainForm->Memo1->toPlainText();
}

void TypeLine(const QString& text) {
    MainForm->Edit1->setText(text);
    QTest::keyClick(MainForm->Edit1, Qt::Key_Return);
}

} // namespace

// Stands in for the desktop's file manager.
class FileManager : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

class TestSessionLogWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> state;
    QByteArray oldState;

    QString LogFolder() const { return state->filePath("vornik/sessions"); }

private slots:
    // SIGXFSZ is ignored so that writing past the file size limit in diskFillsConnectionGoesOn
    // makes the write fail with "File too large" rather than end the test process.
    void initTestCase() { std::signal(SIGXFSZ, SIG_IGN); }

    // Each test starts with a state folder of its own, without logs.
    void init() {
        // The earlier value is kept so cleanup can put it back; every test then points
        // XDG_STATE_HOME at a fresh temporary folder, so each test starts without logs.
        oldState = qgetenv("XDG_STATE_HOME");
        state = std::make_unique<QTemporaryDir>();
        qputenv("XDG_STATE_HOME", QFile::encodeName(state->path()));
    }

    void cleanup() {
        // The variable is restored before the reset deletes the temporary folder, so the
        // environment never names a folder that is gone.
        qputenv("XDG_STATE_HOME", oldState);
        state.reset();
    }

    void connectionKeepsItsLog() {
        Session session;
        session.Connect();
        // Each connection leaves two files, a .log and a .raw with the same stem; the name taken
        // first is expected to be the .log one, since its last four characters are cut to get that
        // stem.
        QStringList files = FilesIn(LogFolder());
        QCOMPARE(files.size(), 2);
        const QString name = files.first();
        // The name must end with the last segment of the pty slave path, for example /dev/pts/7
        // gives "_pts_7.log".
        QVERIFY2(
            name.endsWith(
                QStringLiteral("_pts_%1.log").arg(session.Drive().SlavePath().section('/', -1))),
            qPrintable(name));
        // While a log is open, the status line shows the connected text, a dash and the log's file
        // name.
        QCOMPARE(MainForm->StatusBar1->SimpleText(),
                 QStringLiteral("%1 — 会话日志：%2").arg(kConnecting, name));

        session.Drive().Write("T>");
        QTRY_VERIFY(ConsoleText().endsWith("T>"));
        TypeLine("/1");
        // The form sends the typed line with a carriage return, so exactly these three bytes reach
        // the pty.
        QCOMPARE(session.Drive().ReadAtLeast(3), QByteArray("/1\r"));
        session.Drive().Write("/1\r\n1>");
        QTRY_VERIFY(ConsoleText().endsWith("1>"));
        QTest::mouseClick(MainForm->btnDisconnect, Qt::LeftButton);
        // Disconnecting closes the log, so the form has no current log afterwards.
        QVERIFY(!MainForm->CurrentSessionLog());

        QList<RawRecord> records;
        QString why;
        // chopped(4) removes ".log", leaving the stem shared by the text and raw files.
        const QString stem = LogFolder() + "/" + name.chopped(4);
        QVERIFY2(ReadRaw(stem + ".raw", records, why), qPrintable(why));
        // Received payloads join in arrival order: "T>" and then the echoed "/1\r\n1>", while 'S'
        // records hold only what was sent.
        QCOMPARE(Payloads(records, 'R'), QByteArray("T>/1\r\n1>"));
        QCOMPARE(Payloads(records, 'S'), QByteArray("/1\r"));
        // The raw log's first record is a header naming the port and its speed.
        QCOMPARE(records.first().bytes,
                 "session started: port " + session.Drive().SlavePath().toUtf8() + ", 9600 bit/s");
        const QByteArray text = ReadAll(stem + ".log");
        // Rows are matched as substrings, so whatever precedes each row on its line is not
        // compared.
        for (const char* row :
             {" RX T> …\n", " TX /1\n", " RX …/1\n", " RX 1> …\n", " -- session ended\n"}) {
            QVERIFY2(text.contains(row), row);
        }

        // The next connection has a log of its own.
        session.Connect();
        QTest::mouseClick(MainForm->btnDisconnect, Qt::LeftButton);
        // Two connections with two files each give four files; the first pair is not overwritten.
        QCOMPARE(FilesIn(LogFolder()).size(), 4);
        QVERIFY(session.Boxes().Boxes().empty());
    }

    void noLogOption() {
        StartupOptions options;
        QString error;
        QVERIFY(options.Parse({"--no-log", "--port", "/dev/pts/99"}, error));
        QVERIFY(options.noLog);
        QCOMPARE(options.extraPorts, QStringList{"/dev/pts/99"});
        // A default StartupOptions has logging on; only the flag turns it off.
        QVERIFY(!StartupOptions().noLog);

        PtyPair drive;
        QTemporaryDir noDevices;
        BoxRecorder boxes;
        options.extraPorts = {drive.SlavePath()};
        // Forms are built here from the parsed options with an empty device folder, so the only
        // port offered is the pty passed through extraPorts.
        StartForms(options, noDevices, false);
        PressConnect(boxes);
        // Without a log, the status line holds the connected text alone, with no log name.
        QCOMPARE(MainForm->StatusBar1->SimpleText(), kConnecting);
        QVERIFY(!MainForm->CurrentSessionLog());
        drive.Write("T>");
        TypeLine("/1");
        QCOMPARE(drive.ReadAtLeast(3), QByteArray("/1\r"));
        QTRY_VERIFY(ConsoleText().endsWith("T>"));
        QTest::mouseClick(MainForm->btnDisconnect, Qt::LeftButton);
        DestroyForms();
        // With --no-log not even the vornik folder is created, not just the session files.
        QVERIFY(!QDir(state->filePath("vornik")).exists());
        QVERIFY(boxes.Boxes().empty());
    }

    void failedConnectLeavesNoLog() {
        PtyPair drive;
        QTemporaryDir noDevices;
        BoxRecorder boxes;
        StartupOptions options;
        options.extraPorts = {"/dev/vornik-no-such-tty"};
        StartForms(options, noDevices, false);
        QTest::mouseClick(MainForm->btnConnect, Qt::LeftButton);
        // Opening a port that does not exist gives exactly one box with this text.
        QCOMPARE(boxes.Texts(), QStringList{"Попытка открыть несуществующий COM-порт."});
        QCOMPARE(MainForm->StatusBar1->SimpleText(), kConnecting);
        DestroyForms();
        // A failed open creates no log files.
        QVERIFY(FilesIn(LogFolder()).isEmpty());
    }

    // A log that cannot or must not begin: one box, and the operator works on.
    void unusableFolderConnectionGoesOn_data() {
        // The two rows block the log in different ways: a plain file where the vornik folder
        // belongs, or a sessions folder that others may write.
        QTest::addColumn<bool>("fileInTheWay"); // else a folder others may write
        QTest::addColumn<QString>("why");
        QTest::newRow("a file where the folder should be") << true << ": Not a directory";
        QTest::newRow("a folder others may write") << false << " can be written by others";
    }
    void unusableFolderConnectionGoesOn() {
        QFETCH(bool, fileInTheWay);
        QFETCH(QString, why);
        // blocker is the path the box must name: the vornik file in one row, the sessions folder
        // in the other.
        const QString blocker = fileInTheWay ? state->filePath("vornik") : LogFolder();
        if (fileInTheWay) {
            QFile file(blocker);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(QDir().mkpath(LogFolder()));
            // chmod sets the mode explicitly because mkpath applies the umask, and a folder
            // writable by others must be refused.
            QVERIFY(::chmod(QFile::encodeName(LogFolder()).constData(), 0777) == 0);
        }
        Session session;
        session.Connect();
        // The box can come after Connect returns, so the count is polled until it reaches one.
        QTRY_COMPARE(session.Boxes().Boxes().size(), size_t(1));
        const QString box = session.Boxes().Texts().first();
        QVERIFY2(box.startsWith("会话日志已停止，本次连接不再记录，连接照常继续。") &&
                     box.contains(blocker + why),
                 qPrintable(box));
        QVERIFY(MainForm->StatusBar1->SimpleText().startsWith("会话日志已停止："));
        // The port stays open and can still be disconnected although logging stopped.
        QVERIFY(MainForm->BComPort1.IsOpen());
        QVERIFY(MainForm->btnDisconnect->isEnabled());

        session.Drive().Write("T>");
        QTRY_VERIFY(ConsoleText().endsWith("T>"));
        TypeLine("/1");
        QCOMPARE(session.Drive().ReadAtLeast(3), QByteArray("/1\r"));
        QTest::mouseClick(MainForm->btnDisconnect, Qt::LeftButton);
        // Still one box after the disconnect: closing the stopped log raises nothing more.
        QCOMPARE(session.Boxes().Boxes().size(), size_t(1));
        if (!fileInTheWay) {
            // Nothing is written into the refused folder.
            QVERIFY(FilesIn(LogFolder()).isEmpty());
        }
    }

    // The disk fills in the middle of a flood (a file size limit stands for
    // it): one box, nothing lost on the screen, the line still works.
    void diskFillsConnectionGoesOn() {
        Session session;
        session.Connect();
        // The 32 KiB limit on file size makes the disk look full partway through the flood.
        FileSizeLimit full(32 * 1024);
        QVERIFY(full.Set());
        QByteArray flood;
        // Each line is 62 characters plus CRLF, 64 bytes; 2000 lines make 128000 bytes, about four
        // times the limit.
        for (int i = 0; i < 2000; ++i) {
            flood += QByteArray::number(i).rightJustified(62, '.') + "\r\n";
        }
        session.Drive().Write(flood + "END");
        // The wait lasts up to 10 s and the limit is lifted before any check, so a failed QVERIFY
        // cannot leave it in force for later tests.
        const bool boxShown =
            QTest::qWaitFor([&] { return !session.Boxes().Boxes().empty(); }, 10000);
        full.Lift();
        QVERIFY(boxShown);
        QVERIFY2(session.Boxes().Texts().first().contains("File too large"),
                 qPrintable(session.Boxes().Texts().first()));
        QTRY_VERIFY(ConsoleText().endsWith("END"));
        // The last flood line, number 1999, must show in full on the console even though the log
        // failed.
        QVERIFY(ConsoleText().contains(QByteArray::number(1999).rightJustified(62, '.')));

        session.Drive().Write("\r\nmore\r\n");
        TypeLine("/1");
        QCOMPARE(session.Drive().ReadAtLeast(3), QByteArray("/1\r"));
        QTRY_VERIFY(ConsoleText().contains("more"));
        QTest::mouseClick(MainForm->btnDisconnect, Qt::LeftButton);
        QCOMPARE(session.Boxes().Boxes().size(), size_t(1));
        // The last file listed stays within the limit, so nothing was written after the failure.
        QVERIFY(QFileInfo(LogFolder() + "/" + FilesIn(LogFolder()).last()).size() <= 32 * 1024);
    }

    void deviceLostMarksTheGap() {
        Session session;
        session.Connect();
        // The path is read while the log is live, because after the loss the form has no current
        // log.
        const QString log = QFile::decodeName(MainForm->CurrentSessionLog()->TextPath().c_str());
        session.Drive().Write("hello\r\n");
        QTRY_VERIFY(ConsoleText().contains("hello"));
        // Closing the master side stands for the device going away.
        session.Drive().CloseMaster();
        QTRY_VERIFY(!MainForm->BComPort1.IsOpen());
        QVERIFY(!MainForm->CurrentSessionLog());
        const QString lost = MainForm->StatusBar1->SimpleText();
        const QByteArray text = ReadAll(log);
        // The gap row repeats the status text exactly and must follow the row for "hello".
        const qsizetype gap = text.indexOf(" == GAP: " + lost.toUtf8() + "\n");
        QVERIFY2(gap > text.indexOf(" RX hello\n"), text.constData());
        QVERIFY(text.endsWith(" -- session ended\n"));
    }

    void folderItemOpensTheFolder() {
        Session session;
        QList<QAction*> items = MainForm->File1->actions();
        // In 文件, before the script items and 退出.
        QCOMPARE(items.mid(items.indexOf(MainForm->N41), 4),
                 (QList<QAction*>{MainForm->N41, MainForm->RunScript1, MainForm->StopScript1,
                                  MainForm->Exit1}));
        QCOMPARE(MainForm->N41->text(), QStringLiteral("打开会话日志文件夹"));
        QVERIFY(MainForm->N41->isVisible());
        QVERIFY(MainForm->N41->isEnabled());

        FileManager files;
        QDesktopServices::setUrlHandler("file", &files, "open");
        // Before the first trigger the folder does not exist; triggering creates it before handing
        // it to the file manager.
        QVERIFY(!QDir(LogFolder()).exists());
        // The item is triggered before and after a connection, and both times the same folder URL
        // is passed on.
        MainForm->N41->trigger();
        session.Connect();
        MainForm->N41->trigger();
        // The handler is removed so later code cannot route file URLs to this local object once it
        // is gone.
        QDesktopServices::unsetUrlHandler("file");
        QVERIFY(QDir(LogFolder()).exists());
        const QUrl folder = QUrl::fromLocalFile(LogFolder());
        QCOMPARE(files.opened, QList<QUrl>({folder, folder}));
        QVERIFY(session.Boxes().Boxes().empty());
    }

    void folderItemFailures_data() {
        QTest::addColumn<bool>("blocked");
        QTest::newRow("no file manager") << false;
        QTest::newRow("folder cannot be made") << true;
    }

    void folderItemFailures() {
        QFETCH(bool, blocked);
        // The offscreen platform has no file manager, so the "no file manager" message can be
        // seen.
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
            QSKIP("needs a platform without a file manager (offscreen)");
        }
        if (blocked) {
            // A plain file at vornik makes creating the sessions folder fail.
            QFile blocker(state->filePath("vornik"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        Session session;
        MainForm->N41->trigger();
        const QString text = blocked
                                 ? "会话日志文件夹无法创建：cannot create folder " +
                                       state->filePath("vornik") + ": Not a directory."
                                 : "没有文件管理器可以打开会话日志文件夹（" + LogFolder() + "）.";
        QCOMPARE(session.Boxes().Texts(), QStringList{text});
        // Both failures use a critical box.
        QCOMPARE(session.Boxes().Boxes().front().icon, QMessageBox::Critical);
    }
};

// QTEST_MAIN creates the application and runs the private slots; the moc include is needed because
// Q_OBJECT classes are declared in this .cpp.
QTEST_MAIN(TestSessionLogWindows)
#include "tst_sessionlog_ui.moc"
