// The port box on fixture sysfs trees with events the test fires: adapters
// described, the list following them as they come and go, and the reconnect
// when a pulled adapter is back, under whatever name.
#include "app/Application.h"
#include "app/PortBox.h"
#include "app/PortEvents.h"
#include "app/StatusLine.h"
#include "app/TMainForm.h"
#include "sessionlog/SessionLog.h"
#include "tests/support/Boxes.h"
#include "tests/support/FakeSysfs.h"
#include "tests/support/PtyPair.h"
#include "tests/support/Session.h"
#include "tests/support/SimSession.h"
#include "windows/Tterminal_window.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <linux/serial_core.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace {

class FakeEvents : public PortEvents {
public:
    using PortEvents::PortEvents;
    void Fire() { emit changed(); }
};

const char* kFtdiById = "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
const char* kCh340ById = "usb-1a86_USB2.0-Serial-if00-port0";
const char* kSocket3ByPath = "pci-0000:00:14.0-usb-0:3:1.0-port0";

QStringList Entries() {
    QStringList names;
    for (int i = 0; i < MainForm->cbPort->count(); ++i) {
        names << MainForm->cbPort->itemText(i);
    }
    return names;
}

QString LogText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString Status() {
    return MainForm->StatusBar1->SimpleText();
}

// The operator picks entry name from the drop-down.
void Choose(const QString& name) {
    const int index = MainForm->cbPort->findText(name);
    QVERIFY2(index >= 0, qPrintable(name));
    MainForm->cbPort->setCurrentIndex(index);
    emit MainForm->cbPort->activated(index);
}

} // namespace

Q_DECLARE_METATYPE(FakeSysfs::Usb)

class TestPorts : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeSysfs> sysfs;
    std::unique_ptr<BoxRecorder> boxes;
    FakeEvents* events = nullptr;

    void Start(QStringList extraPorts = {}, int reconnectWindowMs = 60000) {
        StartupOptions options;
        options.sysfsTtyRoot = sysfs->TtyRoot();
        options.devRoot = sysfs->DevRoot();
        options.extraPorts = extraPorts;
        options.reconnectWindowMs = reconnectWindowMs;
        options.portEvents = [this](QObject* parent) { return events = new FakeEvents(parent); };
        CreateForms(options);
        MainForm->ShowMain();
        MainForm->NoticeShown = true;
        QVERIFY2(boxes->Boxes().empty(), qPrintable(boxes->Texts().join(" | ")));
    }

    // Fires a change and waits until the list has been read again.
    void Changed() {
        QSignalSpy read(MainForm->Ports(), &PortBox::Refreshed);
        events->Fire();
        QVERIFY(read.wait(5000));
    }

    // An adapter whose node opens: a link to a fresh pseudo-terminal.
    std::unique_ptr<PtyPair> Plug(const FakeSysfs::Usb& usb) {
        auto pty = std::make_unique<PtyPair>();
        sysfs->AddUsb(usb);
        sysfs->PointNode(usb.tty, pty->SlavePath());
        return pty;
    }

    // The cable pulled: the device reads as gone, then the kernel and udev
    // remove what they show of it.
    void Pull(PtyPair& pty, const std::string& tty) {
        pty.CloseMaster();
        QVERIFY(WaitUntil([] { return !MainForm->BComPort1.IsOpen(); }));
        sysfs->Remove(tty);
        Changed();
    }

    void Connect() { PressConnect(*boxes); }

    // The operator picks another speed while a reconnect is awaited: the
    // wait ends at the next reading of the list, and the connection's log
    // is closed.
    void EndTheWait() {
        QSignalSpy abandoned(MainForm, &TMainForm::ReconnectAbandoned);
        const int index = MainForm->cbBaudRate->findText("57600");
        MainForm->cbBaudRate->setCurrentIndex(index);
        emit MainForm->cbBaudRate->activated(index);
        Changed();
        QCOMPARE(abandoned.size(), 1);
        QVERIFY(!MainForm->ReconnectPending());
    }

