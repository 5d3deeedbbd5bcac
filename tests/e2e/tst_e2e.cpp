// The real windows, offscreen, connected to the simulated drive: what the
// operator does reaches the drive byte for byte, and what the drive says
// reaches the operator whole, in both memos.
#include "app/StatusLine.h"
#include "app/TMainForm.h"
#include "tests/support/Session.h"
#include "tests/support/SimSession.h"
#include "windows/TForm1.h"
#include "windows/Tadaptiv_nastr.h"
#include "windows/Tsector.h"
#include "windows/Tterminal_window.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

QString TerminalText() {
    return terminal_window->Memo1->toPlainText().remove(QLatin1Char('\r'));
}

QString ConsoleText() {
    return MainForm->Memo1->toPlainText().remove(QLatin1Char('\r'));
}

// Prompts the drive has shown: lines that start with a level and '>'.
int Prompts(const QString& text) {
    static const QRegularExpression prompt(QStringLiteral("^[T1-9]>"),
                                           QRegularExpression::MultilineOption);
    return static_cast<int>(text.count(prompt));
}

bool EndsWithPrompt(const QString& text, QChar level) {
    return text.endsWith(QString(level) + QLatin1Char('>'));
}

// Bitwise CRC-32 (as zip sums), apart from the drive's own.
quint32 Crc32(const QByteArray& data) {
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : data) {
        crc ^= static_cast<unsigned char>(ch);
        for (int k = 0; k < 8; ++k) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

using Action = std::function<void()>;

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT

    std::unique_ptr<SimSession> session;
    QTemporaryDir files;

    // Connected, the drive woken by Ctrl+Z in the input line and its prompt
    // shown; the transcript starts empty after that.
    void ConnectAndWake() {
        session->Connect();
        QTest::keyClick(MainForm->Edit1, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(WaitUntil([] { return EndsWithPrompt(TerminalText(), 'T'); }));
        QCOMPARE(session->Heard(), QByteArray("\x1a"));
        session->Drive().clearTranscript();
    }

    // Waits until the drive has heard expected and has answered every line
    // of it with a prompt; fails on a word the drive did not take.
    void ExpectExchange(const QByteArray& expected) {
        const int prompts = 1 + static_cast<int>(expected.count('\r'));
        WaitUntil([&] {
            return session->Heard().size() >= expected.size() && Prompts(TerminalText()) >= prompts;
        });
        QCOMPARE(session->Heard(), expected);
        QCOMPARE(Prompts(TerminalText()), prompts);
        for (const char* refusal : {"Unknown command", "Bad arguments", "Unknown level"}) {
            QVERIFY2(!TerminalText().contains(QLatin1String(refusal)), qPrintable(TerminalText()));
        }
    }

    QString WriteFile(const QString& name, const QByteArray& data) {
        const QString path = files.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
            qFatal("cannot write %s", qPrintable(path));
        }
        return path;
    }

private slots:
    // The drive also checks that the blocks of a RAM load come paced. The
    // program rests 10 ms, but over a pseudo-terminal it counts them from its
    // write (it cannot see when the drive reads) and the drive reads late by
    // the scheduler's delay; half the pause allows for that, and a missing
    // pause still fails.
    void init() {
        drivesim::SimOptions options;
        options.terminal.minBlockGap = std::chrono::milliseconds(5);
        session = std::make_unique<SimSession>(options);
    }
    void cleanup() { session.reset(); }

    void typedCommandAndItsAnswerInBothMemos() {
        ConnectAndWake();
        QTest::keyClicks(MainForm->Edit1, "/1M");
        QTest::keyClick(MainForm->Edit1, Qt::Key_Return);
        ExpectExchange("/1M\r");
        QVERIFY(WaitUntil([] { return EndsWithPrompt(TerminalText(), '1'); }));
        // Echo, answer and prompt, as the operator reads them.
        QVERIFY2(TerminalText().endsWith("T>/1M\nModel VSD-4000A  capacity 500 GB\n"
                                         "ROM 3.07.B  servo 41.2  channel 9.11\n"
                                         "Serial 5VK0SIM1\n1>"),
                 qPrintable(TerminalText()));
        QVERIFY(WaitUntil([] { return ConsoleText() == TerminalText(); }));
    }

    // One plain command and one dialog of each menu that sends text, with
    // the drive's transcript byte-exact and every line taken.
    void menusAndDialogs_data() {
        QTest::addColumn<Action>("act");
        QTest::addColumn<QByteArray>("heard");

        QTest::newRow("测试: level 1")
            << Action([] { MainForm->N11->trigger(); }) << QByteArray("/1\r");
        QTest::newRow("命令: jumpers")
            << Action([] { MainForm->N2->trigger(); }) << QByteArray("/1\rF\r");
        QTest::newRow("命令: factory test dialog") << Action([] {
            WhenShown(Form1, [] {
                QTest::keyClicks(Form1->Edit1, "12");
                QTest::mouseClick(Form1->Button1, Qt::LeftButton);
            });
            MainForm->N13->trigger();
        }) << QByteArray("/T\rT12\r");
        QTest::newRow("操作: read a system track")
            << Action([] { MainForm->N12->trigger(); }) << QByteArray("/T\rR\r");
        QTest::newRow("SMART: attributes")
            << Action([] { MainForm->N7->trigger(); }) << QByteArray("/1\rN5\r");
        QTest::newRow("SMART: G-List")
            << Action([] { MainForm->N9->trigger(); }) << QByteArray("/1\rN7\r");
        QTest::newRow("适配: offsets") << Action([] {
            WhenShown(adaptiv_nastr, [] {
                adaptiv_nastr->ComboBox1->setEditText("1");
                adaptiv_nastr->Edit1->setText("4");
                adaptiv_nastr->Edit2->setText("5");
                adaptiv_nastr->Edit3->setText("6");
                QTest::mouseClick(adaptiv_nastr->OKBtn, Qt::LeftButton);
            });
            MainForm->N35->trigger();
        }) << QByteArray("/7\rH1\rI4,5,6\r");
        QTest::newRow("缺陷: defect sector") << Action([] {
            WhenShown(sector, [] {
                QTest::keyClicks(sector->Edit1, "1000");
                sector->RadioButton3->click();
                QTest::mouseClick(sector->Button1, Qt::LeftButton);
                QTest::mouseClick(sector->Button3, Qt::LeftButton);
            });
            MainForm->Rending1->trigger();
        }) << QByteArray("/9\rF1000,F\r");
    }

    void menusAndDialogs() {
        QFETCH(Action, act);
        QFETCH(QByteArray, heard);
        ConnectAndWake();
        act();
        ExpectExchange(heard);
    }

    // The drive's own report of a RAM load names the file, its size and its
    // checksum, and the line carried exactly the framing around the file.
    void downloadReportedAsTheFile_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QByteArray>("opening");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("size");
        QTest::newRow("overlay, 5000 bytes")
            << "overley1" << QByteArray("e0,0\r") << "overlay" << 5000;
        QTest::newRow("CERT table, 0 bytes")
            << "CERT1" << QByteArray("h0,0\r") << "CERT table" << 0;
    }

    void downloadReportedAsTheFile() {
        QFETCH(QString, item);
        QFETCH(QByteArray, opening);
        QFETCH(QString, kind);
        QFETCH(int, size);
        ConnectAndWake();
        QByteArray data(size, '\0');
        for (int i = 0; i < size; ++i) {
            data[i] = static_cast<char>((i * 7 + i / 256) & 0xFF); // zero bytes and CRs too
        }
        const QString path = WriteFile(QStringLiteral("image.bin"), data);
        PickFile(path);
        MainForm->findChild<QAction*>(item)->trigger();

        const QString crc = QString::number(Crc32(data), 16).rightJustified(8, '0').toUpper();
        const QString report = QStringLiteral("RAM load ok: %1 \"image.bin\", %2 bytes, CRC32 %3")
                                   .arg(kind)
                                   .arg(size)
                                   .arg(crc);
        QVERIFY2(WaitUntil([&] { return TerminalText().contains(report); }, 30000),
                 qPrintable(TerminalText()));
        QCOMPARE(session->Heard(), opening + "image.bin:" + QByteArray::number(size) + "[BEGIN]" +
                                       data + "[END]b,,22\rc\r");
        QVERIFY(WaitUntil([] { return !MainForm->DownloadRunning(); }));
        QVERIFY(MainForm->btnDisconnect->isEnabled());
        QVERIFY(session->Boxes().Boxes().empty());
    }

    // The long defect list reaches both memos whole and in order.
    void longListingArrivesWhole() {
        ConnectAndWake();
        MainForm->PList1->trigger();
        QVERIFY(
            WaitUntil([] { return TerminalText().contains("End of list, 3000 entries"); }, 60000));
        QVERIFY(WaitUntil([] { return EndsWithPrompt(TerminalText(), '1'); }));
        QCOMPARE(session->Heard(), QByteArray("/1\rN9\r"));
        static const QRegularExpression entry(QStringLiteral("^ *(\\d+)  cyl "),
                                              QRegularExpression::MultilineOption);
        for (const QString& text : {TerminalText(), ConsoleText()}) {
            int expected = 1;
            for (auto it = entry.globalMatch(text); it.hasNext(); ++expected) {
                QCOMPARE(it.next().captured(1).toInt(), expected);
            }
            QCOMPARE(expected - 1, 3000);
        }
    }

    // The drive's cable pulled while connected ends in the lost-port box and
    // the idle window; plugged back in on a new line behind the same link,
    // the program reconnects by itself, writes nothing, keeps both consoles,
    // and the drive answers the next command.
    void pullAndReplugReconnects() {
        ConnectAndWake();
        QSignalSpy resumed(MainForm, &TMainForm::ConnectionResumed);
        session->Drive().unplug();
        QVERIFY(WaitUntil([&] { return !session->Boxes().Boxes().empty(); }));
        QCOMPARE(session->Boxes().Boxes().size(), size_t(1));
        const RecordedBox& box = session->Boxes().Boxes().front();
        QCOMPARE(box.icon, QMessageBox::Critical);
        QVERIFY2(box.text.contains(session->Port()), qPrintable(box.text));
        QVERIFY(!MainForm->BComPort1.IsOpen());
        QVERIFY(MainForm->btnConnect->isEnabled());
        QVERIFY(!MainForm->btnDisconnect->isEnabled());

        session->PlugIn();
        QVERIFY(WaitUntil([] { return MainForm->BComPort1.IsOpen(); }));
        QCOMPARE(MainForm->StatusBar1->SimpleText(),
                 QStringLiteral("连接已经恢复（%1），终端等待输入命令").arg(session->Port()));
        QCOMPARE(resumed.size(), 1);
        QVERIFY(MainForm->btnDisconnect->isEnabled());
        QCOMPARE(session->Heard(), QByteArray());
        QVERIFY(EndsWithPrompt(TerminalText(), 'T'));
        QVERIFY(EndsWithPrompt(ConsoleText(), 'T'));

        QTest::keyClicks(MainForm->Edit1, "/1M");
        QTest::keyClick(MainForm->Edit1, Qt::Key_Return);
        ExpectExchange("/1M\r");
        QCOMPARE(session->Boxes().Boxes().size(), size_t(1));
    }

    // The same while the loss's box is still up: the program does not wait
    // for the operator to close it.
    void replugWhileTheBoxIsUp() {
        ConnectAndWake();
        bool reconnectedUnderTheBox = false;
        session->Boxes().SetWhileOpen([&](const RecordedBox&) {
            session->PlugIn();
            reconnectedUnderTheBox = WaitUntil([] { return MainForm->BComPort1.IsOpen(); });
        });
        session->Drive().unplug();
        QVERIFY(WaitUntil([&] { return !session->Boxes().Boxes().empty(); }));
        QVERIFY(reconnectedUnderTheBox);
        QVERIFY(MainForm->BComPort1.IsOpen());
        QCOMPARE(session->Heard(), QByteArray());
    }
};

QTEST_MAIN(TestEndToEnd)
#include "tst_e2e.moc"
