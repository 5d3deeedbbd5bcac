// The port list and what it tells about each port, from fixture sysfs trees;
// the port name to device path rule and the rate list.
#include "serial/ComPortTypes.h"
#include "serial/DirWatch.h"
#include "serial/EComPort.h"
#include "serial/PortInfo.h"
#include "serial/PortList.h"
#include "tests/support/FakeSysfs.h"

#include <QTemporaryDir>
#include <QtTest>

#include <linux/serial_core.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <poll.h>

using namespace serial;
namespace fs = std::filesystem;

// Lets QTest data rows carry an optional rate, so rateFromText can expect an absent value for text
// that names no rate.
Q_DECLARE_METATYPE(std::optional<serial::TBaudRate>)
Q_DECLARE_METATYPE(FakeSysfs::Usb)

using Setup = std::function<void(FakeSysfs&)>;
// Lets each data row carry a lambda that builds its own sysfs tree, so one test body can check
// every kind of port.
Q_DECLARE_METATYPE(Setup)

namespace {

// Shared by the FTDI row and the path test, so the link that is created and the text that is
// expected use the same name.
const char* kFtdiById = "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";

// Asks for one name and takes the first result, so it relies on ReadPortInfos returning at least
// one entry for each name it is given.
PortInfo ReadOne(const FakeSysfs& sysfs, const std::string& name) {
    return ReadPortInfos({name}, sysfs.Folders()).front();
}

// The fixture's own folders in expected texts: {sys} and {dev}.
QString Expand(QString text, const FakeSysfs& sysfs) {
    // TtyRoot ends in "/class/tty", so cutting that many characters leaves the sysfs root; for
    // example "/tmp/x/sys/class/tty" becomes "/tmp/x/sys".
    QString sys = sysfs.TtyRoot();
    sys.chop(QStringLiteral("/class/tty").size());
    // Both placeholders are replaced in one pass, so an expected text may use either, both or
    // neither.
    return text.replace("{sys}", sys).replace("{dev}", sysfs.DevRoot());
}

} // namespace

class PortListTest : public QObject {
    Q_OBJECT

private slots:
    // Only real ports are expected back: ttyS1 has no UART, and ttyS3, tty0 and ptmx are virtual,
    // so all four are left out. The order puts ttyacm0 before ttyS10 and ttyS10 before ttyS2, so
    // case is ignored and digits are compared as characters, not as numbers.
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

