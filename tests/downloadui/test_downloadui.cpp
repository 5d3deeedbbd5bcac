// The RAM download through the main window's own menu items, against a
// pseudo-terminal: what the drive side receives, and the window around it.
#include "app/StatusLine.h"
#include "app/TMainForm.h"
#include "serial/TxQueueProbe.h"
#include "tests/support/Session.h"
#include "windows/Tterminal_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace {

const QString kCancelled = QStringLiteral("下载已取消");
const QString kStopped = QStringLiteral("下载已停止");
const QString kDriveWaits = QStringLiteral(
    "驱动器仍在等待文件：发送其他命令前，请给驱动器断电再上电，或等待其加载程序超时");

// After a cancel or a stop the drive still waits for the file: the status
// line says so after the ended text, and both consoles show it as a note.
void CheckDriveStillWaits(const QString& ended) {
    QCOMPARE(MainForm->StatusBar1->SimpleText(), ended + QStringLiteral(" — ") + kDriveWaits);
    const QString note = QStringLiteral("-- %1：%2").arg(ended, kDriveWaits);
    QVERIFY2(MainForm->Memo1->toPlainText().split('\n').contains(note),
             qPrintable(MainForm->Memo1->toPlainText()));
    QVERIFY(terminal_window->Memo1->toPlainText().split('\n').contains(note));
}
const QString kFailed = QStringLiteral("下载失败");
const QString kBusy = QStringLiteral("正在下载，请等待传输结束");
const QString kOverlayEnd = QStringLiteral("加载工厂 Overlay 覆盖\a...");
const QString kCertEnd = QStringLiteral("加载工厂 CERT Table...");
const QByteArray kClosing = QByteArrayLiteral("[END]b,,22\rc\r");

// Every byte value, with no period a block size would hide.
QByteArray Pattern(int size) {
    QByteArray out(size, '\0');
    for (int i = 0; i < size; ++i) {
        out[i] = static_cast<char>((i * 7 + i / 256) & 0xff);
    }
    return out;
}

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
    return path;
}

QByteArray Header(const QString& name, qint64 size) {
    return name.toUtf8() + ':' + QByteArray::number(size) + "[BEGIN]";
}

// Descriptors of this process that refer to path.
int OpenFdsTo(const QString& path) {
    const std::filesystem::path target = std::filesystem::weakly_canonical(path.toStdString());
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) == target) {
            ++count;
        }
    }
    return count;
}

// The controls that would write to the port, and DTR and RTS, which may
// power the level adapter. N20 is left out: its menu is hidden, and a hidden
// action never reports itself enabled.
const QStringList kWriters = {"Send1",         "SMART1",   "N10",          "N28",
                              "N31",           "N37",      "overley1",     "CERT1",
                              "Edit1",         "btnSend",  "SpeedButton1", "cbBaudRate",
                              "btnDisconnect", "cbSetRTS", "cbSetDTR"};

// Back in the connected state with no download left over.
void CheckConnected() {
    QVERIFY(MainForm->BComPort1.IsOpen());
    QVERIFY(!MainForm->DownloadRunning());
    for (const QString& name : kWriters) {
        QVERIFY2(IsEnabled(name), qPrintable(name + " should be enabled"));
    }
    QVERIFY(!MainForm->btnConnect->isEnabled());
    QVERIFY(MainForm->ProgressBar1->isHidden());
    QVERIFY(MainForm->btnStop->isHidden());
    QVERIFY(!MainForm->btnStop->isEnabled());
}

// Answers the list of files the open dialog could not show once it is up:
// picks item, or cancels when item is empty; offered gets its entries.
void AnswerUnshownFiles(const QString& item, QStringList* offered) {
    auto* timer = new QTimer(MainForm);
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, MainForm, [timer, item, offered] {
        auto* ask = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!ask || ask->objectName() != QStringLiteral("UnshownFiles")) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        *offered = ask->comboBoxItems();
        if (item.isEmpty()) {
            ask->reject();
        } else {
            ask->setTextValue(item);
            ask->accept();
        }
    });
    timer->start();
}

// A port whose output queue stays full until the test lets it drain.
class HeldQueue : public serial::TxQueueProbe {
public:
    int PendingBytes(int) override { return held ? 1 : 0; }
    std::atomic<bool> held{true};
};

} // namespace

