// Menu commands and the drive set-up dialogs through the real windows, with
// the test playing the drive on a pseudo-terminal. The command bytes
// themselves are tabled in tests/commands; here it is what the windows add:
// wiring, the connected test, order against the message box and the console,
// what the dialogs keep, and how a failed write ends a handler.
#include "app/StatusLine.h"
#include "app/TMainForm.h"
#include "commands/MenuCommands.h"
#include "tests/support/Session.h"
#include "windows/TForm1.h"
#include "windows/TGolovka.h"
#include "windows/Tgolovka2.h"
#include "windows/Tgolovki.h"
#include "windows/Tterminal_window.h"
#include "windows/Tuserlevel.h"
#include "windows/base/Vcl.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QThread>

#include <functional>
#include <memory>
#include <utility>

namespace {

using Handler = void (TMainForm::*)();

const QString kWriteFailed = QStringLiteral("Ошибка записи в порт.");
const QString kEarlier = QStringLiteral("earlier drive output");

QByteArray Bytes(std::string_view s) {
    return QByteArray(s.data(), qsizetype(s.size()));
}

// Everything the command of handler writes, in order.
QByteArray WritesOf(const char* handler) {
    QByteArray all;
    if (const commands::MenuCommand* c = commands::findMenuCommand(handler)) {
        for (const commands::Step& step : c->steps) {
            if (step.kind == commands::StepKind::Write) {
                all += Bytes(step.text);
            }
        }
    }
    return all;
}

// The handlers the tables below name, for calls that no enabled item makes.
Handler HandlerNamed(const QString& name) {
    static const std::pair<const char*, Handler> handlers[] = {
        {"N1Click", &TMainForm::N1Click},
        {"N3Click", &TMainForm::N3Click},
        {"N26Click", &TMainForm::N26Click},
        {"HealthLog1Click", &TMainForm::HealthLog1Click},
        {"SelfScan1Click", &TMainForm::SelfScan1Click},
        {"N38Click", &TMainForm::N38Click},
        {"test1Click", &TMainForm::test1Click},
    };
    for (const auto& [n, h] : handlers) {
        if (name == QLatin1String(n)) {
            return h;
        }
    }
    qFatal("no handler %s", qPrintable(name));
}

QString ConsoleText() {
    return MainForm->Memo1->toPlainText();
}

// The enabled state a connection gives the main window, unchanged.
void CheckStillConnected() {
    QVERIFY(MainForm->BComPort1.IsOpen());
    for (QMenu* menu : {MainForm->N10, MainForm->Send1, MainForm->N28, MainForm->SMART1,
                        MainForm->N31, MainForm->N37}) {
        QVERIFY2(menu->menuAction()->isEnabled(), qPrintable(menu->objectName()));
    }
    QVERIFY(MainForm->btnDisconnect->isEnabled());
    QVERIFY(!MainForm->btnConnect->isEnabled());
    QVERIFY(MainForm->Memo1->isEnabled());
}

} // namespace

class TestMenus : public QObject {
    Q_OBJECT

    std::unique_ptr<Session> session;

    PtyPair& Drive() { return session->Drive(); }
    BoxRecorder& Boxes() { return session->Boxes(); }

    void Connected() {
        session->Connect();
        MainForm->Memo1->setPlainText(kEarlier);
    }

    // The boxes shown, but for the loss's: once the drive has gone the
    // worker reports that too (its text names the port).
    QStringList BoxesButLoss() {
        QStringList texts = Boxes().Texts();
        texts.removeIf([this](const QString& text) { return text.contains(Drive().SlavePath()); });
        return texts;
    }

    // After the drive has gone: the loss has closed the port, and every
    // report handed over before it (a failed write's) has arrived.
    void SettledAfterLoss() {
        QTRY_VERIFY(!MainForm->BComPort1.IsOpen());
        bool settled = false;
        MainForm->Session().ToUi([&settled] { settled = true; });
        QTRY_VERIFY(settled);
    }

private slots:
    void init() { session = std::make_unique<Session>(); }
    void cleanup() { session.reset(); }

    // --- Menu commands ---

