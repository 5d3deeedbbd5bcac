// The main window through its real controls, connected to a pseudo-terminal.
#include "app/Application.h"
#include "app/StatusLine.h"
#include "app/TMainForm.h"
#include "console/ConsoleBuffer.h"
#include "remote/ListenSpec.h"
#include "resources/Pictures.h"
#include "tests/support/Boxes.h"
#include "tests/support/PtyPair.h"
#include "tests/support/Session.h"
#include "windows/TAboutBox.h"
#include "windows/TForm17.h"
#include "windows/TForm7.h"
#include "windows/Tterminal_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <cerrno>
#include <memory>
#include <unistd.h>

namespace {

// The status text a connect sets before it opens the port. A successful connect then appends the
// session log's name, so connectAndDisconnect checks only this prefix, while a failed connect
// leaves exactly this text on the line.
const char* kConnecting = "已经安装连接，终端等待输入命令";

// Converts both the lamp's pixmap and the lit picture to QImage and compares those. The comparison
// is by pixels, so a freshly made pixmap of the same picture still counts as lit.
bool LampIsOn(QLabel* lamp) {
    return lamp->pixmap().toImage() == QPixmap::fromImage(resources::LampPicture(true)).toImage();
}

// Names the idle state disables and the connected state enables. N20 is
// switched too, but a hidden menu always reads as disabled.
const QStringList kSwitched = {"btnDisconnect", "cbSetDTR",     "cbSetRTS", "btnSend", "cbCRLF",
                               "btnClear",      "SpeedButton1", "Memo1",    "Edit1",   "Send1",
                               "SMART1",        "N10",          "N28",      "N31",     "overley1",
                               "CERT1",         "N37"};

// Each name in kSwitched must be enabled exactly when connected, and the first mismatch fails with
// that name in the message. The connect button and the port box follow the opposite rule. The
// speed box and the File and Help menus stay enabled in both states. The three lamps are checked
// as dark only for the idle state.
void CheckState(bool connected) {
    for (const QString& name : kSwitched) {
        if (IsEnabled(name) != connected) {
            QFAIL(qPrintable(
                QStringLiteral("%1 should be %2").arg(name, connected ? "enabled" : "disabled")));
        }
    }
    QCOMPARE(IsEnabled("btnConnect"), !connected);
    QCOMPARE(IsEnabled("cbPort"), !connected);
    QVERIFY(IsEnabled("cbBaudRate"));
    QVERIFY(IsEnabled("File1"));
    QVERIFY(IsEnabled("Help1"));
    if (!connected) {
        QVERIFY(!LampIsOn(MainForm->Image1));
        QVERIFY(!LampIsOn(MainForm->Image2));
        QVERIFY(!LampIsOn(MainForm->Image3));
    }
}

} // namespace

// init forgets the saved workplace and makes a fresh pseudo-terminal and box recorder for every
// test. cleanup destroys the forms, so a test that calls DestroyForms itself must create them
// again before it ends.
class TestMainForm : public QObject {
    Q_OBJECT

    std::unique_ptr<PtyPair> pty;
    std::unique_ptr<BoxRecorder> boxes;
    // An empty temporary folder given as the sysfs tty root, so no real serial device is listed.
    // The port box then holds only the extra ports a test adds, which is why idleAfterStartup
    // expects a count of 1.
    QTemporaryDir noSerialDevices;

    void Start(StartupOptions options) {
        CreateForms(options);
        MainForm->ShowMain();
    }

    // The port list is just the pseudo-terminal's slave path, and the form is created and shown
    // with it.
    void StartWithPty() {
        StartupOptions options;
        options.sysfsTtyRoot = noSerialDevices.path();
        options.extraPorts << pty->SlavePath();
        Start(options);
    }

private slots:
    void init() {
        ForgetWorkplace();
        pty = std::make_unique<PtyPair>();
        boxes = std::make_unique<BoxRecorder>();
    }

    // Forms go first. Destroying them closes an open port, as closingTheProgramClosesThePort
    // shows, so this happens while the recorder and the pseudo-terminal still exist.
    void cleanup() {
        DestroyForms();
        boxes.reset();
        pty.reset();
    }