private slots:
    void init() {
        sysfs = std::make_unique<FakeSysfs>();
        boxes = std::make_unique<BoxRecorder>();
    }

    void cleanup() {
        DestroyForms();
        boxes.reset();
        sysfs.reset();
    }

    // The drop-down describes each port; the box's text, and so the name
    // the connect opens by, stays the bare name.
    void boxDescribesPortsByName() {
        sysfs->AddUsb(FakeSysfs::Ftdi());
        sysfs->AddStableName("by-id", kFtdiById, "ttyUSB0");
        sysfs->AddUsb(FakeSysfs::Cp2102("ttyUSB1", "1-3"));
        sysfs->AddUart("ttyS4", "serial", PORT_16C950, true);
        const QString byId = sysfs->DevRoot() + "/serial/by-id/" + kFtdiById;
        Start({byId});
        QComboBox* box = MainForm->cbPort;
        QCOMPARE(Entries(), (QStringList{"ttyS4", "ttyUSB0", "ttyUSB1", byId}));
        QCOMPARE(box->currentText(), byId);
        Choose("ttyUSB0");
        QCOMPARE(box->currentText(), QStringLiteral("ttyUSB0"));
        const QStringList labels{"ttyS4 — 16C950 (serial)", "ttyUSB0 — FT232R USB UART (A50285BI)",
                                 "ttyUSB1 — CP2102 USB to UART Bridge Controller (0001)",
                                 byId + " — ttyUSB0, FT232R USB UART (A50285BI)"};
        const QFontMetrics metrics(box->view()->font());
        for (int i = 0; i < box->count(); ++i) {
            QCOMPARE(box->itemData(i, Qt::UserRole + 1).toString(), labels[i]);
            QVERIFY(box->view()->minimumWidth() > metrics.horizontalAdvance(labels[i]));
        }
        QVERIFY2(box->toolTip().contains("序列号：A50285BI"), qPrintable(box->toolTip()));
        QVERIFY(box->toolTip().contains(byId));
        Choose("ttyS4");
        QVERIFY2(box->toolTip().contains("UART：16C950"), qPrintable(box->toolTip()));
        QVERIFY(boxes->Boxes().empty());
    }

    // A device's long description and a --port path with a line feed: one
    // line each, the drop-down no wider than reason with the whole text in
    // the tool tip, and the path opens by its exact bytes.
    void oddEntriesOnOneLine() {
        FakeSysfs::Usb usb = FakeSysfs::Ftdi();
        usb.product = QString(3000, QChar(0x4E32)).toStdString();
        sysfs->AddUsb(usb);
        PtyPair drive;
        const QString path = sysfs->DevRoot() + "/../dri\nve";
        std::filesystem::create_symlink(drive.SlavePath().toStdString(), path.toStdString());
        Start({path});
        QComboBox* box = MainForm->cbPort;
        const QString shown = sysfs->DevRoot() + "/../dri\u240Ave";
        QCOMPARE(Entries(), (QStringList{"ttyUSB0", shown}));
        QCOMPARE(box->currentText(), shown);
        QCOMPARE(box->itemData(1, Qt::UserRole + 1).toString(),
                 shown + " — /dev/pts/" + drive.SlavePath().section('/', -1));

        const QString label = box->itemData(0, Qt::UserRole + 1).toString();
        QCOMPARE(label, "ttyUSB0 — " + QString(256, QChar(0x4E32)) + " (A50285BI)");
        const QFontMetrics metrics(box->view()->font());
        QVERIFY2(box->view()->minimumWidth() < metrics.horizontalAdvance(label) / 2,
                 qPrintable(QString::number(box->view()->minimumWidth())));
        QVERIFY(box->itemData(0, Qt::ToolTipRole).toString().startsWith(label + "\n"));

        Connect();
        QCOMPARE(QString::fromStdString(MainForm->BComPort1.Port()), path);
        MainForm->Edit1->setText("/1");
        QTest::keyClick(MainForm->Edit1, Qt::Key_Return);
        QCOMPARE(drive.ReadAtLeast(3), QByteArray("/1\r"));
    }

    // "./drive" and "sub/drive" are files from the working folder, as in any
    // command, made absolute when the command line is read; a bare name
    // stays a device name (the command-line test has those rows).
    void relativePortPathOpens_data() {
        QTest::addColumn<QString>("arg");
        QTest::addColumn<QString>("entry"); // after the working folder
        QTest::newRow("./drive") << "./drive"
                                 << "drive";
        QTest::newRow("sub/drive") << "sub/drive"
                                   << "sub/drive";
        QTest::newRow("sub/../drive") << "sub/../drive"
                                      << "sub/../drive";
    }
    void relativePortPathOpens() {
        QFETCH(QString, arg);
        QFETCH(QString, entry);
        PtyPair drive;
        QTemporaryDir here;
        const QString folder = QFileInfo(here.path()).canonicalFilePath();
        QVERIFY(QDir(folder).mkdir("sub"));
        for (const char* link : {"drive", "sub/drive"}) {
            std::filesystem::create_symlink(drive.SlavePath().toStdString(),
                                            (folder + "/" + QString(link)).toStdString());
        }
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder));
        StartupOptions parsed;
        QString error;
        const bool ok = parsed.Parse({"--port", arg}, error);
        QDir::setCurrent(before); // the port must not depend on it from here on
        QVERIFY2(ok, qPrintable(error));
        Start(parsed.extraPorts);
        QCOMPARE(MainForm->cbPort->currentText(), folder + "/" + entry);
        Connect();
        MainForm->Edit1->setText("/1");
        QTest::keyClick(MainForm->Edit1, Qt::Key_Return);
        QCOMPARE(drive.ReadAtLeast(3), QByteArray("/1\r"));
    }

    // Steady churn in a watched folder (another program's files beside a
    // --port link) does not hold the list back: an adapter plugged in
    // meanwhile is listed while the events go on.
    void churnDoesNotHoldTheListBack() {
        Start();
        QSignalSpy read(MainForm->Ports(), &PortBox::Refreshed);
        sysfs->AddUsb(FakeSysfs::Ftdi());
        for (int i = 0; i < 250 && read.isEmpty(); ++i) {
            events->Fire();
            QTest::qWait(20);
        }
        QVERIFY(!read.isEmpty());
        QCOMPARE(Entries(), QStringList{"ttyUSB0"});
    }

    // Others come and go; the selection stays on the same device even when
    // its position changes, and a position change is no change of port.
    void selectionStaysOnTheDevice() {
        sysfs->AddUart("ttyS0", "serial", PORT_16550A, false);
        sysfs->AddUsb(FakeSysfs::Ftdi());
        Start();
        Choose("ttyUSB0");
        QCOMPARE(Status(), QStringLiteral("更改工作端口"));
        MainForm->StatusBar1->SetSimpleText("idle");

        sysfs->AddUsb(FakeSysfs::Cp2102("ttyUSB1", "1-3"));
        sysfs->AddUsb(FakeSysfs::AcmModem("ttyACM0", "1-4"));
        Changed();
        QCOMPARE(Entries(), (QStringList{"ttyACM0", "ttyS0", "ttyUSB0", "ttyUSB1"}));
        QCOMPARE(MainForm->cbPort->currentText(), QStringLiteral("ttyUSB0"));
        Choose("ttyUSB0"); // the entry shown, at its new place
        QCOMPARE(Status(), QStringLiteral("idle"));

        sysfs->Remove("ttyACM0");
        Changed();
        QCOMPARE(MainForm->cbPort->currentText(), QStringLiteral("ttyUSB0"));
        // Gone: nothing is selected rather than another port.
        sysfs->Remove("ttyUSB0");
        Changed();
        QCOMPARE(MainForm->cbPort->currentIndex(), -1);
        QCOMPARE(MainForm->cbPort->toolTip(), QString());
        // Back under another name: selected again.
        sysfs->AddUsb(FakeSysfs::Ftdi("ttyUSB2", "1-5"));
        Changed();
        QCOMPARE(MainForm->cbPort->currentText(), QStringLiteral("ttyUSB2"));
        QCOMPARE(Status(), QStringLiteral("idle"));
        // Nothing changed: nothing moves.
        Changed();
        QCOMPARE(MainForm->cbPort->currentText(), QStringLiteral("ttyUSB2"));
        // A sysfs that cannot be read leaves the list as it was.
        std::filesystem::remove(sysfs->TtyRoot().toStdString() + "/ttyS0");
        std::filesystem::rename(sysfs->TtyRoot().toStdString(),
                                sysfs->TtyRoot().toStdString() + ".gone");
        Changed();
        QCOMPARE(Entries(), (QStringList{"ttyS0", "ttyUSB1", "ttyUSB2"}));
        QVERIFY(boxes->Boxes().empty());
    }

    // A new adapter is selected when no adapter was listed before (or the
    // selected device went away); otherwise the selection stays.
    void newAdapterSelected_data() {
        QTest::addColumn<bool>("uart");
        QTest::addColumn<bool>("adapter");
        QTest::addColumn<QString>("selected");
        QTest::newRow("empty list") << false << false << "ttyUSB0";
        QTest::newRow("only a built-in port") << true << false << "ttyUSB0";
        QTest::newRow("an adapter listed before") << true << true << "ttyS0";
    }
    void newAdapterSelected() {
        QFETCH(bool, uart);
        QFETCH(bool, adapter);
        QFETCH(QString, selected);
        if (uart) {
            sysfs->AddUart("ttyS0", "serial", PORT_16550A, false);
        }
        if (adapter) {
            sysfs->AddUsb(FakeSysfs::Cp2102("ttyUSB1", "1-3"));
        }
        Start();
        sysfs->AddUsb(FakeSysfs::Ftdi());
        if (!adapter) {
            sysfs->AddUsb(
                FakeSysfs::Cp2102("ttyUSB1", "1-3")); // two at once: the first in the list
        }
        Changed();
        QCOMPARE(MainForm->cbPort->currentText(), selected);
        QVERIFY(!MainForm->BComPort1.IsOpen());
    }

    // While connected the list follows too, but the open port stays listed
    // and current, also once its device has gone from sysfs.
    void whileConnectedTheOpenPortStays() {
        sysfs->AddUart("ttyS0", "serial", PORT_16550A, false);
        auto pty = Plug(FakeSysfs::Ftdi());
        Start();
        Choose("ttyUSB0");
        Connect();
        sysfs->AddUsb(FakeSysfs::Cp2102("ttyUSB1", "1-3"));
        sysfs->AddUsb(FakeSysfs::AcmModem("ttyACM0", "1-4"));
        Changed();
        QCOMPARE(Entries(), (QStringList{"ttyACM0", "ttyS0", "ttyUSB0", "ttyUSB1"}));
        QCOMPARE(MainForm->cbPort->currentText(), QStringLiteral("ttyUSB0"));
        QVERIFY(!MainForm->cbPort->isEnabled());
        sysfs->Remove("ttyUSB0"); // not yet reported lost by the port
        Changed();
        QCOMPARE(MainForm->cbPort->currentText(), QStringLiteral("ttyUSB0"));
        QVERIFY(MainForm->cbPort->itemData(MainForm->cbPort->currentIndex(), Qt::UserRole + 1)
                    .toString()
                    .contains("A50285BI"));
        QVERIFY(MainForm->BComPort1.IsOpen());
        QVERIFY(boxes->Boxes().empty());
    }

    // Pulled and plugged back in (under a new name, into another socket):
    // the same adapter is open again at the same rate and lines, both
    // consoles kept, nothing written, and the status line says so.
    void backAfterPull_data() {
        QTest::addColumn<bool>("byLink");
        QTest::addColumn<QVariant>("before");
        QTest::addColumn<QVariant>("after");
        QTest::newRow("serial number, new name, other socket")
            << false << QVariant::fromValue(FakeSysfs::Ftdi())
            << QVariant::fromValue(FakeSysfs::Ftdi("ttyUSB1", "1-4"));
        QTest::newRow("no serial number, same socket")
            << false << QVariant::fromValue(FakeSysfs::Cp2102("ttyUSB0", "1-3", ""))
            << QVariant::fromValue(FakeSysfs::Cp2102("ttyUSB1", "1-3", ""));
        QTest::newRow("--port by-id link")
            << true << QVariant::fromValue(FakeSysfs::Ftdi())
            << QVariant::fromValue(FakeSysfs::Ftdi("ttyUSB1", "1-4"));
    }
    void backAfterPull() {
        QFETCH(bool, byLink);
        QFETCH(QVariant, before);
        QFETCH(QVariant, after);
        const auto first = before.value<FakeSysfs::Usb>();
        const auto second = after.value<FakeSysfs::Usb>();
        sysfs->AddUart("ttyS0", "serial", PORT_16550A, false);
        auto pty = Plug(first);
        const QString link = sysfs->DevRoot() + "/serial/by-id/" + kFtdiById;
        if (byLink) {
            sysfs->AddStableName("by-id", kFtdiById, first.tty);
        }
        Start(byLink ? QStringList{link} : QStringList{});
        Choose(byLink ? link : QString::fromStdString(first.tty));
        MainForm->cbBaudRate->setCurrentText("115200");
        Connect();
        ClickIndicator(MainForm->cbSetDTR); // DTR dropped
        pty->Write("T>drive text\r\n");
        QVERIFY(WaitUntil([] { return MainForm->Memo1->toPlainText().contains("drive text"); }));
        QSignalSpy resumed(MainForm, &TMainForm::ConnectionResumed);

        QSignalSpy abandoned(MainForm, &TMainForm::ReconnectAbandoned);
        const sessionlog::SessionLog* log = MainForm->CurrentSessionLog();
        QVERIFY(log);
        const QString logPath = QString::fromStdString(log->TextPath());
        Pull(*pty, first.tty);
        QVERIFY(MainForm->ReconnectPending());
        QCOMPARE(boxes->Boxes().size(), size_t(1));
        QVERIFY(!MainForm->BComPort1.IsOpen());
        pty = Plug(second);
        if (byLink) {
            sysfs->AddStableName("by-id", kFtdiById, second.tty);
        }
        Changed();

        QVERIFY(MainForm->BComPort1.IsOpen());
        const QString name = byLink ? link : QString::fromStdString(second.tty);
        QCOMPARE(MainForm->cbPort->currentText(), name);
        QCOMPARE(Status(), QStringLiteral("连接已经恢复（%1），终端等待输入命令").arg(name));
        QCOMPARE(resumed.size(), 1);
        QCOMPARE(resumed.front().front().toString(), name);
        QVERIFY(!MainForm->ReconnectPending());
        QCOMPARE(abandoned.size(), 0);
        QCOMPARE(pty->SlaveBaudRate(), 115200);
        QVERIFY(!MainForm->cbSetDTR->isChecked());
        QVERIFY(MainForm->cbSetRTS->isChecked());
        QVERIFY(MainForm->btnDisconnect->isEnabled());
        QVERIFY(!MainForm->cbPort->isEnabled());
        QVERIFY(MainForm->Memo1->toPlainText().contains("drive text"));
        QVERIFY(terminal_window->Memo1->toPlainText().contains("drive text"));
        QCOMPARE(pty->ReadUntilQuiet(300), QByteArray());
        pty->Write("after\r\n");
        QVERIFY(WaitUntil([] { return MainForm->Memo1->toPlainText().contains("after"); }));
        QCOMPARE(boxes->Boxes().size(), size_t(1));

        // One log across the pull: the gap marked, then what came after it.
        QCOMPARE(MainForm->CurrentSessionLog(), log);
        QTest::mouseClick(MainForm->btnDisconnect, Qt::LeftButton);
        const QString text = LogText(logPath);
        const auto gap = text.indexOf("GAP: ");
        const auto goesOn = text.indexOf("resumed: " + name);
        QVERIFY2(gap >= 0 && goesOn > gap, qPrintable(text));
        QVERIFY(text.indexOf("drive text") < gap);
        QVERIFY(text.indexOf("after") > goesOn);
        QCOMPARE(text.count("session ended"), 1);
    }

    // A port given by path is not whatever comes back under that path: only
    // the adapter that was lost is connected again. Anything else leaves the
    // loss reported and the wait going on, and is never opened.
    void backUnderThePathOnlyTheLostAdapter_data() {
        QTest::addColumn<QString>("port"); // "node", "by-id" or "by-path"
        QTest::addColumn<QVariant>("lost");
        QTest::addColumn<QVariant>("back");
        QTest::addColumn<bool>("backPluggedBefore"); // the link moves to it at the pull
        QTest::addColumn<bool>("reconnect");
        auto usb = [](const FakeSysfs::Usb& usb) { return QVariant::fromValue(usb); };
        QTest::newRow("--port node: another model under its name")
            << "node" << usb(FakeSysfs::Ftdi("ttyUSB0", "1-3"))
            << usb(FakeSysfs::Ch340("ttyUSB0", "1-3")) << false << false;
        QTest::newRow("--port node: the same adapter under its name")
            << "node" << usb(FakeSysfs::Ftdi("ttyUSB0", "1-3"))
            << usb(FakeSysfs::Ftdi("ttyUSB0", "1-4")) << false << true;
        QTest::newRow("shared by-id link moves to the twin in another socket")
            << "by-id" << usb(FakeSysfs::Ch340("ttyUSB0", "1-3"))
            << usb(FakeSysfs::Ch340("ttyUSB1", "1-4")) << true << false;
        QTest::newRow("shared by-id link: back in the same socket")
            << "by-id" << usb(FakeSysfs::Ch340("ttyUSB0", "1-3"))
            << usb(FakeSysfs::Ch340("ttyUSB1", "1-3")) << false << true;
        QTest::newRow("by-path link: another model in the socket")
            << "by-path" << usb(FakeSysfs::Ftdi("ttyUSB0", "1-3"))
            << usb(FakeSysfs::Cp2102("ttyUSB0", "1-3", "")) << false << false;
    }
    void backUnderThePathOnlyTheLostAdapter() {
        QFETCH(QString, port);
        QFETCH(QVariant, lost);
        QFETCH(QVariant, back);
        QFETCH(bool, backPluggedBefore);
        QFETCH(bool, reconnect);
        const auto first = lost.value<FakeSysfs::Usb>();
        const auto second = back.value<FakeSysfs::Usb>();
        const std::string kind = port == "node" ? "" : port.toStdString();
        const std::string linkName = port == "by-id" ? kCh340ById : kSocket3ByPath;
        const QString path =
            kind.empty()
                ? sysfs->DevRoot() + "/ttyUSB0"
                : sysfs->DevRoot() + QString::fromStdString("/serial/" + kind + "/" + linkName);
        auto linkTo = [&](const std::string& tty) {
            if (!kind.empty()) {
                sysfs->AddStableName(kind, linkName, tty);
            }
        };
        auto pty = Plug(first);
        linkTo(first.tty);
        std::unique_ptr<PtyPair> other;
        if (backPluggedBefore) {
            other = Plug(second);
        }
        Start({path});
        Choose(path);
        Connect();
        QVERIFY(MainForm->BComPort1.IsOpen());
        const QString logPath = QString::fromStdString(MainForm->CurrentSessionLog()->TextPath());
        QSignalSpy resumed(MainForm, &TMainForm::ConnectionResumed);
        pty->CloseMaster();
        QVERIFY(WaitUntil([] { return !MainForm->BComPort1.IsOpen(); }));
        const QString lossText = Status();
        QVERIFY(MainForm->ReconnectPending());
        sysfs->Remove(first.tty);
        if (!other) {
            other = Plug(second);
        }
        linkTo(second.tty);
        Changed();
        other->Write("other drive\r\n");

        QCOMPARE(MainForm->BComPort1.IsOpen(), reconnect);
        QCOMPARE(resumed.size(), reconnect ? 1 : 0);
        QCOMPARE(MainForm->ReconnectPending(), !reconnect);
        if (reconnect) {
            QVERIFY(
                WaitUntil([] { return MainForm->Memo1->toPlainText().contains("other drive"); }));
            return; // the rest of a reconnect is backAfterPull's
        }
        QCOMPARE(Status(), lossText);
        QCOMPARE(MainForm->cbPort->currentText(), path);
        QCOMPARE(other->ReadUntilQuiet(300), QByteArray());
        QVERIFY(!MainForm->Memo1->toPlainText().contains("other drive"));
        EndTheWait();
        const QString text = LogText(logPath);
        QVERIFY2(!text.contains("resumed") && !text.contains("other drive"), qPrintable(text));
    }

    // A link to a pseudo-terminal (socat, the simulated drive): its server
    // killed leaves the link behind; when another program's pseudo-terminal
    // takes the old number the link resolves again, but that is not the
    // drive. Only the link made anew by the server restarted is.
    void ptyLinkBackOnlyWhenMadeAnew() {
        const QString link = sysfs->DevRoot() + "/../drive";
        auto relink = [&link](const PtyPair& pty) {
            const std::string made = link.toStdString() + ".new";
            std::filesystem::create_symlink(pty.SlavePath().toStdString(), made);
            std::filesystem::rename(made, link.toStdString());
        };
        auto served = std::make_unique<PtyPair>();
        relink(*served);
        Start({link});
        Choose(link);
        Connect();
        QVERIFY(MainForm->BComPort1.IsOpen());
        const QString logPath = QString::fromStdString(MainForm->CurrentSessionLog()->TextPath());
        QSignalSpy resumed(MainForm, &TMainForm::ConnectionResumed);
        const QString number = served->SlavePath();
        served.reset(); // kill -9: the link stays
        QVERIFY(WaitUntil([] { return !MainForm->BComPort1.IsOpen(); }));
        QVERIFY(MainForm->ReconnectPending());
        const QString lossText = Status();
        Changed();

        auto stranger = PtyPair::OnNumberOf(number);
        QVERIFY(stranger);
        Changed();
        stranger->Write("not the drive\r\n");
        QVERIFY(!MainForm->BComPort1.IsOpen());
        QVERIFY(MainForm->ReconnectPending());
        QCOMPARE(Status(), lossText);
        QCOMPARE(stranger->ReadUntilQuiet(300), QByteArray());

        served = std::make_unique<PtyPair>();
        relink(*served);
        Changed();
        QVERIFY(MainForm->BComPort1.IsOpen());
        QCOMPARE(resumed.size(), 1);
        QCOMPARE(Status(), QStringLiteral("连接已经恢复（%1），终端等待输入命令").arg(link));
        served->Write("drive again\r\n");
        QVERIFY(WaitUntil([] { return MainForm->Memo1->toPlainText().contains("drive again"); }));
        QVERIFY(!MainForm->Memo1->toPlainText().contains("not the drive"));

        // The link resumed on is the one known from now on: left behind in
        // its turn and resolving to another program's pseudo-terminal, it is
        // no drive either.
        const QString second = served->SlavePath();
        served.reset();
        QVERIFY(WaitUntil([] { return !MainForm->BComPort1.IsOpen(); }));
        auto secondStranger = PtyPair::OnNumberOf(second);
        QVERIFY(secondStranger);
        Changed();
        QVERIFY(!MainForm->BComPort1.IsOpen());
        QVERIFY(MainForm->ReconnectPending());
        QCOMPARE(secondStranger->ReadUntilQuiet(300), QByteArray());
        EndTheWait();
        const QString text = LogText(logPath);
        QVERIFY2(text.contains("drive again") && !text.contains("not the drive"), qPrintable(text));
        QCOMPARE(text.count("resumed: "), 1);
    }

    // The reconnect happens while the loss's error box is still up.
    void backWhileTheBoxIsUp() {
        auto pty = Plug(FakeSysfs::Ftdi());
        Start();
        Connect();
        std::unique_ptr<PtyPair> back;
        bool reconnectedUnderTheBox = false;
        boxes->SetWhileOpen([&](const RecordedBox&) {
            sysfs->Remove("ttyUSB0");
            back = Plug(FakeSysfs::Ftdi("ttyUSB1", "1-4"));
            events->Fire();
            reconnectedUnderTheBox = WaitUntil([] { return MainForm->BComPort1.IsOpen(); });
        });
        pty->CloseMaster();
        QVERIFY(WaitUntil([this] { return !boxes->Boxes().empty(); }));
        QVERIFY(reconnectedUnderTheBox);
        QVERIFY(MainForm->BComPort1.IsOpen());
        QCOMPARE(MainForm->cbPort->currentText(), QStringLiteral("ttyUSB1"));
        QVERIFY(MainForm->btnDisconnect->isEnabled());
    }

    // What the operator does in the meantime, or time, or a second adapter
    // that cannot be told apart, means no reconnect.
    void noReconnect_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("pressed connect") << "connect";
        QTest::newRow("chose another port") << "port";
        QTest::newRow("chose another speed") << "speed";
        QTest::newRow("window passed") << "wait";
        QTest::newRow("twin adapter listed") << "twin";
    }
    void noReconnect() {
        QFETCH(QString, meanwhile);
        auto pty = Plug(FakeSysfs::Cp2102("ttyUSB0", "1-2"));
        auto other =
            Plug(FakeSysfs::Cp2102("ttyUSB1", "1-3", meanwhile == "twin" ? "0001" : "0002"));
        Start({}, meanwhile == "wait" ? 300 : 60000);
        Choose("ttyUSB0");
        Connect();
        QSignalSpy abandoned(MainForm, &TMainForm::ReconnectAbandoned);
        QVERIFY(MainForm->CurrentSessionLog());
        const QString logPath = QString::fromStdString(MainForm->CurrentSessionLog()->TextPath());
        Pull(*pty, "ttyUSB0");
        const bool awaited = meanwhile != "twin";
        QCOMPARE(MainForm->ReconnectPending(), awaited);
        if (meanwhile == "connect") {
            QTest::mouseClick(MainForm->btnConnect, Qt::LeftButton); // nothing selected: fails
            QCOMPARE(boxes->Boxes().size(), size_t(2));
        } else if (meanwhile == "port") {
            Choose("ttyUSB1");
        } else if (meanwhile == "speed") {
            MainForm->cbBaudRate->setCurrentIndex(MainForm->cbBaudRate->findText("57600"));
            emit MainForm->cbBaudRate->activated(MainForm->cbBaudRate->currentIndex());
        } else if (meanwhile == "wait") {
            QTest::qWait(600);
        }
        pty = Plug(FakeSysfs::Cp2102("ttyUSB2", "1-4"));
        Changed();
        QVERIFY(!MainForm->BComPort1.IsOpen());
        QVERIFY(!MainForm->ReconnectPending());
        QCOMPARE(abandoned.size(), awaited ? 1 : 0);
        QCOMPARE(pty->ReadUntilQuiet(100), QByteArray());
        QCOMPARE(other->ReadUntilQuiet(100), QByteArray());
        // The connection's log was closed, the gap its last word.
        const QString text = LogText(logPath);
        const auto gap = text.indexOf("GAP: ");
        QVERIFY2(gap >= 0 && gap < text.indexOf("session ended"), qPrintable(text));
        QVERIFY(!text.contains("resumed"));
    }
};

QTEST_MAIN(TestPorts)
#include "test_ports.moc"
