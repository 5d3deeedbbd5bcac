// The real windows, offscreen, connected to the simulated drive: what the
// operator does reaches the drive byte for byte, and what the drive says
// reaches the operator whole, in both memos.
#include "app/TMainForm.h"
#include "tests/support/Session.h"
#include "tests/support/SimSession.h"
#include "windows/TForm1.h"
#include "windows/Tadaptiv_nastr.h"
#include "windows/Tsector.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using Action = std::function<void()>;

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT

    std::unique_ptr<SimSession> session;

    // Connected and the drive woken by Ctrl+Z; the transcript starts empty
    // after that.
    void ConnectAndWake() {
        session->Connect();
        MainForm->BComPort1.SendText("\x1a");
        QVERIFY(WaitUntil([&] { return session->Heard() == "\x1a"; }));
        session->Drive().clearTranscript();
    }

    // Waits until the drive has heard expected.
    void ExpectExchange(const QByteArray& expected) {
        WaitUntil([&] { return session->Heard().size() >= expected.size(); });
        QCOMPARE(session->Heard(), expected);
    }

private slots:
    void init() { session = std::make_unique<SimSession>(); }
    void cleanup() { session.reset(); }

    // One plain command and one dialog of each menu that sends text, with
    // the drive's transcript byte-exact.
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

    // The drive's cable pulled while connected ends in the lost-port path;
    // plugged back in, the same listed name connects to the new line.
    void unplugThenReconnect() {
        session->Connect();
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
        session->Drive().clearTranscript();
        QCOMPARE(MainForm->cbPort->currentText(), session->Port());
        ConnectAndWake();
        QCOMPARE(session->Boxes().Boxes().size(), size_t(1));
    }
};

QTEST_MAIN(TestEndToEnd)
#include "tst_e2e.moc"
