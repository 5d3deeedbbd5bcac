// Both download items end to end against the simulated drive: the drive's
// own report of what it loaded must match the file, its framing and, on an
// unpaced line, the pause between blocks.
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
#include <QProgressBar>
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

    // Paced at the window's rate, the drive reads behind the program, which
    // cannot see that on a pseudo-terminal; the pause between blocks is
    // checked on an unpaced line, where the drive reads each write at once.
    void driveReportsTheFile_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("paced");
        QTest::newRow("overlay, paced line") << "overley1"
                                             << "overlay" << 10000 << true;
        QTest::newRow("CERT table, paced line") << "CERT1"
                                                << "CERT table" << 4097 << true;
        QTest::newRow("overlay, pause between blocks checked") << "overley1"
                                                               << "overlay" << 10000 << false;
    }

    void driveReportsTheFile() {
        QFETCH(QString, item);
        QFETCH(QString, kind);
        QFETCH(int, size);
        QFETCH(bool, paced);
        drivesim::SimOptions options;
        options.followHostRate = paced;
        // Half the program's 10 ms: the drive reads late by the scheduler's
        // delay, and over a pseudo-terminal the program counts the pause from
        // its write. A missing pause still fails.
        if (!paced) {
            options.terminal.minBlockGap = std::chrono::milliseconds(5);
        }
        StartDrive(options);
        if (QTest::currentTestFailed()) {
            return;
        }
        const std::string data = Image(size);
        const QString path = WriteImage(data);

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

    // The drive's cable pulled in the middle of a transfer: the download
    // ends, the window goes idle, and one box tells of the loss, whichever
    // noticed it first, the worker or a write.
    void cablePulledMidTransfer() {
        drivesim::SimOptions options;
        options.followHostRate = true;
        StartDrive(options);
        if (QTest::currentTestFailed()) {
            return;
        }
        PickFile(WriteImage(Image(200000))); // about 17 s at 115200 bit/s
        MainForm->overley1->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(MainForm->ProgressBar1->value() >= 3, 10000);
        drive->unplug();
        QTRY_VERIFY_WITH_TIMEOUT(!MainForm->BComPort1.IsOpen(), 10000);
        QTest::qWait(300); // a second report would have come by now
        QVERIFY(!MainForm->DownloadRunning());
        QVERIFY(MainForm->btnConnect->isEnabled());
        QCOMPARE(boxes->Texts().size(), 1);
        QVERIFY2(boxes->Texts().front().contains(QStringLiteral("отключено")),
                 qPrintable(boxes->Texts().front()));
    }

private:
    // The drive, awake and keeping a transcript, and the window connected to
    // it at 115200 bit/s.
    void StartDrive(drivesim::SimOptions options) {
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
    }

    static std::string Image(int size) {
        std::string data(static_cast<std::size_t>(size), '\0');
        for (std::size_t i = 0; i < data.size(); ++i) {
            data[i] = static_cast<char>((i * 31 + i / 200) & 0xff);
        }
        return data;
    }

    QString WriteImage(const std::string& data) {
        const QString path = dir.filePath(QStringLiteral("image.bin"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(data.data(), static_cast<qint64>(data.size())) !=
                static_cast<qint64>(data.size())) {
            qFatal("cannot write %s", qPrintable(path));
        }
        return path;
    }
};

QTEST_MAIN(TestDownloadDrive)
#include "test_downloadui_drive.moc"
