// Command scripts from the main window, on the simulated drive: the menu's
// states, the write gate refusing the operator while a script runs, a stop
// between two writes, notes and failures in the consoles, the status line
// and the session log, and the ends a script meets with the connection.
#include "app/Application.h"
#include "app/StatusLine.h"
#include "app/TMainForm.h"
#include "console/ConsoleBuffer.h"
#include "sessionlog/SessionLog.h"
#include "tests/support/Session.h"
#include "tests/support/SimSession.h"
#include "windows/Tterminal_window.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QString Status() {
    return MainForm->StatusBar1->SimpleText();
}

bool ScriptMenu(bool run, bool stop) {
    return IsEnabled("RunScript1") == run && IsEnabled("StopScript1") == stop;
}

// The console's lines of kind, as text (the open line after the last one
// is empty and not counted).
QStringList Lines(const console::ConsoleBuffer& buffer, console::LineKind kind) {
    QStringList lines;
    for (auto seq = buffer.FirstSeq(); seq < buffer.EndSeq(); ++seq) {
        if (buffer.Kind(seq) == kind && buffer.Length(seq) > 0) {
            lines << QString::fromStdString(buffer.Bytes(seq));
        }
    }
    return lines;
}

} // namespace

class TestScriptWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<SimSession> session;
    QTemporaryDir dir;

    QString Script(const char* name, const QByteArray& text) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) {
            qFatal("cannot write %s", qPrintable(path));
        }
        return path;
    }

    // Wakes the drive, then waits for a long time: the script holds the line.
    QString Holding() {
        return Script("hold.lua", "write('\\26') assert(prompt(5)) note('holding') wait(600000)\n");
    }

    // The readable log of the connection, once it has been closed.
    QByteArray LogAfterDisconnect() {
        const std::string path = MainForm->CurrentSessionLog()->TextPath();
        MainForm->btnDisconnectClick();
        QFile f(QString::fromStdString(path));
        if (!f.open(QIODevice::ReadOnly)) {
            qFatal("no log at %s", path.c_str());
        }
        return f.readAll();
    }

