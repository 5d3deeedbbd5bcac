// The real windows, offscreen, connected to the simulated drive: what the
// operator does reaches the drive byte for byte, and what the drive says
// reaches the operator.
#include "app/StatusLine.h"
#include "app/TMainForm.h"
#include "tests/support/SimSession.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

class TestEndToEnd : public QObject {
    Q_OBJECT

private slots:
    // The drive's cable pulled while connected ends in the lost-port path;
    // plugged back in, the same listed name connects to the new line.
    void unplugThenReconnect() {
        SimSession session;
        session.Connect();
        session.Drive().unplug();
        QVERIFY(WaitUntil([&] { return !session.Boxes().Boxes().empty(); }));
        QCOMPARE(session.Boxes().Boxes().size(), size_t(1));
        const RecordedBox& box = session.Boxes().Boxes().front();
        QCOMPARE(box.icon, QMessageBox::Critical);
        QVERIFY2(box.text.contains(session.Port()), qPrintable(box.text));
        QVERIFY(!MainForm->BComPort1.IsOpen());
        QVERIFY(MainForm->btnConnect->isEnabled());
        QVERIFY(!MainForm->btnDisconnect->isEnabled());

        session.PlugIn();
        session.Drive().clearTranscript();
        session.Connect();
        QCOMPARE(MainForm->cbPort->currentText(), session.Port());
        MainForm->BComPort1.SendText("\x1a");
        QVERIFY(WaitUntil([&] { return session.Heard() == "\x1a"; }));
        QCOMPARE(session.Boxes().Boxes().size(), size_t(1));
    }
};

QTEST_MAIN(TestEndToEnd)
#include "tst_e2e.moc"