    void idleAfterStartup() {
        StartWithPty();
        QCOMPARE(MainForm->windowTitle(), QStringLiteral("Vornik 1.4.2"));
        QCOMPARE(MainForm->StatusBar1->SimpleText(), QStringLiteral("程序正常启动"));
        CheckState(false);
        QCOMPARE(MainForm->cbPort->count(), 1);
        QCOMPARE(MainForm->cbPort->currentText(), pty->SlavePath());
        QCOMPARE(MainForm->cbBaudRate->currentText(), QStringLiteral("9600"));
        QStringList speeds;
        for (int i = 0; i < MainForm->cbBaudRate->count(); ++i) {
            speeds << MainForm->cbBaudRate->itemText(i);
        }
        // The speed list in order, with the default 9600 first. Speeds outside it can still be
        // typed, as the typed-rate tests show.
        QCOMPARE(speeds,
                 QStringList({"9600", "14400", "19200", "38400", "56000", "57600", "115200"}));
        QVERIFY(MainForm->cbSetRTS->isChecked());
        QVERIFY(MainForm->cbSetDTR->isChecked());
        QVERIFY(MainForm->cbCRLF->isChecked());
        QVERIFY(boxes->Boxes().empty());
    }

    void menuTreeAsTheFormSetsIt() {
        StartWithPty();
        QCOMPARE(MainForm->N1->text(), QStringLiteral("转入 \"T\" 级 (Certification test)"));
        QCOMPARE(MainForm->N9->text(), QStringLiteral("G-List "));
        for (QAction* hidden :
             {MainForm->N36, MainForm->N25, MainForm->N27, MainForm->Open1, MainForm->Save1,
              MainForm->N15, MainForm->N34, MainForm->N20->menuAction(), MainForm->N38}) {
            QVERIFY2(!hidden->isVisible(), qPrintable(hidden->objectName()));
        }
        QVERIFY(!MainForm->N15->isEnabled());
        QVERIFY(MainForm->Exit1->isVisible());
        // Bar order.
        QStringList bar;
        for (QAction* a : MainForm->MainMenu1->actions()) {
            bar << a->objectName();
        }
        QCOMPARE(bar, QStringList({"File1", "N10", "Send1", "N28", "SMART1", "N31", "N20", "N37",
                                   "Help1"}));
    }

    void connectAndDisconnect() {
        StartWithPty();
        // Marks the notice as already shown, so the click below connects without the notice window
        // that noticeAtFirstConnectOnly sees on a first press.
        MainForm->NoticeShown = true;
        QTest::mouseClick(MainForm->btnConnect, Qt::LeftButton);
        QVERIFY(boxes->Boxes().empty());
        QVERIFY(MainForm->BComPort1.IsOpen());
        // The rate read back from the slave side of the pseudo-terminal is the one the form set
        // when opening the port, here the default 9600 from the speed box.
        QCOMPARE(pty->SlaveBaudRate(), 9600);
        // Then the session log's name.
        QVERIFY(MainForm->StatusBar1->SimpleText().startsWith(QString::fromUtf8(kConnecting)));
        CheckState(true);

        // The operator's marks survive a disconnect; the next connect checks both.
        MainForm->cbSetDTR->setChecked(false);
        MainForm->cbSetRTS->setChecked(false);
        QTest::mouseClick(MainForm->btnDisconnect, Qt::LeftButton);
        QVERIFY(!MainForm->BComPort1.IsOpen());
        QCOMPARE(MainForm->StatusBar1->SimpleText(), QStringLiteral("连接已经断开"));
        CheckState(false);
        QVERIFY(!MainForm->cbSetDTR->isChecked());
        QVERIFY(!MainForm->cbSetRTS->isChecked());

        QTest::mouseClick(MainForm->btnConnect, Qt::LeftButton);
        QVERIFY(MainForm->cbSetDTR->isChecked());
        QVERIFY(MainForm->cbSetRTS->isChecked());
        QVERIFY(boxes->Boxes().empty());
    }