class TestDownloadUi : public QObject {
    Q_OBJECT

    std::unique_ptr<Session> session;
    std::shared_ptr<HeldQueue> queue;
    QTemporaryDir dir;

    PtyPair& Drive() { return session->Drive(); }

    // Connected, with the output queue held until queue->held is cleared.
    void ConnectHeld() {
        queue = std::make_shared<HeldQueue>();
        MainForm->BComPort1.SetTxQueueProbe(queue);
        session->Connect();
    }

    // Starts an overlay download of data that stops after the header, its
    // block waiting for the held queue to drain.
    QString StartHeldOverlay(const QByteArray& data) {
        const QString path = WriteFile(dir, QStringLiteral("held.bin"), data);
        PickFile(path);
        MainForm->overley1->trigger();
        const QByteArray head = "e0,0\r" + Header("held.bin", data.size());
        const QByteArray got = Drive().ReadAtLeast(static_cast<int>(head.size()));
        if (got != head) {
            qFatal("the transfer did not start: %s", got.toHex().constData());
        }
        return path;
    }

private slots:
    void init() { session = std::make_unique<Session>(); }

    void cleanup() {
        session.reset();
        queue.reset();
    }

    void downloadArrivesExact_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("headerName");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("blocks");
        QTest::addColumn<QByteArray>("opening");
        QTest::addColumn<QString>("endText");
        QTest::newRow("overlay, three blocks")
            << "overley1"
            << "fw.bin"
            << "fw.bin" << 5000 << 3 << QByteArray("e0,0\r") << kOverlayEnd;
        QTest::newRow("CERT table, short last block")
            << "CERT1"
            << "cert.tbl"
            << "cert.tbl" << 2049 << 2 << QByteArray("h0,0\r") << kCertEnd;
        QTest::newRow("empty file") << "CERT1"
                                    << "empty"
                                    << "empty" << 0 << 1 << QByteArray("h0,0\r") << kCertEnd;
        QTest::newRow("colon cuts the name")
            << "overley1"
            << "drive:fw.bin"
            << "fw.bin" << 2048 << 1 << QByteArray("e0,0\r") << kOverlayEnd;
    }

    void downloadArrivesExact() {
        QFETCH(QString, item);
        QFETCH(QString, fileName);
        QFETCH(QString, headerName);
        QFETCH(int, size);
        QFETCH(int, blocks);
        QFETCH(QByteArray, opening);
        QFETCH(QString, endText);
        session->Connect();
        const QByteArray data = Pattern(size);
        const QString path = WriteFile(dir, fileName, data);

        PickFile(path);
        MainForm->findChild<QAction*>(item)->trigger();
        const QByteArray expected = opening + Header(headerName, size) + data + kClosing;
        QByteArray got = Drive().ReadAtLeast(static_cast<int>(expected.size()));
        got += Drive().ReadUntilQuiet();
        QCOMPARE(got.size(), expected.size());
        QVERIFY(got == expected);

        QTRY_VERIFY(!MainForm->DownloadRunning());
        CheckConnected();
        QCOMPARE(MainForm->StatusBar1->SimpleText(), endText);
        QCOMPARE(MainForm->ProgressBar1->maximum(), blocks);
        QCOMPARE(MainForm->ProgressBar1->value(), blocks);
        QCOMPARE(OpenFdsTo(path), 0);
        QVERIFY(session->Boxes().Boxes().empty());
    }

    void cancelSendsOnlyTheOpening() {
        session->Connect();
        PickNothing();
        MainForm->CERT1->trigger();
        QCOMPARE(Drive().ReadUntilQuiet(), QByteArray("h0,0\r"));
        CheckConnected();
        CheckDriveStillWaits(kCancelled);
        QVERIFY(session->Boxes().Boxes().empty());
    }

    void unusableFileFailsCleanly_data() {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("file gone after the choice") << false;
        QTest::newRow("FIFO") << true;
    }

    void unusableFileFailsCleanly() {
        QFETCH(bool, fifo);
        session->Connect();
        const QString path = dir.filePath(QStringLiteral("bad"));
        if (fifo) {
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            WriteFile(dir, QStringLiteral("bad"), "x");
            connect(MainForm->OpenDialog1(), &QFileDialog::fileSelected, this,
                    [path] { QFile::remove(path); });
        }

        PickFile(path);
        MainForm->overley1->trigger();
        QCOMPARE(Drive().ReadUntilQuiet(), QByteArray("e0,0\r"));
        CheckConnected();
        QCOMPARE(MainForm->StatusBar1->SimpleText(), kFailed);
        const QStringList texts = session->Boxes().Texts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.front().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(path)),
                 qPrintable(texts.front()));
        QCOMPARE(OpenFdsTo(path), 0);

        // The window is still usable: the next download goes through whole.
        MainForm->OpenDialog1()->disconnect(this);
        const QString good = WriteFile(dir, QStringLiteral("good.bin"), Pattern(100));
        PickFile(good);
        MainForm->CERT1->trigger();
        const QByteArray expected = "h0,0\r" + Header("good.bin", 100) + Pattern(100) + kClosing;
        QCOMPARE(Drive().ReadAtLeast(static_cast<int>(expected.size())), expected);
        QTRY_COMPARE(MainForm->StatusBar1->SimpleText(), kCertEnd);
    }

    // A name that would break the header is refused before the header: the
    // drive has had the opening command only, and the operator is told why.
    void nameThatWouldBreakTheHeader() {
        session->Connect();
        const QString path = WriteFile(dir, QStringLiteral("fw\x1b.bin"), Pattern(10));
        PickFile(path);
        MainForm->overley1->trigger();
        QCOMPARE(Drive().ReadUntilQuiet(), QByteArray("e0,0\r"));
        CheckConnected();
        QCOMPARE(MainForm->StatusBar1->SimpleText(), kFailed);
        const QStringList texts = session->Boxes().Texts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.front().startsWith(
                     QStringLiteral("The file name \"fw\\x1B.bin\" cannot be sent to the drive: "
                                    "it holds the control byte 0x1B")),
                 qPrintable(texts.front()));
        QCOMPARE(OpenFdsTo(path), 0);
    }

    // A file whose name is not valid UTF-8 is left out of the open dialog;
    // it can still be sent, under its name byte for byte. A name whose bytes
    // hold "\\" would be cut in the header, so it is not offered.
    void fileTheDialogCannotShow_data() {
        QTest::addColumn<bool>("choose");
        QTest::newRow("chosen from the list") << true;
        QTest::newRow("list declined") << false;
    }

    void fileTheDialogCannotShow() {
        QFETCH(bool, choose);
        session->Connect();
        const QByteArray name = "fw\xb9\xcc.bin"; // GBK, not UTF-8
        const QByteArray folder = QFile::encodeName(dir.path()) + '/';
        // Neither QFile nor QTemporaryDir can name such files; the C library can.
        struct Remove {
            std::vector<QByteArray> paths;
            ~Remove() {
                for (const QByteArray& path : paths) {
                    std::remove(path.constData());
                }
            }
        } created;
        for (const QByteArray& file : {name, QByteArray("\x95\x5c.bin")}) {
            created.paths.push_back(folder + file);
            FILE* f = std::fopen(created.paths.back().constData(), "wb");
            QVERIFY(f && std::fwrite("hello", 1, 5, f) == 5);
            std::fclose(f);
        }
        WriteFile(dir, QStringLiteral("shown.bin"), "x");
        MainForm->OpenDialog1()->setDirectory(dir.path());
        QStringList offered;
        const QString item = QStringLiteral("fw\\xB9\\xCC.bin");
        PickNothing();
        AnswerUnshownFiles(choose ? item : QString(), &offered);
        MainForm->overley1->trigger();

        QCOMPARE(offered, QStringList{item});
        if (choose) {
            const QByteArray expected = "e0,0\r" + name + ":5[BEGIN]hello" + kClosing;
            QCOMPARE(Drive().ReadAtLeast(static_cast<int>(expected.size())), expected);
            QTRY_COMPARE(MainForm->StatusBar1->SimpleText(), kOverlayEnd);
        } else {
            QCOMPARE(Drive().ReadUntilQuiet(), QByteArray("e0,0\r"));
            CheckDriveStillWaits(kCancelled);
        }
        CheckConnected();
        QVERIFY(session->Boxes().Boxes().empty());
    }

    void nothingSplicedIntoATransfer() {
        ConnectHeld();
        const QByteArray data = Pattern(5000);
        StartHeldOverlay(data);
        QVERIFY(MainForm->DownloadRunning());
        QVERIFY(MainForm->ProgressBar1->isVisible());
        // The block count comes from the writer thread once the header went.
        QTRY_COMPARE(MainForm->ProgressBar1->maximum(), 3);
        QCOMPARE(MainForm->ProgressBar1->value(), 0);
        for (const QString& name : kWriters + QStringList{"btnConnect"}) {
            QVERIFY2(!IsEnabled(name), qPrintable(name + " should be disabled"));
        }
        // What has gone and what is left, before any rate is known.
        QCOMPARE(MainForm->ProgressBar1->format(), QStringLiteral("0 B / 4.88 KiB"));
        QVERIFY(MainForm->btnStop->isVisible());
        QVERIFY(MainForm->btnStop->isEnabled());

        // What the operator might try meanwhile.
        QTest::keyClicks(MainForm->Edit1, "/2");
        QTest::keyClick(MainForm->Edit1, Qt::Key_Return);
        QTest::mouseClick(MainForm->btnSend, Qt::LeftButton);
        QTest::mouseClick(MainForm->btnDisconnect, Qt::LeftButton);
        const QRect title = MainForm->MainMenu1->actionGeometry(MainForm->Send1->menuAction());
        QTest::mouseClick(MainForm->MainMenu1, Qt::LeftButton, {}, title.center());
        QVERIFY(!MainForm->Send1->isVisible());
        MainForm->CERT1->trigger();
        MainForm->CERT1Click();
        QCOMPARE(MainForm->StatusBar1->SimpleText(), kBusy);
        QVERIFY(MainForm->BComPort1.IsOpen());
        QCOMPARE(Drive().ReadUntilQuiet(300), QByteArray());

        queue->held = false;
        const QByteArray rest = data + kClosing;
        QByteArray got = Drive().ReadAtLeast(static_cast<int>(rest.size()));
        got += Drive().ReadUntilQuiet();
        QVERIFY(got == rest);
        QTRY_VERIFY(!MainForm->DownloadRunning());
        CheckConnected();
        QCOMPARE(MainForm->StatusBar1->SimpleText(), kOverlayEnd);
        QVERIFY(session->Boxes().Boxes().empty());
    }

    // Stopped between blocks: nothing after the block already written, the
    // file closed, the window connected again; DTR and RTS come back as the
    // operator had left them.
    void stopEndsTheTransfer() {
        ConnectHeld();
        MainForm->cbSetRTS->setChecked(false);
        QVERIFY(!MainForm->btnStop->isVisible());
        const QByteArray data = Pattern(7000);
        const QString path = StartHeldOverlay(data);
        // The port reports two blocks drained, and no more.
        for (int block = 0; block < 2; ++block) {
            MainForm->BComPort1TxEmpty();
            QCOMPARE(Drive().ReadAtLeast(2048), data.mid(block * 2048, 2048));
            QTRY_COMPARE(MainForm->ProgressBar1->value(), block + 1);
        }
        QVERIFY2(
            MainForm->ProgressBar1->format().startsWith(QStringLiteral("4.00 KiB / 6.84 KiB, ")) &&
                MainForm->ProgressBar1->format().contains(QStringLiteral("/s, 剩余 ")),
            qPrintable(MainForm->ProgressBar1->format()));

        QTest::mouseClick(MainForm->btnStop, Qt::LeftButton);
        QVERIFY(!MainForm->DownloadRunning());
        // The writer thread closes the file as it takes the stop.
        QTRY_COMPARE(OpenFdsTo(path), 0);
        CheckConnected();
        QVERIFY(!MainForm->cbSetRTS->isChecked());
        QVERIFY(MainForm->cbSetDTR->isChecked());
        CheckDriveStillWaits(kStopped);
        QVERIFY(session->Boxes().Boxes().empty());
        // Whatever the port reports later, nothing more is written.
        MainForm->BComPort1TxEmpty();
        QCOMPARE(Drive().ReadUntilQuiet(300), QByteArray());
    }

    void closeWaitsForTheTransfer() {
        ConnectHeld();
        const QByteArray data = Pattern(3000);
        const QString path = StartHeldOverlay(data);
        QVERIFY(!MainForm->close());
        QVERIFY(MainForm->isVisible());
        QVERIFY(MainForm->DownloadRunning());

        queue->held = false;
        const QByteArray rest = data + kClosing;
        QCOMPARE(Drive().ReadAtLeast(static_cast<int>(rest.size())), rest);
        QTRY_VERIFY(!MainForm->isVisible());
        QCOMPARE(OpenFdsTo(path), 0);
        QVERIFY(session->Boxes().Boxes().empty());
    }

    void undrainedPortEndsTheDownload() {
        ConnectHeld();
        const QString path = WriteFile(dir, QStringLiteral("f"), "x");
        PickFile(path);
        MainForm->overley1->trigger();
        // 10 header bytes: the limit is 100 ms each plus a second.
        QTRY_VERIFY_WITH_TIMEOUT(!MainForm->DownloadRunning(), 5000);
        QCOMPARE(Drive().ReadUntilQuiet(), QByteArray("e0,0\rf:1[BEGIN]"));
        CheckConnected();
        QCOMPARE(MainForm->StatusBar1->SimpleText(), kFailed);
        const QStringList texts = session->Boxes().Texts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.front().contains(QStringLiteral("2000 ms")), qPrintable(texts.front()));
        QCOMPARE(OpenFdsTo(path), 0);

        // A late drain sends nothing more.
        queue->held = false;
        QCOMPARE(Drive().ReadUntilQuiet(300), QByteArray());
    }

    // The cable pulled just before a block is written: the write fails on a
    // device that has gone. The operator hears of the loss, once, not of
    // the failed write as well.
    void cablePulledDuringAWrite() {
        ConnectHeld();
        const QString path = StartHeldOverlay(Pattern(5000));
        MainForm->BComPort1TxEmpty();
        QCoreApplication::processEvents(); // the drain is seen, the pause begins
        QThread::msleep(50);               // and passes, with nothing handled
        MainForm->BComPort1TxEmpty();      // this poll is queued before ...
        Drive().CloseMaster();             // ... the worker reports the loss
        QTRY_VERIFY(!MainForm->BComPort1.IsOpen());
        QTest::qWait(300); // a second report would have come by now
        QCOMPARE(OpenFdsTo(path), 0);
        QVERIFY(!MainForm->DownloadRunning());
        QVERIFY(MainForm->btnConnect->isEnabled());
        QVERIFY(MainForm->ProgressBar1->isHidden());
        const QStringList texts = session->Boxes().Texts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.front().contains(Drive().SlavePath()), qPrintable(texts.front()));
        QCOMPARE(MainForm->StatusBar1->SimpleText() + '.', texts.front());
    }

    void lostPortEndsTheDownload_data() {
        QTest::addColumn<bool>("whileChoosing");
        QTest::newRow("while sending") << false;
        QTest::newRow("while choosing the file") << true;
    }

    void lostPortEndsTheDownload() {
        QFETCH(bool, whileChoosing);
        ConnectHeld();
        QString path;
        bool dialogClosedByLoss = false;
        if (whileChoosing) {
            WhenShown(MainForm->OpenDialog1(), [&] {
                Drive().CloseMaster();
                dialogClosedByLoss =
                    QTest::qWaitFor([] { return !MainForm->OpenDialog1()->isVisible(); }, 5000);
                if (!dialogClosedByLoss) {
                    MainForm->OpenDialog1()->reject();
                }
            });
            MainForm->CERT1->trigger();
            QVERIFY(dialogClosedByLoss);
        } else {
            path = StartHeldOverlay(Pattern(3000));
            Drive().CloseMaster();
            QTRY_VERIFY(!MainForm->BComPort1.IsOpen());
            QCOMPARE(OpenFdsTo(path), 0);
        }
        QVERIFY(!MainForm->BComPort1.IsOpen());
        QVERIFY(!MainForm->DownloadRunning());
        QVERIFY(MainForm->ProgressBar1->isHidden());
        QVERIFY(MainForm->btnConnect->isEnabled());
        QVERIFY(!MainForm->btnDisconnect->isEnabled());
        QVERIFY(!IsEnabled("overley1"));
        QVERIFY(MainForm->cbBaudRate->isEnabled());
        // One report of the loss: the connection's own.
        const QStringList texts = session->Boxes().Texts();
        QCOMPARE(texts.size(), 1);
        QCOMPARE(MainForm->StatusBar1->SimpleText() + '.', texts.front());
    }
};

QTEST_MAIN(TestDownloadUi)
#include "test_downloadui.moc"
