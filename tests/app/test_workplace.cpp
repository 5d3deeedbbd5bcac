// The workplace kept from one run to the next: the main window's place, the
// port last connected (known again by its stable name) and the speed; and the
// tool bar's buttons staying in their places whatever the port box and the
// status line hold.
#include "app/Application.h"
#include "app/PortBox.h"
#include "app/StatusLine.h"
#include "app/TMainForm.h"
#include "app/Workplace.h"
#include "tests/support/Boxes.h"
#include "tests/support/FakeSysfs.h"
#include "tests/support/PtyPair.h"
#include "tests/support/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <linux/serial_core.h>

#include <memory>

namespace {

const char* kFtdiById = "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";

QSettings ProgramSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "vornik", "vornik");
}

// What a run is started with: the machine's ports and --port paths.
struct Machine {
    FakeSysfs sysfs;
    std::vector<std::unique_ptr<PtyPair>> nodes;

    // An adapter whose node opens (a link to a fresh pseudo-terminal).
    void Plug(const FakeSysfs::Usb& usb, bool byId) {
        nodes.push_back(std::make_unique<PtyPair>());
        sysfs.AddUsb(usb);
        sysfs.PointNode(usb.tty, nodes.back()->SlavePath());
        if (byId) {
            sysfs.AddStableName("by-id", kFtdiById, usb.tty);
        }
    }
    void Uart(const std::string& tty) {
        nodes.push_back(std::make_unique<PtyPair>());
        sysfs.AddUart(tty, "serial", PORT_16550A, true);
        sysfs.PointNode(tty, nodes.back()->SlavePath());
    }
};

void Start(Machine& machine, const QStringList& ports = {}) {
    StartupOptions options;
    options.sysfsTtyRoot = machine.sysfs.TtyRoot();
    options.devRoot = machine.sysfs.DevRoot();
    options.extraPorts = ports;
    CreateForms(options);
    MainForm->ShowMain();
    MainForm->NoticeShown = true;
}

void ChooseSpeed(const QString& speed) {
    const int index = MainForm->cbBaudRate->findText(speed);
    MainForm->cbBaudRate->setCurrentIndex(index);
    emit MainForm->cbBaudRate->activated(index);
}

void ChoosePort(const QString& name) {
    const int index = MainForm->cbPort->findText(name);
    QVERIFY2(index >= 0, qPrintable(name));
    MainForm->cbPort->setCurrentIndex(index);
    emit MainForm->cbPort->activated(index);
}

// A machine without serial ports.
QString NoDevices() {
    static QTemporaryDir empty;
    return empty.path();
}

// Where a window of the main window's size goes on a run with nothing kept.
QPoint NewWindowPlace() {
    ProgramSettings().remove("main_window");
    StartupOptions options;
    options.sysfsTtyRoot = NoDevices();
    CreateForms(options);
    const QPoint place = MainForm->pos();
    DestroyForms();
    return place;
}

} // namespace

class TestWorkplace : public QObject {
    Q_OBJECT

private slots:
    void init() { ForgetWorkplace(); }

