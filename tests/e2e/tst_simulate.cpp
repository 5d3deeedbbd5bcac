// --simulate: the option, the drive's port listed and selected, and the
// program starting its drive.
#include "app/Application.h"
#include "app/PortBox.h"
#include "app/SimulatedDrive.h"
#include "app/TMainForm.h"
#include "tests/support/Boxes.h"
#include "windows/Tterminal_window.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A sysfs tty folder listing serial devices with hardware behind them.
void FakeDevice(const QTemporaryDir& root, const QString& name) {
    // Makes a fake sysfs tty entry under the temporary root: a folder for the name with a "device"
    // subfolder and a "type" file holding "4". The tests point sysfsTtyRoot at this root, so the
    // program lists exactly these names as the machine's ports.
    QDir dir(root.path());
    QVERIFY(dir.mkpath(name + "/device"));
    QFile type(dir.filePath(name + "/type"));
    QVERIFY(type.open(QIODevice::WriteOnly));
    type.write("4\n");
}

// Checks the process's open descriptors in /proc/<pid>/fd, whose entries are symbolic links, for
// one that points at /dev/ptmx; opening ptmx is how a pseudo-terminal master is made.
bool HoldsPtyMaster(qint64 pid) {
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    // QDir::System is needed because descriptor links to devices, sockets and pipes are not plain
    // files. If the process has gone, the folder cannot be listed, the list is empty and the
    // answer is false.
    for (const QString& fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        if (QFile::symLinkTarget(fds.filePath(fd)).endsWith(QLatin1String("/ptmx"))) {
            return true;
        }
    }
    return false;
}

} // namespace

class TestSimulate : public QObject {
    Q_OBJECT

private slots:
    // The tests that make the forms destroy them at their end. This catches a test that stopped on
    // a failed check before reaching that point, so the next test starts without a main window.
    void cleanup() {
        if (MainForm) {
            DestroyForms();
        }
    }

    // The rate column is 0 where no rate is given. The ports column holds the --port values in the
    // order given, and both "--opt value" and "--opt=value" are accepted.
    void options_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("simulate");
        QTest::addColumn<uint>("rate");
        QTest::addColumn<QStringList>("ports");