    // Two ways a connect fails. In the first, the port list names a device path that does not
    // exist. In the second, the port is the pseudo-terminal (an empty port column selects it) but
    // the typed speed 1234 is one it cannot take.
    void failingConnectStaysIdle_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("error");
        QTest::newRow("no such device") << "/dev/vornik-no-such-tty"
                                        << "9600"
                                        << "Попытка открыть несуществующий COM-порт.";
        QTest::newRow("rate the port lacks")
            << ""
            << "1234"
            << "Скорость передачи «1234» не поддерживается портом.";
    }

    void failingConnectStaysIdle() {
        QFETCH(QString, port);
        QFETCH(QString, speed);
        QFETCH(QString, error);
        StartupOptions options;
        options.sysfsTtyRoot = noSerialDevices.path();
        options.extraPorts << (port.isEmpty() ? pty->SlavePath() : port);
        Start(options);
        MainForm->NoticeShown = true;
        MainForm->cbBaudRate->setEditText(speed);
        QTest::mouseClick(MainForm->btnConnect, Qt::LeftButton);
        // Exactly one box with the expected text: critical icon, the program's name as caption and
        // a single button. The port stays closed and the form stays idle.
        QCOMPARE(boxes->Texts(), QStringList{error});
        const RecordedBox& box = boxes->Boxes().front();
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.caption, QStringLiteral("Vornik"));
        QCOMPARE(box.buttons.size(), 1);
        QCOMPARE(MainForm->StatusBar1->SimpleText(), QString::fromUtf8(kConnecting));
        QVERIFY(!MainForm->BComPort1.IsOpen());
        CheckState(false);
    }

    void typedRateOfThePortConnects() {
        StartWithPty();
        MainForm->NoticeShown = true;
        // 4800 is not in the list but the pseudo-terminal accepts it. Unlike the 1234 row of
        // failingConnectStaysIdle, the typed rate is used as is and no box appears.
        MainForm->cbBaudRate->setEditText("4800");
        QTest::mouseClick(MainForm->btnConnect, Qt::LeftButton);
        QVERIFY(boxes->Boxes().empty());
        QCOMPARE(pty->SlaveBaudRate(), 4800);
    }

    void wheelOverTheSpeedBoxChangesNothing() {
        StartWithPty();
        MainForm->NoticeShown = true;
        QTest::mouseClick(MainForm->btnConnect, Qt::LeftButton);
        const QPointF centre = MainForm->cbBaudRate->rect().center();
        // Wheel steps down, up and down at the box's centre while connected. None may change the
        // chosen speed, send bytes to the port or change the slave's rate, which the three checks
        // below confirm.
        for (int delta : {-120, 120, -120}) {
            QWheelEvent wheel(centre, MainForm->cbBaudRate->mapToGlobal(centre), QPoint(),
                              QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(MainForm->cbBaudRate, &wheel);
        }
        QCOMPARE(MainForm->cbBaudRate->currentText(), QStringLiteral("9600"));
        QCOMPARE(pty->ReadUntilQuiet(100), QByteArray());
        QCOMPARE(pty->SlaveBaudRate(), 9600);
    }

    void noticeAtFirstConnectOnly() {
        StartupOptions options;
        options.sysfsTtyRoot = noSerialDevices.path();
        options.extraPorts << "/dev/vornik-no-such-tty" << pty->SlavePath();
        Start(options);
        int shown = 0;
        // Counts Show events on the notice window without consuming any (it returns false). Adding
        // the bool adds 1 only for a Show event.
        struct ShowCounter : QObject {
            int* count;
            bool eventFilter(QObject*, QEvent* e) override {
                *count += e->type() == QEvent::Show;
                return false;
            }
        } counter;
        counter.count = &shown;
        Form17->installEventFilter(&counter);

        // The first press shows it even though that connect fails.
        QTest::mouseClick(MainForm->btnConnect, Qt::LeftButton);
        // The notice has been shown once and is hidden again by the time the click returns. The
        // connect to the missing device then fails with one box.
        QCOMPARE(shown, 1);
        QVERIFY(!Form17->isVisible());
        QCOMPARE(boxes->Texts().size(), 1);
        // Index 1 is the pseudo-terminal. This press connects, and the notice count stays at 1.
        MainForm->cbPort->setCurrentIndex(1);
        QTest::mouseClick(MainForm->btnConnect, Qt::LeftButton);
        QVERIFY(MainForm->BComPort1.IsOpen());
        QCOMPARE(shown, 1);
        Form17->removeEventFilter(&counter);
    }

    void listingFailureAtStartup() {
        StartupOptions options;
        // A sysfs root that does not exist makes the listing fail. That gives one box and an empty
        // port box, without even the extra pseudo-terminal port.
        options.sysfsTtyRoot = noSerialDevices.filePath("missing");
        options.extraPorts << pty->SlavePath();
        Start(options);
        QCOMPARE(boxes->Texts(), QStringList{"Ошибка обращения к системному реестру."});
        QCOMPARE(MainForm->cbPort->count(), 0);
        CheckState(false);
    }

    void lostDeviceReturnsToIdle() {
        StartWithPty();
        MainForm->NoticeShown = true;
        QTest::mouseClick(MainForm->btnConnect, Qt::LeftButton);
        QVERIFY(MainForm->BComPort1.IsOpen());
        // Closing the master makes the open slave fail. The form notices on its own, which is why
        // the test polls for up to five seconds, then closes the port and raises one box naming
        // the slave path.
        pty->CloseMaster();
        QTRY_VERIFY_WITH_TIMEOUT(!boxes->Boxes().empty(), 5000);
        QVERIFY(!MainForm->BComPort1.IsOpen());
        QCOMPARE(boxes->Boxes().size(), size_t(1));
        QVERIFY(boxes->Texts().front().contains(pty->SlavePath()));
        // The status line carries the box's text without its final full stop. For a box text "X.",
        // the line reads "X".
        QCOMPARE(MainForm->StatusBar1->SimpleText() + ".", boxes->Texts().front());
        CheckState(false);
        // A pseudo-terminal's number may go to another one: not waited for.
        QVERIFY(!MainForm->ReconnectPending());
    }

    // A status text keeps its bytes as set (a download's closing one ends in BEL);
    // what the line draws, and its tool tip when cut, has no control
    // character in it.
    void statusLineDrawsNoControls_data() {
        // Rows pair the stored text with what must be drawn. C0 controls (BEL, CR, LF, ESC), the
        // C1 U+0085 and DEL are dropped, so "a\r\nb\x1b[0m" draws "ab[0m" because only ESC goes.
        // The 300-character row cannot fit and is drawn cut.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("drawn");
        QTest::newRow("BEL in a download's closing text")
            << QString::fromUtf8("加载工厂 Overlay 覆盖\a...")
            << QString::fromUtf8("加载工厂 Overlay 覆盖...");
        QTest::newRow("line breaks and an escape") << "a\r\nb\x1b[0m"
                                                   << "ab[0m";
        QTest::newRow("C1 control and DEL") << QString::fromUtf8("x\u0085y\x7fz") << "xyz";
        QTest::newRow("too long for the line")
            << QString(300, QChar(0x957F)) + "\a" << QString(300, QChar(0x957F));
    }
    void statusLineDrawsNoControls() {
        QFETCH(QString, text);
        QFETCH(QString, drawn);
        StartWithPty();
        MainForm->StatusBar1->SetSimpleText(text);
        QCOMPARE(MainForm->StatusBar1->SimpleText(), text);
        QLabel* line = nullptr;
        // Keeps the last label whose text or tool tip is the cleaned string. When the text is cut,
        // the label shows an elided text with U+2026 and the full cleaned string sits in its tool
        // tip, so both forms are accepted.
        for (QLabel* label : MainForm->StatusBar1->findChildren<QLabel*>()) {
            if (label->text() == drawn || label->toolTip() == drawn) {
                line = label;
            }
        }
        QVERIFY2(line, "no label draws the text without its controls");
        QVERIFY(line->text() == drawn || line->text().contains(QChar(0x2026)));
        // No character of the drawn text or its tool tip may be in the Unicode control category.
        for (const QChar c : line->text() + line->toolTip()) {
            QVERIFY(c.category() != QChar::Other_Control);
        }
    }

    // While served, the count of attached programs sits on the status line
    // without moving a tool bar button or widening the window, and each
    // arrival and departure is a note in the consoles.
    void remoteClientsOnTheStatusLine() {
        StartWithPty();
        // Size and button position are taken before serving and compared at the end. This shows
        // the count label neither widened the window nor shifted the tool bar.
        const QSize size = MainForm->size();
        const QPoint stop = MainForm->btnDisconnect->mapTo(MainForm, QPoint());
        QTemporaryDir dir;
        const QString path = dir.filePath("drive.sock");
        QString error;
        // Serves on a Unix socket in a temporary folder. The count label starts at zero with the
        // socket path as its tool tip.
        QVERIFY2(MainForm->ServeRemote({remote::ListenSpec::Kind::Unix, path, {}, 0}, error),
                 qPrintable(error));
        QCOMPARE(MainForm->RemoteCount->text(), QStringLiteral("远程：0"));
        QCOMPARE(MainForm->RemoteCount->toolTip(), path);
        auto client = std::make_unique<QLocalSocket>();
        client->connectToServer(path);
        // The connection is accepted through the event loop, so the count is polled rather than
        // read at once.
        QTRY_COMPARE(MainForm->RemoteCount->text(), QStringLiteral("远程：1"));
        QVERIFY(MainForm->RemoteCount->isVisible());
        QVERIFY(MainForm->RemoteCount->width() >= MainForm->RemoteCount->sizeHint().width());
        // Destroying the socket disconnects it, and the count drops back to zero.
        client.reset();
        QTRY_COMPARE(MainForm->RemoteCount->text(), QStringLiteral("远程：0"));

        const console::ConsoleBuffer& buffer = *MainForm->Memo1->Buffer();
        QStringList notes;
        // Walks the console buffer from FirstSeq up to, but not including, EndSeq, keeping
        // non-empty Note lines. The client socket lives in this test's process, so the arrival
        // note carries the test's own pid.
        for (auto seq = buffer.FirstSeq(); seq < buffer.EndSeq(); ++seq) {
            if (buffer.Kind(seq) == console::LineKind::Note && buffer.Length(seq) > 0) {
                notes << QString::fromStdString(buffer.Bytes(seq));
            }
        }
        const QString pid = QString::number(QCoreApplication::applicationPid());
        QCOMPARE(notes, (QStringList{QStringLiteral("-- 远程客户端 1 已连接（pid %1）").arg(pid),
                                     QStringLiteral("-- 远程客户端 1 已断开")}));
        QCOMPARE(MainForm->size(), size);
        QCOMPARE(MainForm->btnDisconnect->mapTo(MainForm, QPoint()), stop);
    }

    // Start-up makes the main and the terminal window only: each other
    // window costs time and memory (its pictures, a table's bold header
    // font) and is made when the operator first opens it. Once the windows
    // have gone, using one makes none.
    void otherWindowsMadeWhenFirstOpened() {
        StartWithPty();
        QApplication::processEvents();
        QStringList made;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // Counts top-level modal forms other than the terminal window. After start-up there
            // must be none, and the About box must not have been made.
            if (window->inherits("vcl::ModalForm") && window != terminal_window) {
                made << window->objectName();
            }
        }
        QVERIFY2(made.isEmpty(), qPrintable(made.join(' ')));
        QVERIFY(!AboutBox.made());

        // About opens a modal box that blocks trigger() until it closes. A 1 ms timer fires inside
        // that modal loop and closes the active modal widget, so trigger() returns.
        QTimer closer;
        connect(&closer, &QTimer::timeout, [] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                box->close();
            }
        });
        closer.start(1);
        MainForm->About1->trigger();
        closer.stop();
        QVERIFY(AboutBox.made());
        // get() hands back the box About made rather than a new one. Form7, never opened, is still
        // unmade.
        QCOMPARE(AboutBox.get(), AboutBox.made());
        QVERIFY(!Form7.made());

        // Destroying the forms drops the About box. Calling Form7.get() afterwards returns null
        // and makes nothing, so Form7 stays unmade.
        DestroyForms();
        QVERIFY(!AboutBox.made());
        QVERIFY(!Form7.get());
        QVERIFY(!Form7.made());
        StartWithPty(); // for cleanup()
    }

    void closingTheProgramClosesThePort() {
        StartWithPty();
        MainForm->NoticeShown = true;
        QTest::mouseClick(MainForm->btnConnect, Qt::LeftButton);
        QVERIFY(MainForm->BComPort1.IsOpen());
        DestroyForms();
        // With no slave open, the master reads EIO.
        char byte;
        QCOMPARE(read(pty->MasterFd(), &byte, 1), ssize_t(-1));
        QCOMPARE(errno, EIO);
    }
};

// QTEST_MAIN creates a full QApplication, which the widgets and the QTest mouse and key events
// need.
QTEST_MAIN(TestMainForm)
#include "test_mainform.moc"
