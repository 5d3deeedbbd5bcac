// The console through the real windows, connected to a pseudo-terminal that
// plays the drive.
#include "app/StatusLine.h"
#include "app/TMainForm.h"
#include "serial/ComPortTypes.h"
#include "tests/support/Session.h"
#include "windows/Tterminal_window.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

QByteArray Received(console::ConsoleView* memo) {
    const std::string& bytes = memo->Received();
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

QByteArray MainReceived() {
    return Received(MainForm->Memo1);
}
QByteArray TerminalReceived() {
    return Received(terminal_window->Memo1);
}

// Shows the terminal window through "终端" and runs action while it is up;
// the window is closed with "关闭" afterwards unless action closed it.
void InTerminal(const std::function<void()>& action) {
    WhenShown(terminal_window, [action] {
        action();
        if (terminal_window->isVisible()) {
            QTest::mouseClick(terminal_window->SpeedButton3, Qt::LeftButton);
        }
    });
    QTest::mouseClick(MainForm->SpeedButton1, Qt::LeftButton);
    QVERIFY(!terminal_window->isVisible());
}

// The drive sends bytes and the test waits until both memos have them.
void DriveSends(Session& s, const QByteArray& bytes) {
    const qsizetype before = MainReceived().size();
    s.Drive().Write(bytes);
    QTRY_VERIFY(MainReceived().size() >= before + bytes.size());
}

// Picks an entry from the open list of the speed box, as with the keyboard.
void ChooseRate(const QString& text) {
    QComboBox* box = MainForm->cbBaudRate;
    QAbstractItemView* view = box->view();
    view->setCurrentIndex(view->model()->index(box->findText(text), 0));
    QTest::keyClick(view, Qt::Key_Return);
}

// Types into the speed box over its whole text, then confirms with Enter.
void TypeRate(const QString& text) {
    QLineEdit* line = MainForm->cbBaudRate->lineEdit();
    line->selectAll();
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
}

// The focus moves from the speed box to the input line, as by a click.
void LeaveRateBox() {
    QApplication::setActiveWindow(MainForm);
    MainForm->cbBaudRate->setFocus(Qt::MouseFocusReason);
    QVERIFY(MainForm->cbBaudRate->hasFocus());
    MainForm->Edit1->setFocus(Qt::MouseFocusReason);
    QVERIFY(!MainForm->cbBaudRate->hasFocus());
}

// The operator switches to another program's window.
void SwitchToAnotherWindow(QWidget& other) {
    QApplication::setActiveWindow(MainForm);
    MainForm->cbBaudRate->setFocus(Qt::MouseFocusReason);
    other.show();
    QApplication::setActiveWindow(&other);
    QVERIFY(!MainForm->isActiveWindow());
}

// Types into the speed box over its whole text, without confirming.
void TypeIntoRateBox(const QString& text) {
    QApplication::setActiveWindow(MainForm);
    MainForm->cbBaudRate->setFocus(Qt::MouseFocusReason);
    QLineEdit* line = MainForm->cbBaudRate->lineEdit();
    line->selectAll();
    QTest::keyClicks(line, text);
}

const QString kRateKept = QStringLiteral("Скорость порта не изменена (%1 бит/с): для «%2» у "
                                         "накопителя нет команды");

} // namespace

class ConsoleTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Session> s;