        // Seeded with an entry that must vanish, which shows ListSerialPorts replaces the list
        // instead of appending to it.
        std::vector<std::string> list{"stale"};
        ListSerialPorts(list, sysfs.Folders().sysfsTty);
        const std::vector<std::string> expected{"ttyacm0", "ttyS10", "ttyS2", "ttyUSB0"};
        QCOMPARE(list, expected);
    }

    // What the drop-down shows for each kind of port, the driver it names and
    // what finds the adapter again after a pull.
    void describesEachKindOfPort_data() {
        // The details column is a subset: each line given must appear among the port's detail
        // lines, but other lines may appear too.
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("tty");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QStringList>("details");

        // Both stable names point at ttyUSB0, so both should appear as details. The identity is
        // built from the USB ids, the serial number, the interface and the port number.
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
        // The CP2102 helper takes the tty name and the USB socket, so this row uses ttyUSB1 on
        // socket 1-2.
        QTest::newRow("CP210x") << Setup([](FakeSysfs& sysfs) {
            sysfs.AddUsb(FakeSysfs::Cp2102("ttyUSB1", "1-2"));
        }) << "ttyUSB1"
                                << "ttyUSB1 — CP2102 USB to UART Bridge Controller (0001)"
                                << "cp210x"
                                << "usb:10c4:ea60/0001/00/0" << QStringList{"制造商：Silicon Labs"};
        // No manufacturer, no serial number: told apart by its socket only.
        QTest::newRow("CH340") << Setup([](FakeSysfs& sysfs) {
            // With no serial number to go by, the identity becomes the socket's full sysfs path
            // plus the port number, and {sys} ties it to this fixture.
            sysfs.AddUsb(FakeSysfs::Ch340("ttyUSB2", "1-3"));
        }) << "ttyUSB2"
                               << "ttyUSB2 — USB2.0-Serial"
                               << "ch341"
                               << "usb-socket:{sys}/devices/pci0000:00/0000:00:14.0/usb1/1-3/"
                                  "1-3:1.0/0"
                               << QStringList{"USB ID：1a86:7523"};
        // The expected identity ends right after the interface, with no port number, unlike the
        // FTDI and CP2102 rows.
        QTest::newRow("cdc_acm modem")
            << Setup([](FakeSysfs& sysfs) { sysfs.AddUsb(FakeSysfs::AcmModem("ttyACM0", "1-2")); })
            << "ttyACM0"
            << "ttyACM0 — USB Modem (0000001)"
            << "cdc_acm"
            << "usb:0baf:0303/0000001/00/" << QStringList{"驱动程序：cdc_acm"};
        // Behind serial-base port and controller devices: the card's driver.
        QTest::newRow("PCI UART") << Setup([](FakeSysfs& sysfs) {
            // The final true builds the serial-base chain. The driver expected is still "serial",
            // and the identity falls back to the tty name.
            sysfs.AddUart("ttyS4", "serial", PORT_16C950, true);
        }) << "ttyS4"
                                  << "ttyS4 — 16C950 (serial)"
                                  << "serial"
                                  << "tty:ttyS4" << QStringList{"UART：16C950"};
        QTest::newRow("PNP UART") << Setup([](FakeSysfs& sysfs) {
            // Without that chain the port still reports the serial driver, and its device path is
            // still listed.
            sysfs.AddUart("ttyS0", "serial", PORT_16550A, false);
        }) << "ttyS0"
                                  << "ttyS0 — 16550A (serial)"
                                  << "serial"
                                  << "tty:ttyS0" << QStringList{"设备：{dev}/ttyS0"};
        // What cannot be read is left out; without its serial number the
        // adapter is known by its socket.
        QTest::newRow("unreadable attributes") << Setup([](FakeSysfs& sysfs) {
            // Unreadable files drop their facts instead of failing the read. The label falls back
            // to the manufacturer, and the identity falls back to the socket.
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
    // Checks, in order, that the listing finds exactly this port, that the label, driver and
    // identity match, that every expected detail line is present, and that no detail line is
    // empty.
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
        // Exactly one name must come back, so each row's tree holds only the port it describes.
        QCOMPARE(names, std::vector<std::string>{tty.toStdString()});

        const PortInfo info = ReadOne(sysfs, tty.toStdString());
        QCOMPARE(QString::fromStdString(PortLabel(info)), label);
        QCOMPARE(QString::fromStdString(info.driver), driver);
        QCOMPARE(QString::fromStdString(PortIdentity(info)), Expand(identity, sysfs));
        // Details are one fact per line, so splitting on newlines gives the lines the expected
        // entries are looked for in.
        const QStringList lines = QString::fromStdString(PortDetails(info)).split('\n');
        for (const QString& line : details)
            QVERIFY2(lines.contains(Expand(line, sysfs)), qPrintable(lines.join(" | ")));
        for (const QString& line : lines)
            QVERIFY2(!line.endsWith("："), qPrintable(line)); // no empty facts
    }

    // A port given by path: a stable link shows the device it points at; the
    // identity is the path itself, whatever it points at next time, but a
    // pseudo-terminal's number names another one once it is taken again.
    void portGivenByPath_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("sameWhenBack");
        // A link's label names the node it resolves to, then the adapter's description.
        const QString byId = "{dev}/serial/by-id/" + QString(kFtdiById);
        QTest::newRow("by-id link")
            << byId << byId + " — ttyUSB0, FT232R USB UART (A50285BI)" << true;
        const QString byPath = "{dev}/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0";
        QTest::newRow("by-path link")
            << byPath << byPath + " — ttyUSB0, FT232R USB UART (A50285BI)" << true;
        QTest::newRow("the node itself") << "{dev}/ttyUSB0"
                                         << "{dev}/ttyUSB0 — FT232R USB UART (A50285BI)" << true;
        // The link sits one level above the fixture's dev folder and points at /dev/pts/7. That
        // target need not exist, because only the link's text is read.
        QTest::newRow("a link to a pseudo-terminal") << "{dev}/../drive"
                                                     << "{dev}/../drive — /dev/pts/7" << true;
        QTest::newRow("a pseudo-terminal by number") << "/dev/pts/7"
                                                     << "/dev/pts/7" << false;
        QTest::newRow("adapter not plugged in")
            << "{dev}/serial/by-id/usb-FTDI_other-if00-port0"
            << "{dev}/serial/by-id/usb-FTDI_other-if00-port0" << true;
    }
    // Every row shares one tree with the FTDI adapter and its two stable names, so only the path
    // given changes from row to row.
    void portGivenByPath() {
        QFETCH(QString, path);
        QFETCH(QString, label);
        QFETCH(bool, sameWhenBack);
        FakeSysfs sysfs;
        sysfs.AddUsb(FakeSysfs::Ftdi());
        sysfs.AddStableName("by-id", kFtdiById, "ttyUSB0");
        sysfs.AddStableName("by-path", "pci-0000:00:14.0-usb-0:2:1.0-port0", "ttyUSB0");
        // Created outside the dev folder, so the link is reached only through the path given and
        // is never listed as a port.
        fs::create_symlink("/dev/pts/7", sysfs.DevRoot().toStdString() + "/../drive");

        const std::string name = Expand(path, sysfs).toStdString();
        const PortInfo info = ReadOne(sysfs, name);
        QCOMPARE(QString::fromStdString(PortLabel(info)), Expand(label, sysfs));
        // Whatever the path resolves to, its identity is the path itself, and the path is also the
        // device that gets opened.
        QCOMPARE(PortIdentity(info), "path:" + name);
        QCOMPARE(info.device, name);
        // Only the bare pts row expects false: a numbered pseudo-terminal can be handed to another
        // terminal, while a link or a named node is expected to mean the same thing when it comes
        // back.
        QCOMPARE(SameWhenBack(info), sameWhenBack);
    }

    // The same adapter plugged back in, under whatever tty name, is found by
    // its identity; another adapter is not taken for it.
    void sameAdapterAfterReplug_data() {
        QTest::addColumn<QVariant>("before");
        QTest::addColumn<QVariant>("after");
        QTest::addColumn<bool>("same");
        // The moved copy keeps the serial number and changes only the tty name and socket. The
        // other copy then changes the serial number, and the second channel changes only the
        // interface.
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
        // The identity is taken while the first adapter is present, then compared with the one
        // read after the swap.
        const std::string pulled = PortIdentity(ReadOne(sysfs, first.tty));
        sysfs.Remove(first.tty);
        // The tty entry must be gone before the second adapter is added, because the CH340 rows
        // reuse the name ttyUSB0 on a new socket.
        QVERIFY(!fs::exists(sysfs.TtyRoot().toStdString() + "/" + first.tty));
        sysfs.AddUsb(second);
        QCOMPARE(PortIdentity(ReadOne(sysfs, second.tty)) == pulled, same);
    }

    // Entries coming and going in the watched folders are reported, a folder
    // that appears later is watched from then on, and a quiet folder reports
    // nothing.
    void dirWatchFollowsFolders() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Resolved with canonical so that the expected paths contain no symbolic links when
        // compared with Watched().
        const std::string dev = fs::canonical(dir.path().toStdString()).string() + "/dev";
        const std::string byId = dev + "/serial/by-id";
        fs::create_directory(dev);
        // by-id does not exist yet, so only dev is watched at first. The later checks show by-id
        // is picked up once it is created.
        DirWatch watch({dev, byId});
        QVERIFY(watch.Fd() >= 0);
        QCOMPARE(watch.Watched(), std::vector<std::string>{dev});
        // Waits up to two seconds for the descriptor to become readable. It counts as reported
        // only if ReadEvents then returns true.
        auto reported = [&watch] {
            pollfd ready{watch.Fd(), POLLIN, 0};
            return poll(&ready, 1, 2000) == 1 && watch.ReadEvents();
        };
        // Called with nothing pending, ReadEvents must return false at once rather than block.
        QVERIFY(!watch.ReadEvents());

        std::ofstream(dev + "/ttyUSB0").close();
        QVERIFY(reported());
        // This creates serial and serial/by-id together, and the watch must start watching by-id
        // from that event.
        fs::create_directories(byId);
        QVERIFY(reported());
        QCOMPARE(watch.Watched(), (std::vector<std::string>{dev, byId}));
        fs::create_symlink("../../ttyUSB0", byId + "/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
        QVERIFY(reported());
        // A change of permissions alone counts as an event.
        fs::permissions(dev + "/ttyUSB0", fs::perms::group_read, fs::perm_options::add);
        QVERIFY(reported());
        // Removing the tree reports an event and drops by-id from the watched list, leaving dev
        // alone again.
        fs::remove_all(dev + "/serial");
        QVERIFY(reported());
        QCOMPARE(watch.Watched(), std::vector<std::string>{dev});
        fs::remove(dev + "/ttyUSB0");
        QVERIFY(reported());
        // After the last change, no further event may arrive within 100 ms.
        pollfd quiet{watch.Fd(), POLLIN, 0};
        QCOMPARE(poll(&quiet, 1, 100), 0);
    }

    void unreadableRootRaises_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("missing") << "missing";
        QTest::newRow("regular file") << "file";
    }
    // A root that is missing or is a regular file must raise the registry error with its standard
    // text.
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
        // Unlike the replaced "stale" entry earlier, the list is left as it was when the listing
        // fails.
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
    // A bare name gains the /dev/ prefix, an absolute path is kept unchanged, and empty input
    // gives empty output.
    void devicePath() {
        QFETCH(QString, name);
        QFETCH(QString, path);
        QCOMPARE(QString::fromStdString(DevicePath(name.toStdString())), path);
    }

    // Checks the count and each value by position, so the list must hold exactly these 15 rates in
    // ascending order.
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
    // Only the exact decimal text of a listed rate is accepted. Leading zeros, spaces, a sign,
    // empty text and any unlisted number all give no rate.
    void rateFromText() {
        QFETCH(QString, text);
        QFETCH(std::optional<TBaudRate>, rate);
        QVERIFY(BaudRateFromText(text.toStdString()) == rate);
    }
};

// Returns a new object with no parent, so the caller owns it and must delete it.
QObject* NewPortListTest() {
    return new PortListTest;
}

#include "tst_portlist.moc"
