// Both download items end to end against the simulated drive: the drive's
// own report of what it loaded must match the file.
#include "app/Application.h"
#include "app/StatusLine.h"
#include "app/TMainForm.h"
#include "tests/support/Boxes.h"
#include "tests/support/Session.h" // PickFile
#include "tools/drive-sim/DriveSim.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>

class TestDownloadDrive : public QObject {
    Q_OBJECT

    std::unique_ptr<drivesim::DriveSim> drive;
    std::unique_ptr<BoxRecorder> boxes;
    QTemporaryDir dir;
    QTemporaryDir noSerialDevices;

private slots:
    void cleanup() {
        DestroyForms();
        boxes.reset();
        drive.reset();
    }

    void driveReportsTheFile_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("size");
        QTest::newRow("overlay") << "overley1"
                                 << "overlay" << 10000;
        QTest::newRow("CERT table") << "CERT1"
                                    << "CERT table" << 4097;
    }

    void driveReportsTheFile() {
        QFETCH(QString, item);
        QFETCH(QString, kind);
        QFETCH(int, size);
        drivesim::SimOptions options;
        options.followHostRate = true; // paced as a real line at the window's rate
        options.keepTranscript = true;
        options.terminal.startAwake = true;
        drive = std::make_unique<drivesim::DriveSim>(options);
        std::string error;
        QVERIFY2(drive->start(error), error.c_str());

        boxes = std::make_unique<BoxRecorder>();
        StartupOptions startup;
        startup.sysfsTtyRoot = noSerialDevices.path();
        startup.extraPorts << QString::fromStdString(drive->slavePath());
        CreateForms(startup);
        MainForm->ShowMain();
        MainForm->NoticeShown = true;
        MainForm->cbBaudRate->setEditText(QStringLiteral("115200"));
        QTest::mouseClick(MainForm->btnConnect, Qt::LeftButton);
        QVERIFY2(MainForm->BComPort1.IsOpen(), qPrintable(boxes->Texts().join(" | ")));

        std::string data(static_cast<std::size_t>(size), '\0');
        for (std::size_t i = 0; i < data.size(); ++i) {
            data[i] = static_cast<char>((i * 31 + i / 200) & 0xff);
        }
        const QString path = dir.filePath(QStringLiteral("image.bin"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(data.data(), size), qint64(size));
        file.close();

        PickFile(path);
        MainForm->findChild<QAction*>(item)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(drive->loadReports().size() == 1, 30000);
        const drivesim::LoadReport report = drive->loadReports().front();
        QVERIFY2(report.ok, report.error.c_str());
        QCOMPARE(QString::fromStdString(report.kind), kind);
        QCOMPARE(report.name, std::string("image.bin"));
        QCOMPARE(report.announced, std::uint64_t(size));
        QCOMPARE(report.received, std::uint64_t(size));
        QCOMPARE(report.crc32, drivesim::crc32(0, data));
        QTRY_VERIFY(!MainForm->DownloadRunning());
        QVERIFY(MainForm->StatusBar1->SimpleText().startsWith(QStringLiteral("加载工厂")));
        QVERIFY(MainForm->btnDisconnect->isEnabled());
        QVERIFY(boxes->Boxes().empty());
        // The closing commands reached the drive after the image.
        QTRY_VERIFY(QByteArray::fromStdString(drive->transcript()).endsWith("[END]b,,22\rc\r"));
    }
};

QTEST_MAIN(TestDownloadDrive)
#include "test_downloadui_drive.moc"