private slots:
    void init() {
        s = std::make_unique<Session>();
        s->Connect();
        MainForm->RecordReceived();
    }
    void cleanup() { s.reset(); }

    void typedLineGoesOutWithCr_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("line");
        for (const char* way : {"main button", "main Enter", "terminal button", "terminal Enter"}) {
            QTest::addRow("%s, text", way) << way << "/2 U" << QByteArray("/2 U\r");
            QTest::addRow("%s, empty", way) << way << "" << QByteArray("\r");
            QTest::addRow("%s, CJK", way) << way << "中" << QByteArray("\xe4\xb8\xad\r");
        }
    }
    void typedLineGoesOutWithCr() {
        QFETCH(QString, way);
        QFETCH(QString, text);
        QFETCH(QByteArray, line);
        QByteArray written;
        auto send = [&](QLineEdit* edit, QAbstractButton* button) {
            edit->insert(text);
            if (way.endsWith("Enter")) {
                QTest::keyClick(edit, Qt::Key_Return);
            } else {
                QTest::mouseClick(button, Qt::LeftButton);
            }
            written = s->Drive().ReadUntilQuiet();
            QCOMPARE(edit->text(), QString());
        };
        if (way.startsWith("main")) {
            send(MainForm->Edit1, MainForm->btnSend);
            // Only the button reports on the status line.
            QCOMPARE(MainForm->StatusBar1->SimpleText() == "命令已经发出", way == "main button");
        } else {
            InTerminal([&] { send(terminal_window->Edit1, terminal_window->SpeedButton1); });
        }
        QCOMPARE(written, line);
        QVERIFY(s->Boxes().Boxes().empty());
    }

    void sendButtonWhileClosedWritesNothing() {
        QTest::mouseClick(MainForm->btnDisconnect, Qt::LeftButton);
        MainForm->StatusBar1->SetSimpleText("");
        MainForm->Edit1->setText("kept");
        MainForm->btnSendClick();
        QCOMPARE(MainForm->StatusBar1->SimpleText(), QStringLiteral("命令已经发出"));
        QCOMPARE(MainForm->Edit1->text(), QStringLiteral("kept"));
        QVERIFY(s->Boxes().Boxes().empty());
    }

    // Each chunk is one receive event, and each reaches the memos before the
    // next is sent, so the line-end rule, the decoder and the line break
    // mapping meet every chunk boundary.
    void receivedChunks_data() {
        QTest::addColumn<bool>("crlf");
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QByteArray>("held");
        QTest::addColumn<QString>("shown");
        using C = QList<QByteArray>;
        QTest::newRow("CR ending a chunk gets LF")
            << true << C{"OK\r"} << QByteArray("OK\r\n") << "OK\n";
        QTest::newRow("CR inside a chunk stays")
            << true << C{"A\rB"} << QByteArray("A\rB") << "A\nB";
        QTest::newRow("CR LF at the end stays")
            << true << C{"A\r\n"} << QByteArray("A\r\n") << "A\n";
        QTest::newRow("unchecked: as received")
            << false << C{"OK\r", "\nX\r"} << QByteArray("OK\r\nX\r") << "OK\nX\n";
        // The added LF belongs to the CR's break; the drive's own LF after it
        // is the second half of the same pair.
        QTest::newRow("CR then the drive's LF in the next chunk")
            << true << C{"A\r", "\nB"} << QByteArray("A\r\n\nB") << "A\nB";
        QTest::newRow("split pair, then the drive's blank line")
            << true << C{"A\r", "\n\nB"} << QByteArray("A\r\n\n\nB") << "A\n\nB";
        QTest::newRow("CR LF LF in one chunk keeps its blank line")
            << true << C{"A\r\n\nB"} << QByteArray("A\r\n\nB") << "A\n\nB";
        QTest::newRow("unchecked: split pair is one break")
            << false << C{"A\r", "\nB"} << QByteArray("A\r\nB") << "A\nB";
        QTest::newRow("lone LF breaks a line") << true << C{"A\nB"} << QByteArray("A\nB") << "A\nB";
        QTest::newRow("bytes after a NUL are shown")
            << true << C{QByteArray("AB\0CD\0", 6), "E"} << QByteArray("AB\0CD\0E", 7) << "ABCDE";
        QTest::newRow("character split over two chunks")
            << true << C{"x\xe4\xb8", "\xad!"} << QByteArray("x\xe4\xb8\xad!") << "x中!";
        const QString x(1024, 'x');
        QTest::newRow("unbroken text is broken for display only")
            << true << C{QByteArray(2000, 'x'), QByteArray(100, 'x')} << QByteArray(2100, 'x')
            << x + "\n" + x + "\n" + QString(52, 'x');
        QTest::newRow("invalid bytes are replaced, not dropped") << true
                                                                 << C{"a\xff"
                                                                      "b"}
                                                                 << QByteArray("a\xff"
                                                                               "b")
                                                                 << "a\uFFFDb";
    }
    void receivedChunks() {
        QFETCH(bool, crlf);
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QByteArray, held);
        QFETCH(QString, shown);
        MainForm->cbCRLF->setChecked(crlf);
        for (const QByteArray& chunk : chunks) {
            DriveSends(*s, chunk);
        }
        QCOMPARE(MainReceived(), held);
        QCOMPARE(TerminalReceived(), held);
        QCOMPARE(MainForm->Memo1->toPlainText(), shown);
        QCOMPARE(terminal_window->Memo1->toPlainText(), shown);
    }

    void clearingEmptiesOnlyItsMemo() {
        DriveSends(*s, "abc\r\n");
        QTest::mouseClick(MainForm->btnClear, Qt::LeftButton);
        QCOMPARE(MainForm->StatusBar1->SimpleText(), QStringLiteral("终端是空的"));
        QCOMPARE(MainForm->Memo1->toPlainText(), QString());
        QCOMPARE(MainReceived(), QByteArray());
        QCOMPARE(TerminalReceived(), QByteArray("abc\r\n"));

        DriveSends(*s, "d");
        QCOMPARE(MainReceived(), QByteArray("d"));
        // Received while the window was hidden, all of it is there on show;
        // showing puts the focus in the input line wherever it was left.
        terminal_window->Memo1->setFocus();
        InTerminal([&] {
            QCOMPARE(terminal_window->Memo1->toPlainText(), QStringLiteral("abc\nd"));
            QCOMPARE(terminal_window->focusWidget(), terminal_window->Edit1);
            QTest::mouseClick(terminal_window->SpeedButton2, Qt::LeftButton);
            QCOMPARE(terminal_window->Memo1->toPlainText(), QString());
            QCOMPARE(TerminalReceived(), QByteArray());
            QVERIFY(terminal_window->isVisible());
        });
        QCOMPARE(MainReceived(), QByteArray("d"));
        DriveSends(*s, "e");
        QCOMPARE(TerminalReceived(), QByteArray("e"));
        QCOMPARE(MainReceived(), QByteArray("de"));
    }

    // The view follows new text unless the operator scrolled up (then a
    // mark says more came in, and End follows again), and an append leaves
    // the operator's selection alone.
    void viewFollowsTheEndUnlessScrolledUp() {
        console::ConsoleView* memo = terminal_window->Memo1;
        terminal_window->show();
        QByteArray lines;
        for (int i = 0; i < 100; ++i) {
            lines += "line " + QByteArray::number(i) + "\r\n";
        }
        DriveSends(*s, lines);
        QScrollBar* bar = memo->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());

        const console::ConsoleView::Pos first = memo->Begin();
        memo->Select(first, {first.seq, 4});
        bar->setValue(3);
        QVERIFY(!memo->NewLinesBelow());
        DriveSends(*s, lines);
        QCOMPARE(bar->value(), 3);
        QVERIFY(memo->NewLinesBelow());
        QCOMPARE(memo->SelectedText(), QStringLiteral("line"));

        QTest::keyClick(memo, Qt::Key_End);
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(!memo->NewLinesBelow());
        DriveSends(*s, lines);
        QCOMPARE(bar->value(), bar->maximum());
        terminal_window->hide();
    }

    // The console takes no text: what is typed into it goes to the input
    // line, the control keys included, and nothing else reaches the drive.
    void typingIntoTheConsoleGoesToTheInputLine() {
        InTerminal([&] {
            console::ConsoleView* memo = terminal_window->Memo1;
            QVERIFY(memo->isReadOnly());
            const QString before = memo->toPlainText();
            terminal_window->Edit1->clear();
            memo->setFocus();
            QTest::keyClicks(memo, "/1");
            QCOMPARE(terminal_window->Edit1->text(), QStringLiteral("/1"));
            QCOMPARE(terminal_window->focusWidget(), terminal_window->Edit1);
            QCOMPARE(memo->toPlainText(), before);
            QCOMPARE(s->Drive().ReadUntilQuiet(), QByteArray());
            memo->setFocus();
            QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(s->Drive().ReadUntilQuiet(), QByteArray("\x1a"));
            QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier); // nothing selected
            QCOMPARE(s->Drive().ReadUntilQuiet(), QByteArray("\x03"));
            QCOMPARE(terminal_window->Edit1->text(), QStringLiteral("/1"));
            terminal_window->Edit1->clear();
        });
    }

    void controlKeys_data() {
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QByteArray>("line");
        for (bool terminal : {false, true}) {
            const char* where = terminal ? "terminal" : "main";
            QTest::addRow("%s Ctrl+Z", where)
                << terminal << int(Qt::Key_Z) << false << QByteArray("\x1a");
            QTest::addRow("%s Ctrl+C", where)
                << terminal << int(Qt::Key_C) << false << QByteArray("\x03");
            QTest::addRow("%s Ctrl+C copies a selection", where)
                << terminal << int(Qt::Key_C) << true << QByteArray();
        }
    }
    void controlKeys() {
        QFETCH(bool, terminal);
        QFETCH(int, key);
        QFETCH(bool, selected);
        QFETCH(QByteArray, line);
        QByteArray written;
        auto press = [&](QLineEdit* edit) {
            QVERIFY(edit->toolTip().contains("Ctrl+Z"));
            edit->setText("abc");
            if (selected) {
                edit->selectAll();
            }
            QTest::keyClick(edit, Qt::Key(key), Qt::ControlModifier);
            written = s->Drive().ReadUntilQuiet();
            QCOMPARE(edit->text(), QStringLiteral("abc"));
        };
        MainForm->StatusBar1->SetSimpleText("before");
        if (terminal) {
            InTerminal([&] { press(terminal_window->Edit1); });
        } else {
            press(MainForm->Edit1);
        }
        QCOMPARE(written, line);
        QCOMPARE(MainForm->StatusBar1->SimpleText(), QStringLiteral("before"));
    }

    void disconnectClosesTheTerminalWindow() {
        // The lost device takes the disconnect path while the window is up.
        auto guard = new QTimer(terminal_window);
        guard->setSingleShot(true);
        QObject::connect(guard, &QTimer::timeout, [] { terminal_window->done(QDialog::Rejected); });
        InTerminal([&] {
            guard->start(5000);
            s->Drive().CloseMaster();
            QTRY_VERIFY(!terminal_window->isVisible());
            QVERIFY(guard->isActive());
        });
        QVERIFY(!MainForm->BComPort1.IsOpen());
        QCOMPARE(s->Boxes().Boxes().size(), size_t(1));
    }

    void confirmedRateChange_data() {
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("rate");
        const struct {
            const char* text;
            const char* command;
        } table[] = {{"115200", "B1152"}, {"57600", "B625"}, {"56000", "B576"}, {"38400", "B384"},
                     {"19200", "B192"},   {"14400", "B144"}, {"9600", "B96"}};
        for (const auto& row : table) {
            QTest::addRow("chosen %s", row.text)
                << false << row.text << QByteArray("/T") + row.command + "\r"
                << QString(row.text).toInt();
        }
        // Typing passes through 56000 on the way; only the confirmed text acts.
        QTest::newRow("typed 57600") << true << "57600" << QByteArray("/TB625\r") << 57600;
        QTest::newRow("typed 4800, a rate outside the list")
            << true << "4800" << QByteArray("/TB48\r") << 4800;
    }
    void confirmedRateChange() {
        QFETCH(bool, typed);
        QFETCH(QString, text);
        QFETCH(QByteArray, line);
        QFETCH(int, rate);
        // Start from another rate, so that the retune shows.
        const bool from19200 = text != "19200";
        ChooseRate(from19200 ? "19200" : "38400");
        QCOMPARE(s->Drive().ReadUntilQuiet(), from19200 ? QByteArray("/TB192\r") : "/TB384\r");
        MainForm->StatusBar1->SetSimpleText("");

        typed ? TypeRate(text) : ChooseRate(text);
        QCOMPARE(MainForm->cbBaudRate->currentText(), text);
        QCOMPARE(s->Drive().ReadUntilQuiet(), line);
        QCOMPARE(s->Drive().SlaveBaudRate(), rate);
        QCOMPARE(MainForm->StatusBar1->SimpleText(),
                 QStringLiteral("Скорость передачи данных изменена"));

        // Confirming the same value again, by Enter or by leaving, does nothing.
        QTest::keyClick(MainForm->cbBaudRate->lineEdit(), Qt::Key_Return);
        LeaveRateBox();
        QCOMPARE(s->Drive().ReadUntilQuiet(), QByteArray());
        QVERIFY(s->Boxes().Boxes().empty());
    }

    // Typing completes to list entries on the way ("5" shows 56000); none of
    // them acts until the text is confirmed.
    void completionOnTheWayDoesNotAct() {
        QLineEdit* line = MainForm->cbBaudRate->lineEdit();
        QApplication::setActiveWindow(MainForm);
        line->setFocus();
        QVERIFY(line->hasFocus());
        line->selectAll();
        QTest::keyClick(line, Qt::Key_5);
        QCOMPARE(MainForm->cbBaudRate->currentText(), QStringLiteral("56000"));
        QTest::keyClick(line, Qt::Key_7);
        QCOMPARE(MainForm->cbBaudRate->currentText(), QStringLiteral("57600"));
        QCOMPARE(s->Drive().ReadUntilQuiet(), QByteArray());
        QCOMPARE(s->Drive().SlaveBaudRate(), 9600);
        QTest::keyClick(line, Qt::Key_Return);
        QCOMPARE(s->Drive().ReadUntilQuiet(), QByteArray("/TB625\r"));
        QCOMPARE(s->Drive().SlaveBaudRate(), 57600);
    }

    // Leaving the box confirms only a rate the operator typed in full; a
    // completion nobody chose, or text that names no rate, is put back to the
    // rate in force, and nothing reaches the line.
    void leavingTheBox_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("switchWindow");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("rate");
        QTest::addColumn<QString>("shown");
        for (bool window : {false, true}) {
            const char* how = window ? "to another window" : "by a click";
            QTest::addRow("typed 38400, %s", how)
                << "38400" << window << QByteArray("/TB384\r") << 38400 << "38400";
            QTest::addRow("1 completed to 14400, %s", how)
                << "1" << window << QByteArray() << 9600 << "9600";
            QTest::addRow("5 completed to 56000, %s", how)
                << "5" << window << QByteArray() << 9600 << "9600";
            QTest::addRow("typed text of no rate, %s", how)
                << "1234" << window << QByteArray() << 9600 << "9600";
        }
        // A rate in full, though the drive has no command for it: "/T" as the
        // table says, and the port keeps its rate.
        QTest::newRow("typed 2400, by a click")
            << "2400" << false << QByteArray("/T") << 9600 << "2400";
    }
    void leavingTheBox() {
        QFETCH(QString, typed);
        QFETCH(bool, switchWindow);
        QFETCH(QByteArray, line);
        QFETCH(int, rate);
        QFETCH(QString, shown);
        MainForm->StatusBar1->SetSimpleText("before");
        TypeIntoRateBox(typed);
        QCOMPARE(s->Drive().ReadUntilQuiet(), QByteArray());
        QWidget other;
        if (switchWindow) {
            SwitchToAnotherWindow(other);
        } else {
            LeaveRateBox();
        }
        QCOMPARE(s->Drive().ReadUntilQuiet(), line);
        QCOMPARE(s->Drive().SlaveBaudRate(), rate);
        QCOMPARE(MainForm->cbBaudRate->currentText(), shown);
        QCOMPARE(MainForm->StatusBar1->SimpleText() == "before", line.isEmpty());
        // Coming back and leaving again changes nothing more.
        LeaveRateBox();
        QCOMPARE(s->Drive().ReadUntilQuiet(), QByteArray());
        QVERIFY(s->Boxes().Boxes().empty());
    }

    // Enter takes what the box shows, a completion included: the operator
    // sees the rate and confirms it.
    void enterTakesTheCompletionShown() {
        TypeIntoRateBox("1");
        QCOMPARE(MainForm->cbBaudRate->currentText(), QStringLiteral("14400"));
        QTest::keyClick(MainForm->cbBaudRate->lineEdit(), Qt::Key_Return);
        QCOMPARE(s->Drive().ReadUntilQuiet(), QByteArray("/TB144\r"));
        QCOMPARE(s->Drive().SlaveBaudRate(), 14400);
    }

    // A rate the port could run at but the drive has no command for: the
    // drive would never be told, so the port keeps its rate and says so;
    // "/T" still goes out as the table says.
    void rateWithoutDriveCommandKeepsThePort_data() {
        QTest::addColumn<QString>("typed");
        for (const char* text : {"110", "300", "600", "1200", "2400", "128000", "256000", "1234"}) {
            QTest::newRow(text) << text;
        }
    }
    void rateWithoutDriveCommandKeepsThePort() {
        ChooseRate("19200");
        QCOMPARE(s->Drive().ReadUntilQuiet(), QByteArray("/TB192\r"));
        QFETCH(QString, typed);
        TypeRate(typed);
        QCOMPARE(s->Drive().ReadUntilQuiet(), QByteArray("/T"));
        QCOMPARE(s->Drive().SlaveBaudRate(), 19200);
        QCOMPARE(MainForm->BComPort1.BaudRate(), serial::TBaudRate::br19200);
        QCOMPARE(MainForm->StatusBar1->SimpleText(), kRateKept.arg(19200).arg(typed));
        // The link still works at the rate kept.
        DriveSends(*s, "T>");
        QVERIFY(s->Boxes().Boxes().empty());
    }

    void changeWhileDisconnectedOnlySelects() {
        QTest::mouseClick(MainForm->btnDisconnect, Qt::LeftButton);
        MainForm->StatusBar1->SetSimpleText("idle");
        ChooseRate("57600");
        TypeRate("115200");
        QVERIFY(!MainForm->BComPort1.IsOpen());
        QCOMPARE(MainForm->StatusBar1->SimpleText(), QStringLiteral("idle"));
        QVERIFY(MainForm->btnConnect->isEnabled());
        // The next connect opens at the chosen rate and writes nothing.
        s->Connect();
        QCOMPARE(s->Drive().SlaveBaudRate(), 115200);
        QCOMPARE(s->Drive().ReadUntilQuiet(), QByteArray());
        QVERIFY(s->Boxes().Boxes().empty());
    }
};

QObject* NewConsoleTest() {
    return new ConsoleTest;
}

#include "tst_console.moc"
