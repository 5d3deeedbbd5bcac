// The port list and what it tells about each port, from fixture sysfs trees;
// the port name to device path rule and the rate list.
#include "serial/ComPortTypes.h"
#include "serial/DeviceIdentity.h"
#include "serial/DirWatch.h"
#include "serial/EComPort.h"
#include "serial/PortInfo.h"
#include "serial/PortList.h"
#include "tests/support/FakeSysfs.h"
#include "tests/support/PtyPair.h"

#include <QTemporaryDir>
#include <QtTest>

#include <linux/serial_core.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include <poll.h>

using namespace serial;
namespace fs = std::filesystem;

Q_DECLARE_METATYPE(std::optional<serial::TBaudRate>)
Q_DECLARE_METATYPE(FakeSysfs::Usb)

using Setup = std::function<void(FakeSysfs&)>;
Q_DECLARE_METATYPE(Setup)

namespace {

const char* kFtdiById = "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";

PortInfo ReadOne(const FakeSysfs& sysfs, const std::string& name) {
    return ReadPortInfos({name}, sysfs.Folders()).front();
}

// The fixture's own folders in expected texts: {sys} and {dev}.
QString Expand(QString text, const FakeSysfs& sysfs) {
    QString sys = sysfs.TtyRoot();
    sys.chop(QStringLiteral("/class/tty").size());
    return text.replace("{sys}", sys).replace("{dev}", sysfs.DevRoot());
}

const char* kCh340ById = "usb-1a86_USB2.0-Serial-if00-port0";

// A fixture machine for the reconnect: adapters in sysfs, and links to
// pseudo-terminals beside /dev as socat and the simulated drive make them.
struct Scene {
    FakeSysfs sysfs;
    std::vector<std::unique_ptr<PtyPair>> ptys;

    std::string Path(const QString& path) const { return Expand(path, sysfs).toStdString(); }

    // A new link file at path to the newest pseudo-terminal, as a server
    // started again makes it; made beside and renamed over, so that it is a
    // new file even where a freed inode number is given out again at once.
    void LinkAnew(const QString& path) {
        QVERIFY(!ptys.empty() && ptys.back());
        const std::string link = Path(path);
        const std::string made = link + ".new";
        fs::create_symlink(ptys.back()->SlavePath().toStdString(), made);
        fs::rename(made, link);
    }
    void OpenPty() { ptys.push_back(std::make_unique<PtyPair>()); }
    // The newest pseudo-terminal closed (its server killed; the link stays),
    // then another program's one opened under the same number.
    void TakeNumberOver() {
        const QString number = ptys.back()->SlavePath();
        ptys.pop_back();
        ptys.push_back(PtyPair::OnNumberOf(number));
        QVERIFY(ptys.back());
    }
};

using Step = std::function<void(Scene&)>;

} // namespace

Q_DECLARE_METATYPE(Step)

class PortListTest : public QObject {
    Q_OBJECT

private slots:
    void listsDevicesSorted() {
        FakeSysfs sysfs;
        sysfs.AddUsb(FakeSysfs::Ftdi());
        FakeSysfs::Usb acm = FakeSysfs::Ftdi();
        acm.tty = "ttyacm0";
        acm.socket = "1-3";
        sysfs.AddUsb(acm);
        sysfs.AddUart("ttyS2", "serial", PORT_16550A, false);
        sysfs.AddUart("ttyS10", "serial", PORT_16550A, false);
        sysfs.AddUart("ttyS1", "serial", PORT_UNKNOWN, false); // slot without a UART
        sysfs.AddVirtual("ttyS3");
        sysfs.AddVirtual("tty0");
        sysfs.AddVirtual("ptmx");

        std::vector<std::string> list{"stale"};
        ListSerialPorts(list, sysfs.Folders().sysfsTty);
        const std::vector<std::string> expected{"ttyacm0", "ttyS10", "ttyS2", "ttyUSB0"};
        QCOMPARE(list, expected);
    }

    // What the drop-down shows for each kind of port, the driver it names and
    // what finds the adapter again after a pull.
    void describesEachKindOfPort_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("tty");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QStringList>("details");