    void guardedCommandWhileDisconnected_data() {
        QTest::addColumn<QString>("handler");
        QTest::newRow("N1: status text") << "N1Click";
        QTest::newRow("N3: message and clearing") << "N3Click";
        QTest::newRow("N26: message and clearing") << "N26Click";
        QTest::newRow("HealthLog1: clearing") << "HealthLog1Click";
    }

    void guardedCommandWhileDisconnected() {
        QFETCH(QString, handler);
        // Connected once and back: the menus are off, the handler is not.
        session->Connect();
        QTest::mouseClick(MainForm->btnDisconnect, Qt::LeftButton);
        QVERIFY(!MainForm->BComPort1.IsOpen());
        (void)Drive().ReadUntilQuiet(50);
        MainForm->Memo1->setPlainText(kEarlier);
        const QString status = MainForm->StatusBar1->SimpleText();

        (MainForm->*HandlerNamed(handler))();

        QCOMPARE(MainForm->StatusBar1->SimpleText(), status);
        QCOMPARE(ConsoleText(), kEarlier);
        QVERIFY(Boxes().Boxes().empty());
        QVERIFY(!MainForm->BComPort1.IsOpen());
    }

    // A command that empties the console after its writes empties what was
    // there when it was given, not the drive's answer: text handed over
    // before the line has taken the writes stays.
    void clearingAfterWritesKeepsTheAnswer() {
        Connected();
        Drive().Write("  1  cyl 2\r\n");
        QThread::msleep(100); // read and handed over, not yet shown
        MainForm->PList1->trigger();
        QCOMPARE(Drive().ReadAtLeast(6), QByteArray("/1\rN9\r"));
        bool settled = false;
        MainForm->Session().AfterWrites([&settled] { settled = true; });
        QTRY_VERIFY(settled);
        QCOMPARE(ConsoleText(), QStringLiteral("  1  cyl 2\n"));
    }