        QTest::newRow("none") << QStringList{} << true << false << 0u << QStringList{};
        QTest::newRow("simulate") << QStringList{"--simulate"} << true << true << 0u
                                  << QStringList{};
        QTest::newRow("rate implies simulate")
            << QStringList{"--simulate-rate", "9600"} << true << true << 9600u << QStringList{};
        QTest::newRow("rate with =") << QStringList{"--simulate-rate=115200", "--port", "/dev/x"}
                                     << true << true << 115200u << QStringList{"/dev/x"};
        QTest::newRow("ports keep their order")
            << QStringList{"--port=/a", "--simulate", "--port", "/b"} << true << true << 0u
            << QStringList{"/a", "/b"};
        // Every refusal leaves simulate false. The near miss shows that an option is matched
        // whole, not by its prefix.
        QTest::newRow("rate missing")
            << QStringList{"--simulate-rate"} << false << false << 0u << QStringList{};
        QTest::newRow("rate zero")
            << QStringList{"--simulate-rate", "0"} << false << false << 0u << QStringList{};
        QTest::newRow("rate not a number")
            << QStringList{"--simulate-rate=fast"} << false << false << 0u << QStringList{};
        QTest::newRow("rate negative")
            << QStringList{"--simulate-rate", "-9600"} << false << false << 0u << QStringList{};
        QTest::newRow("near miss")
            << QStringList{"--simulated"} << false << false << 0u << QStringList{};
    }

    void options() {
        QFETCH(QStringList, args);
        QFETCH(bool, ok);
        QFETCH(bool, simulate);
        QFETCH(uint, rate);
        QFETCH(QStringList, ports);
        StartupOptions options;
        QString error;
        QCOMPARE(options.Parse(args, error), ok);
        // The error text must be empty exactly when parsing succeeds. The fields are compared only
        // then.
        QCOMPARE(error.isEmpty(), ok);
        if (ok) {
            QCOMPARE(options.simulate, simulate);
            QCOMPARE(options.simulateRate, rate);
            QCOMPARE(options.extraPorts, ports);
        }
    }

    // The machine's own ports keep their place; the drive's is selected.
    void drivePortSelectedAmongRealPorts() {
        // The fake devices are made as ttyUSB0 and then ttyS0, yet they are listed ttyS0 first, so
        // the list does not follow creation order.
        QTemporaryDir sysfs;
        FakeDevice(sysfs, "ttyUSB0");
        FakeDevice(sysfs, "ttyS0");
        StartupOptions options;
        QString error;
        QVERIFY(options.Parse({"--port", "/dev/vornik-extra", "--simulate"}, error));
        options.sysfsTtyRoot = sysfs.path();
        drivesim::SimOptions simOptions = SimulatedDriveOptions(options);
        // The derived options leave the drive asleep, which is why Ctrl+Z has to wake it further
        // down.
        QVERIFY(!simOptions.terminal.startAwake);
        // The transcript is kept only when asked for; without this line the check on
        // drive->transcript() would have nothing to compare.
        simOptions.keepTranscript = true;
        std::unique_ptr<drivesim::DriveSim> drive = StartSimulatedDrive(simOptions, options, error);
        QVERIFY2(drive, qPrintable(error));
        const QString slave = QString::fromStdString(drive->slavePath());
        QVERIFY(slave.startsWith("/dev/pts/"));

        // The recorder takes the message boxes, and their texts become the failure message if
        // connecting fails.
        BoxRecorder boxes;
        CreateForms(options);
        QStringList listed;
        for (int i = 0; i < MainForm->cbPort->count(); ++i) {
            listed << MainForm->cbPort->itemText(i);
        }
        // The order is the machine's ports, then the --port entry, then the drive's
        // pseudo-terminal last. The drive's port is the one selected.
        QCOMPARE(listed, (QStringList{"ttyS0", "ttyUSB0", "/dev/vornik-extra", slave}));
        QCOMPARE(MainForm->cbPort->currentText(), slave);
        // The box, its drop-down and its tool tip say whose port it is; the
        // other entries say nothing of the kind.
        const QString simulated = QStringLiteral("模拟驱动器");
        QCOMPARE(static_cast<PortCombo*>(MainForm->cbPort)->DrawnText(), simulated);
        // Index 3 is the drive's entry, so its drop-down text is the slave path, " — ", then the
        // label.
        QCOMPARE(MainForm->cbPort->itemData(3, Qt::UserRole + 1).toString(),
                 slave + " — " + simulated);
        QVERIFY(MainForm->cbPort->toolTip().startsWith(slave + " — " + simulated + "\n"));
        for (int i = 0; i < 3; ++i) {
            QVERIFY(
                !MainForm->cbPort->itemData(i, Qt::UserRole + 1).toString().contains(simulated));
        }
        // Selecting ttyS0 must make the closed box paint the plain name. The selection is then put
        // back on the drive before connecting.
        MainForm->cbPort->setCurrentIndex(0);
        QCOMPARE(static_cast<PortCombo*>(MainForm->cbPort)->DrawnText(), QStringLiteral("ttyS0"));
        MainForm->cbPort->setCurrentIndex(3);

        MainForm->NoticeShown = true;
        QTest::mouseClick(MainForm->btnConnect, Qt::LeftButton);
        QVERIFY2(MainForm->BComPort1.IsOpen(), qPrintable(boxes.Texts().join(" | ")));
        // The newcomer's first steps: Ctrl+Z wakes the drive and its prompt shows.
        QTest::keyClick(MainForm->Edit1, Qt::Key_Z, Qt::ControlModifier);
        QTRY_VERIFY(terminal_window->Memo1->toPlainText().endsWith(QLatin1String("T>")));
        // Connecting wrote nothing on its own: the drive heard only the single Ctrl+Z byte.
        QCOMPARE(drive->transcript(), std::string("\x1a"));
        DestroyForms();
    }

    // Without a drive, the first port given by --port is selected (a plain
    // connect must not open another port); without one, the first entry.
    void selectedAtStartup_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("selected");
        const QStringList machine{"ttyS0", "ttyUSB0"};
        QTest::newRow("no --port") << QStringList{} << machine << "ttyS0";
        QTest::newRow("one --port") << QStringList{"--port", "/dev/vornik-a"}
                                    << machine + QStringList{"/dev/vornik-a"} << "/dev/vornik-a";
        QTest::newRow("the first of two")
            << QStringList{"--port", "/dev/vornik-a", "--port=/dev/vornik-b"}
            << machine + QStringList{"/dev/vornik-a", "/dev/vornik-b"} << "/dev/vornik-a";
        // ttyUSB0 is already a machine port, so neither --port ttyUSB0 adds an entry. Being the
        // first --port, it is still the selected one.
        QTest::newRow("a listed name, not twice")
            << QStringList{"--port", "ttyUSB0", "--port", "/dev/vornik-a", "--port", "ttyUSB0"}
            << machine + QStringList{"/dev/vornik-a"} << "ttyUSB0";
    }
    void selectedAtStartup() {
        QFETCH(QStringList, args);
        QFETCH(QStringList, listed);
        QFETCH(QString, selected);
        QTemporaryDir sysfs;
        FakeDevice(sysfs, "ttyUSB0");
        FakeDevice(sysfs, "ttyS0");
        StartupOptions options;
        QString error;
        QVERIFY(options.Parse(args, error));
        options.sysfsTtyRoot = sysfs.path();
        BoxRecorder boxes;
        CreateForms(options);
        QStringList shown;
        for (int i = 0; i < MainForm->cbPort->count(); ++i) {
            shown << MainForm->cbPort->itemText(i);
        }
        QCOMPARE(shown, listed);
        QCOMPARE(MainForm->cbPort->currentText(), selected);
        // Starting up with these options must show no message box.
        QVERIFY(boxes.Boxes().empty());
        DestroyForms();
    }

    // The program itself: --simulate holds a pseudo-terminal master; a bad
    // rate is a usage error before any window.
    void programStartsItsDrive() {
        // The offscreen platform lets the real program run without a display. VORNIK_EXE gives the
        // path of the built program.
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        program.start(VORNIK_EXE, {"--simulate"});
        QVERIFY(program.waitForStarted());
        // Waits up to 20 s for the drive's master to show among the program's open descriptors.
        // The program does not exit on its own, so it is killed.
        QTRY_VERIFY_WITH_TIMEOUT(HoldsPtyMaster(program.processId()), 20000);
        program.kill();
        QVERIFY(program.waitForFinished());

        // This run has no offscreen setting. The option check must end it with exit code 2 and a
        // message naming the option before any window is made.
        QProcess bad;
        bad.start(VORNIK_EXE, {"--simulate-rate", "0"});
        QVERIFY(bad.waitForFinished());
        QCOMPARE(bad.exitCode(), 2);
        QVERIFY(bad.readAllStandardError().contains("--simulate-rate"));
    }
};

QTEST_MAIN(TestSimulate)
#include "tst_simulate.moc"