        QTest::newRow("FTDI") << Setup([](FakeSysfs& sysfs) {
            sysfs.AddUsb(FakeSysfs::Ftdi());
            sysfs.AddStableName("by-id", kFtdiById, "ttyUSB0");
            sysfs.AddStableName("by-path", "pci-0000:00:14.0-usb-0:2:1.0-port0", "ttyUSB0");
        }) << "ttyUSB0"
                              << "ttyUSB0 — FT232R USB UART (A50285BI)"
                              << "ftdi_sio"
                              << "usb:0403:6001/A50285BI/00/0"
                              << QStringList{"设备：{dev}/ttyUSB0",
                                             "制造商：FTDI",
                                             "序列号：A50285BI",
                                             "USB ID：0403:6001",
                                             "驱动程序：ftdi_sio",
                                             "固定名称：{dev}/serial/by-id/" + QString(kFtdiById),
                                             "固定名称：{dev}/serial/by-path/"
                                             "pci-0000:00:14.0-usb-0:2:1.0-port0"};
        QTest::newRow("CP210x") << Setup([](FakeSysfs& sysfs) {
            sysfs.AddUsb(FakeSysfs::Cp2102("ttyUSB1", "1-2"));
        }) << "ttyUSB1"
                                << "ttyUSB1 — CP2102 USB to UART Bridge Controller (0001)"
                                << "cp210x"
                                << "usb:10c4:ea60/0001/00/0" << QStringList{"制造商：Silicon Labs"};
        // No manufacturer, no serial number: told apart by its socket only.
        QTest::newRow("CH340") << Setup([](FakeSysfs& sysfs) {
            sysfs.AddUsb(FakeSysfs::Ch340("ttyUSB2", "1-3"));
        }) << "ttyUSB2"
                               << "ttyUSB2 — USB2.0-Serial"
                               << "ch341"
                               << "usb-socket:{sys}/devices/pci0000:00/0000:00:14.0/usb1/1-3/"
                                  "1-3:1.0/0"
                               << QStringList{"USB ID：1a86:7523"};
        QTest::newRow("cdc_acm modem")
            << Setup([](FakeSysfs& sysfs) { sysfs.AddUsb(FakeSysfs::AcmModem("ttyACM0", "1-2")); })
            << "ttyACM0"
            << "ttyACM0 — USB Modem (0000001)"
            << "cdc_acm"
            << "usb:0baf:0303/0000001/00/" << QStringList{"驱动程序：cdc_acm"};
        // Behind serial-base port and controller devices: the card's driver.
        QTest::newRow("PCI UART") << Setup([](FakeSysfs& sysfs) {
            sysfs.AddUart("ttyS4", "serial", PORT_16C950, true);
        }) << "ttyS4"
                                  << "ttyS4 — 16C950 (serial)"
                                  << "serial"
                                  << "tty:ttyS4" << QStringList{"UART：16C950"};
        QTest::newRow("PNP UART") << Setup([](FakeSysfs& sysfs) {
            sysfs.AddUart("ttyS0", "serial", PORT_16550A, false);
        }) << "ttyS0"
                                  << "ttyS0 — 16550A (serial)"
                                  << "serial"
                                  << "tty:ttyS0" << QStringList{"设备：{dev}/ttyS0"};
        // What cannot be read is left out; without its serial number the
        // adapter is known by its socket.
        QTest::newRow("unreadable attributes") << Setup([](FakeSysfs& sysfs) {
            FakeSysfs::Usb usb = FakeSysfs::Ftdi();
            usb.unreadable = {"product", "serial"};
            sysfs.AddUsb(usb);
        }) << "ttyUSB0"
                                               << "ttyUSB0 — FTDI"
                                               << "ftdi_sio"
                                               << "usb-socket:{sys}/devices/pci0000:00/"
                                                  "0000:00:14.0/usb1/1-2/1-2:1.0/0"
                                               << QStringList{"制造商：FTDI"};
    }
    void describesEachKindOfPort() {
        QFETCH(Setup, setup);
        QFETCH(QString, tty);
        QFETCH(QString, label);
        QFETCH(QString, driver);
        QFETCH(QString, identity);
        QFETCH(QStringList, details);
        FakeSysfs sysfs;
        setup(sysfs);
        std::vector<std::string> names;
        ListSerialPorts(names, sysfs.Folders().sysfsTty);
        QCOMPARE(names, std::vector<std::string>{tty.toStdString()});

        const PortInfo info = ReadOne(sysfs, tty.toStdString());
        QCOMPARE(QString::fromStdString(PortLabel(info)), label);
        QCOMPARE(QString::fromStdString(info.driver), driver);
        QCOMPARE(QString::fromStdString(PortIdentity(info)), Expand(identity, sysfs));
        const QStringList lines = QString::fromStdString(PortDetails(info)).split('\n');
        for (const QString& line : details)
            QVERIFY2(lines.contains(Expand(line, sysfs)), qPrintable(lines.join(" | ")));
        for (const QString& line : lines)
            QVERIFY2(!line.endsWith("："), qPrintable(line)); // no empty facts
    }

    // What a USB device says of itself is outside input: nothing in it may
    // reorder, hide or break the entry, and a long string is cut between
    // characters.
    void descriptionsShownSafely_data() {
        QTest::addColumn<QByteArray>("product");
        QTest::addColumn<QString>("shown");
        const QString cjk = QString(256, QChar(0x4E32));
        QTest::newRow("right-to-left override")
            << QByteArray("FT232R \u202E)IB58205A( TRAU") << "FT232R )IB58205A( TRAU";
        QTest::newRow("every bidi control")
            << QByteArray("\u202AA\u202B\u202C\u202DB\u2066C\u2067\u2068\u2069D\u200E"
                          "\u200FE\u061C")
            << "ABCDE";
        QTest::newRow("C1 controls") << QByteArray("FT\u0085232\u009BR\u0080") << "FT232R";
        QTest::newRow("C0 controls and DEL") << QByteArray("FT\t232\x7fR\x1b[2J") << "FT232R[2J";
        QTest::newRow("CJK past the cut") << QString(300, QChar(0x4E32)).toUtf8() << cjk;
        QTest::newRow("a 10 KB string") << QByteArray(10240, 'W') << QString(256, 'W');
        QTest::newRow("bytes that are not UTF-8") << QByteArray("FT\xff"
                                                                "232\xc0\xaf"
                                                                "R\xe4\xb8")
                                                  << "FT\uFFFD232\uFFFD\uFFFDR\uFFFD\uFFFD";
        QTest::newRow("letters of any script stay")
            << QByteArray("Überträger 串口 Ω") << "Überträger 串口 Ω";
    }
    void descriptionsShownSafely() {
        QFETCH(QByteArray, product);
        QFETCH(QString, shown);
        FakeSysfs sysfs;
        FakeSysfs::Usb usb = FakeSysfs::Ftdi();
        usb.product = product.toStdString();
        usb.serial = product.toStdString();
        sysfs.AddUsb(usb);
        const PortInfo info = ReadOne(sysfs, "ttyUSB0");
        QCOMPARE(QString::fromStdString(info.product), shown);
        QCOMPARE(QString::fromStdString(PortLabel(info)),
                 "ttyUSB0 — " + shown + " (" + shown + ")");
        QVERIFY(QString::fromStdString(PortDetails(info)).contains("产品：" + shown + "\n"));
    }

    // A port given by path: a stable link shows the device it points at; the
    // entry's identity is the path itself, whatever it points at next time.
    void portGivenByPath_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("label");
        const QString byId = "{dev}/serial/by-id/" + QString(kFtdiById);
        QTest::newRow("by-id link") << byId << byId + " — ttyUSB0, FT232R USB UART (A50285BI)";
        const QString byPath = "{dev}/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0";
        QTest::newRow("by-path link")
            << byPath << byPath + " — ttyUSB0, FT232R USB UART (A50285BI)";
        QTest::newRow("the node itself") << "{dev}/ttyUSB0"
                                         << "{dev}/ttyUSB0 — FT232R USB UART (A50285BI)";
        QTest::newRow("a link to a pseudo-terminal") << "{dev}/../drive"
                                                     << "{dev}/../drive — /dev/pts/7";
        QTest::newRow("a pseudo-terminal by number") << "/dev/pts/7"
                                                     << "/dev/pts/7";
        // Shown on one line; opened and known by its exact bytes.
        QTest::newRow("a path with a line feed and an override") << "{dev}/../dri\nve\u202E"
                                                                 << "{dev}/../dri\u240Ave\uFFFD";
        QTest::newRow("adapter not plugged in") << "{dev}/serial/by-id/usb-FTDI_other-if00-port0"
                                                << "{dev}/serial/by-id/usb-FTDI_other-if00-port0";
    }
    void portGivenByPath() {
        QFETCH(QString, path);
        QFETCH(QString, label);
        FakeSysfs sysfs;
        sysfs.AddUsb(FakeSysfs::Ftdi());
        sysfs.AddStableName("by-id", kFtdiById, "ttyUSB0");
        sysfs.AddStableName("by-path", "pci-0000:00:14.0-usb-0:2:1.0-port0", "ttyUSB0");
        fs::create_symlink("/dev/pts/7", sysfs.DevRoot().toStdString() + "/../drive");

        const std::string name = Expand(path, sysfs).toStdString();
        const PortInfo info = ReadOne(sysfs, name);
        QCOMPARE(QString::fromStdString(PortLabel(info)), Expand(label, sysfs));
        QCOMPARE(PortIdentity(info), "path:" + name);
        QCOMPARE(info.device, name);
    }

    // The same adapter plugged back in, under whatever tty name, is found by
    // its identity; another adapter is not taken for it.
    void sameAdapterAfterReplug_data() {
        QTest::addColumn<QVariant>("before");
        QTest::addColumn<QVariant>("after");
        QTest::addColumn<bool>("same");
        FakeSysfs::Usb moved = FakeSysfs::Ftdi();
        moved.tty = "ttyUSB1";
        moved.socket = "1-4";
        FakeSysfs::Usb other = moved;
        other.serial = "A9XJ3PQL";
        FakeSysfs::Usb secondChannel = FakeSysfs::Ftdi();
        secondChannel.tty = "ttyUSB1";
        secondChannel.interface = "01";
        QTest::newRow("serial number, another socket")
            << QVariant::fromValue(FakeSysfs::Ftdi()) << QVariant::fromValue(moved) << true;
        QTest::newRow("another serial number")
            << QVariant::fromValue(FakeSysfs::Ftdi()) << QVariant::fromValue(other) << false;
        QTest::newRow("other channel of a dual adapter")
            << QVariant::fromValue(FakeSysfs::Ftdi()) << QVariant::fromValue(secondChannel)
            << false;
        QTest::newRow("no serial number, same socket")
            << QVariant::fromValue(FakeSysfs::Ch340("ttyUSB0", "1-3"))
            << QVariant::fromValue(FakeSysfs::Ch340("ttyUSB1", "1-3")) << true;
        QTest::newRow("no serial number, another socket")
            << QVariant::fromValue(FakeSysfs::Ch340("ttyUSB0", "1-3"))
            << QVariant::fromValue(FakeSysfs::Ch340("ttyUSB0", "1-4")) << false;
    }
    void sameAdapterAfterReplug() {
        QFETCH(QVariant, before);
        QFETCH(QVariant, after);
        QFETCH(bool, same);
        const auto first = before.value<FakeSysfs::Usb>();
        const auto second = after.value<FakeSysfs::Usb>();
        FakeSysfs sysfs;
        sysfs.AddUsb(first);
        const std::string pulled = PortIdentity(ReadOne(sysfs, first.tty));
        sysfs.Remove(first.tty);
        QVERIFY(!fs::exists(sysfs.TtyRoot().toStdString() + "/" + first.tty));
        sysfs.AddUsb(second);
        QCOMPARE(PortIdentity(ReadOne(sysfs, second.tty)) == pulled, same);
    }

    // After a loss only the device that was lost is connected again, however
    // it was named: a USB adapter by what sysfs says about it, taken when the
    // port opened; a link to a pseudo-terminal only as a new link file, never
    // the old link once another program took its number.
    void deviceBackIsTheOneLost_data() {
        QTest::addColumn<Step>("before");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<Step>("after");
        QTest::addColumn<QString>("found");
        QTest::addColumn<bool>("waitable");
        QTest::addColumn<bool>("same");
        const QString node = "{dev}/ttyUSB0";
        const QString byId = "{dev}/serial/by-id/" + QString(kFtdiById);
        const QString ch340ById = "{dev}/serial/by-id/" + QString(kCh340ById);
        const QString byPath = "{dev}/serial/by-path/pci-0000:00:14.0-usb-0:3:1.0-port0";
        const QString link = "{dev}/../drive";
        auto plug = [](FakeSysfs::Usb usb, const char* byIdName = nullptr) {
            return [usb, byIdName](Scene& scene) {
                scene.sysfs.AddUsb(usb);
                if (byIdName)
                    scene.sysfs.AddStableName("by-id", byIdName, usb.tty);
            };
        };
        auto swap = [plug](const std::string& pulled, FakeSysfs::Usb usb,
                           const char* byIdName = nullptr) {
            return [=](Scene& scene) {
                scene.sysfs.Remove(pulled);
                plug(usb, byIdName)(scene);
            };
        };
        const Step ptyLink = [link](Scene& scene) {
            scene.OpenPty();
            scene.LinkAnew(link);
        };
        const Step nothing = [](Scene&) {};
        using Usb = FakeSysfs;

        QTest::newRow("same adapter back under another number")
            << Step(plug(Usb::Ftdi())) << node << Step(swap("ttyUSB0", Usb::Ftdi("ttyUSB1", "1-4")))
            << "{dev}/ttyUSB1" << true << true;
        QTest::newRow("same adapter back behind its by-id link")
            << Step(plug(Usb::Ftdi(), kFtdiById)) << byId
            << Step(swap("ttyUSB0", Usb::Ftdi("ttyUSB1", "1-4"), kFtdiById)) << byId << true
            << true;
        QTest::newRow("another model in the socket, same node name")
            << Step(plug(Usb::Ftdi("ttyUSB0", "1-3"))) << node
            << Step(swap("ttyUSB0", Usb::Ch340("ttyUSB0", "1-3"))) << node << true << false;
        QTest::newRow("another model without serial number in the socket")
            << Step(plug(Usb::Ch340("ttyUSB0", "1-3"))) << node
            << Step(swap("ttyUSB0", Usb::Cp2102("ttyUSB0", "1-3", ""))) << node << true << false;
        QTest::newRow("another adapter behind the same by-path link") << Step([plug](Scene& scene) {
            plug(Usb::Ftdi("ttyUSB0", "1-3"))(scene);
            scene.sysfs.AddStableName("by-path", "pci-0000:00:14.0-usb-0:3:1.0-port0", "ttyUSB0");
        }) << byPath << Step([swap](Scene& scene) {
            swap("ttyUSB0", Usb::Ch340("ttyUSB0", "1-3"))(scene);
            scene.sysfs.AddStableName("by-path", "pci-0000:00:14.0-usb-0:3:1.0-port0", "ttyUSB0");
        }) << byPath << true << false;
        QTest::newRow("shared by-id link, no serial numbers, same socket")
            << Step(plug(Usb::Ch340("ttyUSB0", "1-3"), kCh340ById)) << ch340ById
            << Step(swap("ttyUSB0", Usb::Ch340("ttyUSB1", "1-3"), kCh340ById)) << ch340ById << true
            << true;
        QTest::newRow("shared by-id link, no serial numbers, other socket")
            << Step(plug(Usb::Ch340("ttyUSB0", "1-3"), kCh340ById)) << ch340ById
            << Step(swap("ttyUSB0", Usb::Ch340("ttyUSB0", "1-4"), kCh340ById)) << ch340ById << true
            << false;
        QTest::newRow("link served anew on another pseudo-terminal")
            << ptyLink << link << ptyLink << link << true << true;
        QTest::newRow("link served anew on the same number")
            << ptyLink << link << Step([link](Scene& scene) {
                   scene.TakeNumberOver();
                   scene.LinkAnew(link);
               })
            << link << true << true;
        QTest::newRow("dangling link, its number taken by another program")
            << ptyLink << link << Step([](Scene& scene) { scene.TakeNumberOver(); }) << link << true
            << false;
        QTest::newRow("pseudo-terminal by number")
            << Step([](Scene& scene) { scene.OpenPty(); }) << "{pty}" << nothing << "{pty}" << false
            << false;
        QTest::newRow("UART on the board") << Step([](Scene& scene) {
            scene.sysfs.AddUart("ttyS0", "serial", PORT_16550A, false);
        }) << "{dev}/ttyS0" << nothing << "{dev}/ttyS0"
                                           << false << false;
    }
    void deviceBackIsTheOneLost() {
        QFETCH(Step, before);
        QFETCH(QString, opened);
        QFETCH(Step, after);
        QFETCH(QString, found);
        QFETCH(bool, waitable);
        QFETCH(bool, same);
        Scene scene;
        before(scene);
        auto path = [&scene](QString text) {
            if (!scene.ptys.empty())
                text.replace("{pty}", scene.ptys.back()->SlavePath());
            return scene.Path(text);
        };
        const DeviceIdentity lost = TakeDeviceIdentity(path(opened), scene.sysfs.Folders());
        QCOMPARE(CanWaitFor(lost), waitable);
        after(scene);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(fs::exists(path(found)));
        QCOMPARE(SameDevice(lost, TakeDeviceIdentity(path(found), scene.sysfs.Folders())), same);
    }

    // Entries coming and going in the watched folders are reported, a folder
    // that appears later is watched from then on, and a quiet folder reports
    // nothing.
    void dirWatchFollowsFolders() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::string dev = fs::canonical(dir.path().toStdString()).string() + "/dev";
        const std::string byId = dev + "/serial/by-id";
        fs::create_directory(dev);
        DirWatch watch({dev, byId});
        QVERIFY(watch.Fd() >= 0);
        QCOMPARE(watch.Watched(), std::vector<std::string>{dev});
        auto reported = [&watch] {
            pollfd ready{watch.Fd(), POLLIN, 0};
            return poll(&ready, 1, 2000) == 1 && watch.ReadEvents();
        };
        QVERIFY(!watch.ReadEvents());

        std::ofstream(dev + "/ttyUSB0").close();
        QVERIFY(reported());
        fs::create_directories(byId);
        QVERIFY(reported());
        QCOMPARE(watch.Watched(), (std::vector<std::string>{dev, byId}));
        fs::create_symlink("../../ttyUSB0", byId + "/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
        QVERIFY(reported());
        fs::permissions(dev + "/ttyUSB0", fs::perms::group_read, fs::perm_options::add);
        QVERIFY(reported());
        fs::remove_all(dev + "/serial");
        QVERIFY(reported());
        QCOMPARE(watch.Watched(), std::vector<std::string>{dev});
        fs::remove(dev + "/ttyUSB0");
        QVERIFY(reported());
        pollfd quiet{watch.Fd(), POLLIN, 0};
        QCOMPARE(poll(&quiet, 1, 100), 0);
    }

    void unreadableRootRaises_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("missing") << "missing";
        QTest::newRow("regular file") << "file";
    }
    void unreadableRootRaises() {
        QFETCH(QString, what);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const fs::path root = fs::path(dir.path().toStdString()) / "tty";
        if (what == "file")
            std::ofstream(root) << "x";
        std::vector<std::string> list{"kept"};
        try {
            ListSerialPorts(list, root.string());
            QFAIL("no error raised");
        } catch (const EComPort& e) {
            QCOMPARE(e.Kind(), PortError::Registry);
            QCOMPARE(QString::fromUtf8(e.what()), QString::fromUtf8(texts::kRegistry));
        }
        QCOMPARE(list, std::vector<std::string>{"kept"});
    }

    void devicePath_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::newRow("bare name") << "ttyUSB0"
                                   << "/dev/ttyUSB0";
        QTest::newRow("absolute path") << "/dev/pts/7"
                                       << "/dev/pts/7";
        QTest::newRow("empty") << ""
                               << "";
    }
    void devicePath() {
        QFETCH(QString, name);
        QFETCH(QString, path);
        QCOMPARE(QString::fromStdString(DevicePath(name.toStdString())), path);
    }

    void rateList() {
        const auto& all = AllBaudRates();
        const std::vector<int> values{110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                      19200, 38400, 56000, 57600, 115200, 128000, 256000};
        QCOMPARE(all.size(), values.size());
        for (std::size_t i = 0; i < all.size(); ++i)
            QCOMPARE(BaudRateValue(all[i]), values[i]);
    }

    void rateFromText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<TBaudRate>>("rate");
        QTest::newRow("4800") << "4800" << std::optional(TBaudRate::br4800);
        QTest::newRow("256000") << "256000" << std::optional(TBaudRate::br256000);
        QTest::newRow("14400") << "14400" << std::optional(TBaudRate::br14400);
        QTest::newRow("not in list") << "4801" << std::optional<TBaudRate>();
        QTest::newRow("leading zero") << "04800" << std::optional<TBaudRate>();
        QTest::newRow("blank") << " 4800" << std::optional<TBaudRate>();
        QTest::newRow("sign") << "+4800" << std::optional<TBaudRate>();
        QTest::newRow("empty") << "" << std::optional<TBaudRate>();
    }
    void rateFromText() {
        QFETCH(QString, text);
        QFETCH(std::optional<TBaudRate>, rate);
        QVERIFY(BaudRateFromText(text.toStdString()) == rate);
    }
};

QObject* NewPortListTest() {
    return new PortListTest;
}

#include "tst_portlist.moc"