    void eachItemRunsItsOwnCommand_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("handler"); // empty: the item does nothing
        const char* const rows[][2] = {
            {"N1", "N1Click"},
            {"N11", "N11Click"},
            {"N21", "N21Click"},
            {"N2", "N2Click"},
            {"N17", "N17Click"},
            {"N18", "N18Click"},
            {"N12", "N12Click"},
            {"N30", "N30Click"},
            {"CERT2", "CERT2Click"},
            {"N4", "N4Click"},
            {"N5", "N5Click"},
            {"N6", "N6Click"},
            {"N7", "N7Click"},
            {"DSTShortTes1", "DSTShortTes1Click"},
            {"DSTLongTestBDSTLongTestB1", "DSTLongTestBDSTLongTestB1Click"},
            {"N9", "N9Click"},
            {"PList1", "PList1Click"},
            {"CriticalEventLog1", "CriticalEventLog1Click"},
            {"HealthLog1", "HealthLog1Click"},
            {"N14", ""},
        };
        for (const auto& row : rows) {
            QTest::newRow(row[0]) << row[0] << row[1];
        }
    }

    // The menu item reaches the handler of its own name: its bytes, its
    // status text and its clearing, nothing of a neighbour's.
    void eachItemRunsItsOwnCommand() {
        QFETCH(QString, item);
        QFETCH(QString, handler);
        Connected();
        const QString status = MainForm->StatusBar1->SimpleText();
        auto* action = MainForm->findChild<QAction*>(item);
        QVERIFY(action);
        QVERIFY(action->isEnabled());

        action->trigger();

        const QByteArray expected = WritesOf(handler.toUtf8().constData());
        QCOMPARE(Drive().ReadUntilQuiet(100), expected);
        QVERIFY(Boxes().Boxes().empty());
        QString expectedStatus = status;
        bool clears = false;
        if (const commands::MenuCommand* c = commands::findMenuCommand(handler.toStdString())) {
            for (const commands::Step& step : c->steps) {
                if (step.kind == commands::StepKind::Status) {
                    expectedStatus =
                        QString::fromUtf8(step.text.data(), qsizetype(step.text.size()));
                }
                clears = clears || step.kind == commands::StepKind::ClearConsole;
            }
        }
        QCOMPARE(MainForm->StatusBar1->SimpleText(), expectedStatus);
        QCOMPARE(ConsoleText(), clears ? QString() : kEarlier);
        CheckStillConnected();
    }

    // Reached from no menu: hidden N38 and the unbound test1Click. They make
    // no connected test and leave the console as it is.
    void unreachableCommands_data() {
        QTest::addColumn<QString>("handler");
        QTest::newRow("N38Click") << "N38Click";
        QTest::newRow("test1Click") << "test1Click";
    }

    void unreachableCommands() {
        QFETCH(QString, handler);
        Connected();
        (MainForm->*HandlerNamed(handler))();
        QCOMPARE(Drive().ReadUntilQuiet(100), WritesOf(handler.toUtf8().constData()));
        QCOMPARE(ConsoleText(), kEarlier);
        QVERIFY(Boxes().Boxes().empty());
    }

    // Both writes go out before the box; what the drive answers while the
    // box is open is swept from the console when it closes.
    void romModelBoxThenClearing() {
        Connected();
        // One scrollback: the terminal window shows the earlier output too.
        QCOMPARE(terminal_window->Memo1->toPlainText(), kEarlier);
        QByteArray seenWhileOpen;
        QString consoleWhileOpen;
        Boxes().SetWhileOpen([&](const RecordedBox&) {
            seenWhileOpen = Drive().ReadUntilQuiet(50);
            consoleWhileOpen = ConsoleText();
            Drive().Write("ST3120026A 3.06\r\n");
            QTest::qWait(300);
            // What the receive path shows of it in the console.
            MainForm->Memo1->appendPlainText(QStringLiteral("ST3120026A 3.06"));
        });

        MainForm->N3->trigger();

        QTRY_COMPARE(Boxes().Boxes().size(), size_t(1)); // once the writes have gone
        QCOMPARE(seenWhileOpen, QByteArray("/1\rM\r"));
        QCOMPARE(consoleWhileOpen, kEarlier);
        QCOMPARE(Boxes().Boxes().size(), size_t(1));
        const RecordedBox& box = Boxes().Boxes().front();
        QCOMPARE(box.text, QStringLiteral("完成后要重起硬盘！"));
        QCOMPARE(box.caption, QStringLiteral("Vornik"));
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.buttons, QStringList{QStringLiteral("确定")});
        QCOMPARE(ConsoleText(), QString());
        QVERIFY(terminal_window->Memo1->toPlainText().startsWith(kEarlier));
        QCOMPARE(Drive().ReadUntilQuiet(100), QByteArray());
        CheckStillConnected();
    }

    // "/T" is out and the console already empty while the warning stands;
    // closing it, the only way on, starts the scan and empties it again.
    void selfScanWarnsBetweenItsWrites() {
        Connected();
        QByteArray seenWhileOpen;
        QString consoleWhileOpen = QStringLiteral("unset");
        Boxes().SetWhileOpen([&](const RecordedBox&) {
            seenWhileOpen = Drive().ReadUntilQuiet(50);
            consoleWhileOpen = ConsoleText();
            MainForm->Memo1->appendPlainText(QStringLiteral("level T prompt"));
        });

        MainForm->SelfScan1->trigger();

        QTRY_COMPARE(Boxes().Boxes().size(), size_t(1)); // once "/T" has gone
        QCOMPARE(seenWhileOpen, QByteArray("/T\r"));
        QCOMPARE(consoleWhileOpen, QString());
        QCOMPARE(Boxes().Texts(),
                 QStringList{QString::fromUtf8(commands::kSelfScanWarning.data(),
                                               qsizetype(commands::kSelfScanWarning.size()))});
        QCOMPARE(Boxes().Boxes().front().buttons, QStringList{QStringLiteral("确定")});
        QCOMPARE(Drive().ReadUntilQuiet(100), QByteArray("N2,,22\r"));
        QTRY_COMPARE(ConsoleText(), QString());
    }

    // A write that fails ends the command there: the standard error box, and
    // none of the later writes, boxes, clearing or status texts, which wait
    // for the writes before them.
    void failedWriteEndsTheCommand_data() {
        QTest::addColumn<QString>("handler");
        QTest::newRow("N3 before its message") << "N3Click";
        QTest::newRow("SelfScan1 before its warning") << "SelfScan1Click";
        QTest::newRow("N1 before its status") << "N1Click";
    }

    void failedWriteEndsTheCommand() {
        QFETCH(QString, handler);
        Connected();
        const QString status = MainForm->StatusBar1->SimpleText();
        Drive().CloseMaster();

        vcl::Guard([&] { (MainForm->*HandlerNamed(handler))(); });

        SettledAfterLoss();
        QCOMPARE(BoxesButLoss(), QStringList{kWriteFailed});
        for (const RecordedBox& box : Boxes().Boxes()) {
            QCOMPARE(box.icon, QMessageBox::Critical);
        }
        QCOMPARE(ConsoleText(), kEarlier);
        // The loss shows its own text; the command's never came.
        const QString now = MainForm->StatusBar1->SimpleText();
        QVERIFY2(now == status || now.contains(Drive().SlavePath()), qPrintable(now));
    }

    // --- Dialogs ---

    // The factory test number goes out, the edit is left holding one space,
    // and a second send without typing sends that space.
    void factoryTestEndToEnd() {
        Connected();
        WhenShown(Form1, [] {
            QTest::keyClicks(Form1->Edit1, "12");
            QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        });
        MainForm->N13->trigger();
        QVERIFY(!Form1->isVisible());
        QCOMPARE(Drive().ReadUntilQuiet(100), QByteArray("/T\rT12\r"));
        QCOMPARE(Form1->Edit1->text(), QStringLiteral(" "));
        QCOMPARE(ConsoleText(), QString());
        CheckStillConnected();

        WhenShown(Form1, [] { QTest::mouseClick(Form1->Button1, Qt::LeftButton); });
        MainForm->N13->trigger();
        QCOMPARE(Drive().ReadUntilQuiet(100).toHex(' '), QByteArray("2f 54 0d 54 20 0d"));
        QVERIFY(Boxes().Boxes().empty());
        CheckStillConnected();
    }

    // No default or cancel button and no close box: Enter and Esc leave the
    // window standing; "取消" closes it and writes nothing.
    void factoryTestKeysDoNothing() {
        Connected();
        QVERIFY(!(Form1->windowFlags() & Qt::WindowCloseButtonHint));
        bool stillOpen = false;
        WhenShown(Form1, [&] {
            QTest::keyClicks(Form1->Edit1, "7");
            QTest::keyClick(Form1->Edit1, Qt::Key_Return);
            QTest::keyClick(Form1->Edit1, Qt::Key_Escape);
            QTest::keyClick(Form1, Qt::Key_Return);
            QTest::keyClick(Form1, Qt::Key_Escape);
            stillOpen = Form1->isVisible();
            QTest::mouseClick(Form1->Button2, Qt::LeftButton);
        });
        MainForm->N13->trigger();
        QVERIFY(stillOpen);
        QVERIFY(!Form1->isVisible());
        QCOMPARE(Drive().ReadUntilQuiet(100), QByteArray());
        QCOMPARE(Form1->Edit1->text(), QStringLiteral("7"));
        QCOMPARE(ConsoleText(), QString());
    }

    // Focus that comes other than by a mouse click (the window opening onto
    // the edit, Tab) selects the whole number so typing replaces it; after a
    // mouse click typing adds to it, the space of a previous send included.
    void factoryTestNumberSelection() {
        Connected();
        Form1->Edit1->setText(QStringLiteral(" "));
        Form1->Edit1->setFocus();
        QString onOpening, byTab, byMouse;
        WhenShown(Form1, [&] {
            // Focus events reach only the active window.
            (void)QTest::qWaitForWindowActive(Form1);
            onOpening = Form1->Edit1->selectedText();
            QTest::keyClicks(Form1->Edit1, "12");

            Form1->Button2->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(Form1, Qt::Key_Tab); // wraps round to the edit
            byTab = Form1->Edit1->selectedText();

            Form1->Edit1->setText(QStringLiteral(" "));
            Form1->Button2->setFocus(Qt::OtherFocusReason);
            QTest::mouseClick(Form1->Edit1, Qt::LeftButton, {},
                              QPoint(Form1->Edit1->width() - 4, Form1->Edit1->height() / 2));
            QTest::keyClicks(Form1->Edit1, "12");
            byMouse = Form1->Edit1->text();
            QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        });
        MainForm->N13->trigger();
        QCOMPARE(onOpening, QStringLiteral(" "));
        QCOMPARE(byTab, QStringLiteral("12"));
        QCOMPARE(byMouse, QStringLiteral(" 12"));
        QCOMPARE(Drive().ReadUntilQuiet(100), QByteArray("/T\rT 12\r"));
    }

    void driveTypeRecording_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("leave"); // "ok", "enter", "cancel" or "esc"
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("N16 OK") << "N16"
                                << "ok" << QByteArray("/TYE3\r");
        QTest::newRow("N16 cancel") << "N16"
                                    << "cancel" << QByteArray();
        QTest::newRow("N29 OK") << "N29"
                                << "ok" << QByteArray("/TYE3\rW\r");
        QTest::newRow("N29 Enter") << "N29"
                                   << "enter" << QByteArray("/TYE3\rW\r");
        QTest::newRow("N29 cancel") << "N29"
                                    << "cancel" << QByteArray("W\r");
        QTest::newRow("N29 Esc") << "N29"
                                 << "esc" << QByteArray("W\r");
    }

    // "四个" through either item; N29 records with "W" however the dialog
    // was left. The console is emptied after it in every case.
    void driveTypeRecording() {
        QFETCH(QString, item);
        QFETCH(QString, leave);
        QFETCH(QByteArray, expected);
        Connected();
        WhenShown(golovki, [leave] {
            ClickIndicator(golovki->RadioButton4);
            if (leave == "ok") {
                QTest::mouseClick(golovki->OKBtn, Qt::LeftButton);
            } else if (leave == "cancel") {
                QTest::mouseClick(golovki->CancelBtn, Qt::LeftButton);
            } else {
                QTest::keyClick(golovki, leave == "esc" ? Qt::Key_Escape : Qt::Key_Return);
            }
        });
        MainForm->findChild<QAction*>(item)->trigger();
        QVERIFY(!golovki->isVisible());
        QCOMPARE(Drive().ReadUntilQuiet(100), expected);
        QCOMPARE(ConsoleText(), QString());
        QVERIFY(Boxes().Boxes().empty());
        CheckStillConnected();
    }

    // The choice stays from one showing to the next.
    void driveTypeKeepsItsChoice() {
        Connected();
        WhenShown(golovki, [] {
            ClickIndicator(golovki->RadioButton3);
            QTest::mouseClick(golovki->CancelBtn, Qt::LeftButton);
        });
        MainForm->N16->trigger();
        WhenShown(golovki, [] { QTest::mouseClick(golovki->OKBtn, Qt::LeftButton); });
        MainForm->N16->trigger();
        QCOMPARE(Drive().ReadUntilQuiet(100), QByteArray("/TYE2\r"));
    }

    // Each dialog reads its own controls (the head follows the button, not
    // the caption) and writes only while connected; it closes either way and
    // keeps what the operator set.
    void setupDialogs_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("TForm1 connected") << "Form1" << true << QByteArray("/T\rT5\r");
        QTest::newRow("TForm1 idle") << "Form1" << false << QByteArray();
        QTest::newRow("TGolovka connected") << "Golovka" << true << QByteArray("/2H2");
        QTest::newRow("TGolovka idle") << "Golovka" << false << QByteArray();
        QTest::newRow("Tgolovka2 connected") << "golovka2" << true << QByteArray("/2S0,3");
        QTest::newRow("Tgolovka2 idle") << "golovka2" << false << QByteArray();
        QTest::newRow("Tuserlevel connected") << "userlevel" << true << QByteArray("/2");
        QTest::newRow("Tuserlevel idle") << "userlevel" << false << QByteArray();
    }

    void setupDialogs() {
        QFETCH(QString, form);
        QFETCH(bool, connected);
        QFETCH(QByteArray, expected);
        if (connected) {
            session->Connect();
        }
        vcl::ModalForm* window = nullptr;
        std::function<void()> fill;
        std::function<void()> checkKept;
        QAbstractButton* ok = nullptr;
        if (form == "Form1") {
            window = Form1;
            fill = [] { QTest::keyClicks(Form1->Edit1, "5"); };
            // The number is replaced by a space only when it went out.
            checkKept = [connected] {
                QCOMPARE(Form1->Edit1->text(),
                         connected ? QStringLiteral(" ") : QStringLiteral("5"));
            };
            ok = Form1->Button1;
        } else if (form == "Golovka") {
            window = Golovka;
            fill = [] { ClickIndicator(Golovka->RadioButton2); };
            checkKept = [] { QVERIFY(Golovka->RadioButton2->isChecked()); };
            ok = Golovka->OKBtn;
        } else if (form == "golovka2") {
            window = golovka2;
            fill = [] { golovka2->ComboBox1->setCurrentIndex(2); };
            checkKept = [] {
                QCOMPARE(golovka2->ComboBox1->currentText(), QStringLiteral("3"));
                QCOMPARE(golovka2->Edit1->text(), QStringLiteral("0"));
            };
            ok = golovka2->OKBtn;
        } else {
            window = userlevel;
            fill = [] { QTest::keyClicks(userlevel->Edit1, "2"); };
            checkKept = [] { QCOMPARE(userlevel->Edit1->text(), QStringLiteral("2")); };
            ok = userlevel->OKBtn;
        }
        WhenShown(window, [fill, ok] {
            fill();
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        window->ShowModal();
        QVERIFY(!window->isVisible());
        if (connected) {
            QCOMPARE(Drive().ReadUntilQuiet(100), expected);
        } else {
            QCOMPARE(Drive().ReadUntilQuiet(50), QByteArray());
        }
        checkKept();
        QVERIFY(Boxes().Boxes().empty());
    }

    // A failed write shows the error box and ends the handler at that write;
    // the factory test dialog stays open, the others end all the same. N29's
    // "W" is dropped behind the dialog's failed write, or fails as well when
    // that failure was already shown.
    void failedWriteInDialogs_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("writeErrors");
        QTest::addColumn<bool>("consoleCleared");
        QTest::newRow("N16: closes, console emptied") << "N16" << 1 << true;
        QTest::newRow("N29: closes, W dropped or failing") << "N29" << 2 << false;
    }

    void failedWriteInDialogs() {
        QFETCH(QString, item);
        QFETCH(int, writeErrors);
        QFETCH(bool, consoleCleared);
        Connected();
        WhenShown(golovki, [this] {
            Drive().CloseMaster();
            QTest::mouseClick(golovki->OKBtn, Qt::LeftButton);
        });
        MainForm->findChild<QAction*>(item)->trigger();
        QVERIFY(!golovki->isVisible());
        SettledAfterLoss();
        const auto failures = Boxes().Texts().count(kWriteFailed);
        QVERIFY2(failures >= 1 && failures <= writeErrors, qPrintable(Boxes().Texts().join('|')));
        QCOMPARE(BoxesButLoss().size(), failures);
        QCOMPARE(ConsoleText(), consoleCleared ? QString() : kEarlier);
    }

    void failedWriteKeepsFactoryTestOpen() {
        Connected();
        bool openAfterFailure = false;
        QStringList boxesAfterFailure;
        WhenShown(Form1, [&] {
            QTest::keyClicks(Form1->Edit1, "12");
            Drive().CloseMaster();
            QTest::mouseClick(Form1->Button1, Qt::LeftButton);
            SettledAfterLoss();
            openAfterFailure = Form1->isVisible();
            boxesAfterFailure = BoxesButLoss();
            QTest::mouseClick(Form1->Button2, Qt::LeftButton);
        });
        MainForm->N13->trigger();
        QVERIFY(openAfterFailure);
        QCOMPARE(boxesAfterFailure, QStringList{kWriteFailed});
        QCOMPARE(Form1->Edit1->text(), QStringLiteral("12"));
    }
};

QTEST_MAIN(TestMenus)
#include "test_menus.moc"