private slots:
    void init() { session = std::make_unique<SimSession>(); }
    void cleanup() { session.reset(); }

    void menuFollowsConnectionAndRun() {
        QVERIFY(ScriptMenu(false, false));
        session->Connect();
        QVERIFY(ScriptMenu(true, false));
        QCOMPARE(TMainForm::MenuCaption("RunScript1"), QStringLiteral("运行脚本…"));
        QCOMPARE(TMainForm::MenuCaption("StopScript1"), QStringLiteral("停止脚本"));
        QCOMPARE(MainForm->RunScript1->parent(), static_cast<QObject*>(MainForm->File1));

        // The menu item asks for a Lua file.
        const QString path = Script("short.lua", "write('\\26') assert(prompt(5))\n");
        QVERIFY(MainForm->ScriptDialog1()->nameFilters().join(' ').contains("*.lua"));
        WhenShown(MainForm->ScriptDialog1(), [path] {
            MainForm->ScriptDialog1()->selectFile(path);
            static_cast<QDialog*>(MainForm->ScriptDialog1())->accept();
        });
        MainForm->RunScript1->trigger();
        QVERIFY(ScriptMenu(false, true));
        QVERIFY(WaitUntil([] { return !MainForm->ScriptRunning(); }));
        QVERIFY(ScriptMenu(true, false));
        QCOMPARE(Status(), QStringLiteral("脚本已结束：%1").arg(path));

        QVERIFY(MainForm->RunScriptFile(Holding()));
        QVERIFY(ScriptMenu(false, true));
        MainForm->btnDisconnectClick(); // stops it first
        QVERIFY(!MainForm->ScriptRunning());
        QVERIFY(ScriptMenu(false, false));
    }

    // While a script holds the line the operator's input line, menu
    // commands, download items and speed box send nothing, and the status
    // line says why; once it is stopped they send again.
    void gateRefusesTheOperator() {
        session->Connect();
        QVERIFY(MainForm->RunScriptFile(Holding()));
        QVERIFY(Status().startsWith(QStringLiteral("脚本正在运行：")));
        QVERIFY(WaitUntil([&] { return session->Heard() == QByteArray("\x1a"); }));
        const QString refused = QStringLiteral("脚本正在运行，请先停止脚本");

        QTest::keyClicks(MainForm->Edit1, "j");
        QTest::keyClick(MainForm->Edit1, Qt::Key_Return);
        QCOMPARE(Status(), refused);
        MainForm->StatusBar1->SetSimpleText({});
        MainForm->N3->trigger(); // a menu command
        QCOMPARE(Status(), refused);
        MainForm->StatusBar1->SetSimpleText({});
        MainForm->overley1->trigger(); // a download asks for no file
        QCOMPARE(Status(), refused);
        MainForm->cbBaudRate->setEditText("115200");
        emit MainForm->cbBaudRate->lineEdit()->editingFinished();
        QCOMPARE(Status(), refused);
        QCOMPARE(MainForm->cbBaudRate->currentText(), QStringLiteral("9600"));
        QTest::qWait(200);
        QCOMPARE(session->Heard(), QByteArray("\x1a"));

        MainForm->StopScript1->trigger();
        QVERIFY(Status().startsWith(QStringLiteral("脚本已停止：")));
        QTest::keyClicks(MainForm->Edit1, "j");
        QTest::keyClick(MainForm->Edit1, Qt::Key_Return);
        QVERIFY(WaitUntil([&] { return session->Heard() == QByteArray("\x1aj\r"); }));
    }

    // "停止脚本" in a flood of writes: every write that reached the drive is
    // whole, and nothing follows the stop.
    void stopFallsBetweenWrites() {
        session->Connect();
        QVERIFY(MainForm->RunScriptFile(
            Script("flood.lua", "write('\\26') while true do write(string.rep('z', 1000)) end\n")));
        QVERIFY(WaitUntil([&] { return session->Heard().size() > 5000; }, 30000));
        MainForm->StopScript1->trigger();
        QVERIFY(!MainForm->ScriptRunning());
        QByteArray heard = session->Heard();
        for (;;) { // the drive may still be reading what the line held
            QTest::qWait(300);
            if (session->Heard() == heard) {
                break;
            }
            heard = session->Heard();
        }
        QCOMPARE((heard.size() - 1) % 1000, 0);
        QCOMPARE(heard.count('z'), heard.size() - 1);
        QVERIFY(WaitUntil([] { return IsEnabled("RunScript1"); }));
    }

    // How a script ends shows in the status line and the session log; its
    // notes are lines of their own kind in both consoles and in the log.
    void endsAndNotes_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("status"); // {f}: the script's path
        QTest::addColumn<QByteArray>("logged");
        QTest::newRow("ended") << QByteArray("note('first')\nnote('second')\n")
                               << QStringLiteral("脚本已结束：{f}")
                               << QByteArray("script ended: {f}");
        QTest::newRow("fail()") << QByteArray("note('first')\nnote('second')\nfail('set aside')\n")
                                << QStringLiteral("脚本失败：{f}:3: set aside")
                                << QByteArray("script failed: {f}:3: set aside");
        QTest::newRow("Lua error")
            << QByteArray("note('first')\nnote('second')\n\nlocal x = nil + 1\n")
            << QStringLiteral("脚本失败：{f}:4: attempt to perform arithmetic on a nil value")
            << QByteArray("script failed: {f}:4: attempt to perform arithmetic on a nil value");
        QTest::newRow("refused call")
            << QByteArray("note('first')\nnote('second')\nrate(12345)\n")
            << QStringLiteral("脚本失败：{f}:3: the drive has no command for 12345 bit/s")
            << QByteArray("script failed: {f}:3: the drive has no command for 12345 bit/s");
    }
    void endsAndNotes() {
        QFETCH(QByteArray, text);
        QFETCH(QString, status);
        QFETCH(QByteArray, logged);
        session->Connect();
        const QString path = Script("notes.lua", text);
        QVERIFY(MainForm->RunScriptFile(path));
        QVERIFY(WaitUntil([] { return !MainForm->ScriptRunning(); }));
        QCOMPARE(Status(), status.replace("{f}", path));
        const QStringList notes = {"first", "second"};
        QCOMPARE(Lines(*MainForm->Memo1->Buffer(), console::LineKind::ScriptNote), notes);
        QCOMPARE(Lines(*terminal_window->Memo1->Buffer(), console::LineKind::ScriptNote), notes);
        const QByteArray log = LogAfterDisconnect();
        QVERIFY2(log.contains(" -- script: first\n") && log.contains(" -- script: second\n"),
                 log.constData());
        QVERIFY2(log.contains(" -- " + logged.replace("{f}", path.toUtf8()) + "\n"),
                 log.constData());
        QCOMPARE(session->Heard(), QByteArray());
    }

    // A file that cannot run says so and sends nothing.
    void unusableFile() {
        session->Connect();
        const QString missing = dir.filePath("none.lua");
        QVERIFY(!MainForm->RunScriptFile(missing));
        QCOMPARE(Status(),
                 QStringLiteral("脚本无法运行：%1: No such file or directory").arg(missing));
        QVERIFY(ScriptMenu(true, false));
        QVERIFY(!MainForm->RunScriptFile(Script("bin.lua", QByteArray("send('j')\0", 10))));
        QVERIFY(Status().startsWith(QStringLiteral("脚本无法运行：")));
        QTest::qWait(100);
        QCOMPARE(session->Heard(), QByteArray());
    }

    // The drive's cable pulled while a script waits: the script ends as
    // failed, the line is free for the next connection.
    void lostPortEndsTheScript() {
        session->Connect();
        QVERIFY(MainForm->RunScriptFile(Holding()));
        QVERIFY(WaitUntil([&] { return session->Heard() == QByteArray("\x1a"); }));
        session->Drive().unplug();
        QVERIFY(WaitUntil([] { return !MainForm->BComPort1.IsOpen(); }));
        QVERIFY(!MainForm->ScriptRunning());
        QVERIFY(ScriptMenu(false, false));
        QVERIFY(WaitUntil([] { return IsEnabled("btnConnect"); }));
    }

    // Closing the window while a script runs stops it and closes at once.
    void closeStopsTheScript() {
        session->Connect();
        QVERIFY(MainForm->RunScriptFile(Holding()));
        QVERIFY(WaitUntil([&] { return session->Heard() == QByteArray("\x1a"); }));
        QVERIFY(MainForm->close());
        QVERIFY(!MainForm->ScriptRunning());
        QTest::qWait(200);
        QCOMPARE(session->Heard(), QByteArray("\x1a"));
    }

    // --script FILE: connected at start and run in the window.
    void scriptAtStart() {
        session.reset();
        StartupOptions startup;
        startup.script = Script("start.lua", "write('\\26') assert(prompt(5)) send('j')\n"
                                             "assert(expect('Link check ok', 5)) note('linked')\n");
        session = std::make_unique<SimSession>(drivesim::SimOptions{}, startup);
        QVERIFY(WaitUntil([] { return MainForm->BComPort1.IsOpen(); }));
        QVERIFY(WaitUntil([] { return Status().startsWith(QStringLiteral("脚本已结束")); }));
        QCOMPARE(Lines(*MainForm->Memo1->Buffer(), console::LineKind::ScriptNote),
                 QStringList{"linked"});
        QCOMPARE(session->Heard(), QByteArray("\x1aj\r"));
    }
};

QTEST_MAIN(TestScriptWindow)
#include "test_scriptwindow.moc"