    // Whether a kept place is on a screen: the title strip must show whole
    // in height and wide enough to grip, on some screen.
    void onSomeScreen_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<bool>("on");
        const QRect one(0, 0, 1920, 1050);
        const QList<QRect> two{one, QRect(1920, 0, 1280, 1024)};
        QTest::newRow("inside") << QRect(100, 100, 600, 150) << QList<QRect>{one} << true;
        QTest::newRow("at the corner") << QRect(0, 0, 600, 150) << QList<QRect>{one} << true;
        QTest::newRow("half off the left, grip shows")
            << QRect(-500, 200, 600, 150) << QList<QRect>{one} << true;
        QTest::newRow("off the left, too little shows")
            << QRect(-560, 200, 600, 150) << QList<QRect>{one} << false;
        QTest::newRow("title above the top")
            << QRect(100, -10, 600, 150) << QList<QRect>{one} << false;
        QTest::newRow("below the bottom, only the frame's top shows")
            << QRect(100, 1040, 600, 150) << QList<QRect>{one} << false;
        QTest::newRow("on the second screen") << QRect(2000, 100, 600, 150) << two << true;
        QTest::newRow("second screen gone")
            << QRect(2000, 100, 600, 150) << QList<QRect>{one} << false;
        QTest::newRow("far away") << QRect(50000, 50000, 600, 150) << two << false;
        QTest::newRow("no screens") << QRect(100, 100, 600, 150) << QList<QRect>{} << false;
    }
    void onSomeScreen() {
        QFETCH(QRect, frame);
        QFETCH(QList<QRect>, screens);
        QFETCH(bool, on);
        QCOMPARE(workplace::OnSomeScreen(frame, screens), on);
    }

    // The main window stands where it stood when it closed; a place no
    // screen shows any more gives the place of a new window.
    void windowPlaceKept_data() {
        QTest::addColumn<QPoint>("kept");
        QTest::addColumn<bool>("restored");
        QTest::newRow("on the screen") << QPoint(17, 23) << true;
        QTest::newRow("off every screen") << QPoint(50000, 40000) << false;
        QTest::newRow("above the screen") << QPoint(17, -200) << false;
    }
    void windowPlaceKept() {
        QFETCH(QPoint, kept);
        QFETCH(bool, restored);
        const QPoint fresh = NewWindowPlace();
        QVERIFY(fresh != kept);
        StartupOptions options;
        options.sysfsTtyRoot = NoDevices();
        CreateForms(options);
        MainForm->ShowMain();
        MainForm->move(kept);
        QTest::qWait(10);
        MainForm->close();
        DestroyForms();

        CreateForms(options);
        MainForm->ShowMain();
        QCOMPARE(MainForm->pos(), restored ? kept : fresh);
        DestroyForms();
    }

    // The port last connected and the speed are offered again; a --port
    // overrides the port. A port that is not there leaves nothing selected
    // rather than another device under its old name, and "连接" then opens
    // nothing.
    void portAndSpeedKept_data() {
        QTest::addColumn<QString>("case_");
        QTest::newRow("adapter back under another name") << "moved";
        QTest::newRow("built-in port by its name") << "uart";
        QTest::newRow("adapter absent, another under its name") << "absent";
        QTest::newRow("--port overrides") << "port";
        QTest::newRow("a pseudo-terminal is not kept") << "pty";
    }
    void portAndSpeedKept() {
        QFETCH(QString, case_);
        BoxRecorder boxes;
        Machine machine;
        machine.Uart("ttyS0");
        machine.Uart("ttyS1");
        machine.Plug(FakeSysfs::Ftdi("ttyUSB0", "1-2"), true);
        {
            PtyPair given;
            Start(machine, case_ == "pty" ? QStringList{given.SlavePath()} : QStringList{});
            if (case_ == "uart") {
                ChoosePort("ttyS1");
            } else if (case_ != "pty") {
                ChoosePort("ttyUSB0");
            }
            ChooseSpeed("115200");
            PressConnect(boxes);
            DestroyForms();
        }
        // The next run: the adapter unplugged, and another where it was, or
        // it plugged in again after another one.
        machine.sysfs.Remove("ttyUSB0");
        if (case_ == "absent") {
            machine.Plug(FakeSysfs::Cp2102("ttyUSB0", "1-2"), false);
        } else {
            machine.Plug(FakeSysfs::Cp2102("ttyUSB0", "1-3"), false);
            machine.Plug(FakeSysfs::Ftdi("ttyUSB1", "1-2"), true);
        }
        PtyPair given;
        Start(machine, case_ == "port" ? QStringList{given.SlavePath()} : QStringList{});
        QCOMPARE(MainForm->cbBaudRate->currentText(), QStringLiteral("115200"));
        const QString expected = case_ == "moved"  ? QStringLiteral("ttyUSB1")
                                 : case_ == "uart" ? QStringLiteral("ttyS1")
                                 : case_ == "port" ? given.SlavePath()
                                 : case_ == "pty"  ? QStringLiteral("ttyS0")
                                                   : QString();
        QCOMPARE(MainForm->cbPort->currentText(), expected);
        if (case_ == "absent") {
            QCOMPARE(MainForm->cbPort->currentIndex(), -1);
            QTest::mouseClick(MainForm->btnConnect, Qt::LeftButton);
            QVERIFY(!MainForm->BComPort1.IsOpen());
            QVERIFY(!boxes.Boxes().empty()); // the operator is told
        } else {
            PressConnect(boxes);
            // The rate in force is the one shown: leaving the box keeps it.
            QCOMPARE(MainForm->Session().RateText(), QStringLiteral("115200"));
        }
        DestroyForms();
    }

    // Long entries and texts are cut to fit; the buttons stay where they
    // are with short ones, and the whole text is in the tool tip.
    void longTextsMoveNoButton() {
        // Where the buttons and lamps stand in the window now.
        const auto places = [] {
            QList<QRect> at;
            for (QWidget* w : std::initializer_list<QWidget*>{
                     MainForm->btnConnect, MainForm->btnDisconnect, MainForm->cbSetDTR,
                     MainForm->SpeedButton1, MainForm->Image1, MainForm->Label5}) {
                at << QRect(w->mapTo(MainForm, QPoint(0, 0)), w->size());
            }
            return at;
        };
        PtyPair drive;
        StartupOptions options;
        options.sysfsTtyRoot = NoDevices();
        options.extraPorts << drive.SlavePath();
        CreateForms(options);
        MainForm->ShowMain();
        const QList<QRect> shortPlaces = places();
        const QSize size = MainForm->size();
        DestroyForms();

        const QString longPath = "/tmp/" + QString(300, QLatin1Char('p')) + "/drive-end";
        options.extraPorts = QStringList{longPath};
        CreateForms(options);
        MainForm->ShowMain();
        MainForm->StatusBar1->SetSimpleText("状态" + QString(400, QLatin1Char('s')) + "末尾");
        QApplication::processEvents();
        QCOMPARE(MainForm->size(), size);
        QCOMPARE(places(), shortPlaces);
        auto* box = static_cast<PortCombo*>(MainForm->cbPort);
        const QString drawn = box->DrawnText();
        QVERIFY2(drawn.startsWith("/tmp/") && drawn.endsWith("-end") &&
                     drawn.contains(QChar(0x2026)),
                 qPrintable(drawn));
        QVERIFY(box->toolTip().contains(longPath));
        DestroyForms();
    }
};

QTEST_MAIN(TestWorkplace)
#include "test_workplace.moc"
