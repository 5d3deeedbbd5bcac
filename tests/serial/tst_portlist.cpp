// The port list from a fake sysfs tree, the port name to device path rule and
// the rate list.
#include "serial/ComPortTypes.h"
#include "serial/EComPort.h"
#include "serial/PortList.h"

#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <fstream>

using namespace serial;
namespace fs = std::filesystem;

Q_DECLARE_METATYPE(std::optional<serial::TBaudRate>)

class PortListTest : public QObject {
    Q_OBJECT

private:
    // A tty entry as sysfs shows it: a folder, with a "device" link when
    // hardware is behind it and a "type" file for UART slots.
    static void AddTty(const fs::path& root, const std::string& name, bool device,
                       const char* type = nullptr) {
        fs::create_directories(root / name);
        if (device)
            fs::create_directory_symlink(root / ".." / "devices", root / name / "device");
        if (type)
            std::ofstream(root / name / "type") << type << "\n";
    }

private slots:
    void listsDevicesSorted() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const fs::path root = fs::path(dir.path().toStdString()) / "tty";
        fs::create_directories(root.parent_path() / "devices");
        AddTty(root, "ttyUSB0", true);
        AddTty(root, "ttyacm0", true);
        AddTty(root, "ttyS2", true, "4");
        AddTty(root, "ttyS10", true, "4");
        AddTty(root, "ttyS1", true, "0"); // slot without a UART
        AddTty(root, "ttyS3", false, "4");
        AddTty(root, "tty0", false); // virtual console
        AddTty(root, "ptmx", false);

        std::vector<std::string> list{"stale"};
        ListSerialPorts(list, root.string());
        const std::vector<std::string> expected{"ttyacm0", "ttyS10", "ttyS2", "ttyUSB0"};
        QCOMPARE(list, expected);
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
