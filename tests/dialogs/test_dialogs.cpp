// The adaptive parameter and defect windows through the real menus, on a
// pseudo-terminal that plays the drive. The exact command bytes of every
// choice are the command builders' own tests; these cover what only the
// windows do: opening writes, what a showing resets or keeps, how each
// window closes, the console clearing and failed writes.
#include "app/TMainForm.h"
#include "tests/support/Session.h"
#include "windows/TForm15.h"
#include "windows/TForm16.h"
#include "windows/Tadaptiv_nastr.h"
#include "windows/Tadaptiv_sbros.h"
#include "windows/Tadaptiv_smechenie.h"
#include "windows/Tsector.h"
#include "windows/Tterminal_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// The text of the message box that each failed port write raises. Tests compare the recorded box
// texts as a whole, so the number of entries is the number of failed writes.
const QString kWriteFailed = QStringLiteral("Ошибка записи в порт.");
// Put into the console before every test, so that a test can tell a cleared console (empty text)
// from one left as it was.
const QString kEarlierOutput = QStringLiteral("earlier drive output\n");

// Maps a menu item's object name to the global window it opens. An unknown name ends the whole run
// through qFatal instead of returning a null window that a later call would dereference.
vcl::ModalForm* WindowOf(const QString& item) {
    if (item == "N32")
        return adaptiv_sbros;
    if (item == "N33")
        return adaptiv_smechenie;
    if (item == "N35")
        return adaptiv_nastr;
    if (item == "Rending1")
        return sector;
    if (item == "N39")
        return Form15;
    if (item == "N40")
        return Form16;
    qFatal("no window behind %s", qPrintable(item));
}

// Finds an action by object name anywhere under the main window. A missing one stops the run at
// once rather than failing a single test later.
QAction* Item(const QString& name) {
    auto* item = MainForm->findChild<QAction*>(name);
    if (!item) {
        qFatal("no menu item %s", qPrintable(name));
    }
    return item;
}

// The button that closes a window without sending: the cancel button of
// the adaptive dialogs, the close button of the defect windows.
QAbstractButton* CloseButtonOf(vcl::ModalForm* window) {
    // The names are tried in this order and the first one the window has is used, so a window
    // holding several of them gets its CancelBtn. A window with none of them stops the run.
    for (const char* name : {"CancelBtn", "Button3", "SpeedButton2"}) {
        if (auto* b = window->findChild<QAbstractButton*>(QLatin1String(name))) {
            return b;
        }
    }
    qFatal("no close button in %s", qPrintable(window->objectName()));
}

// What the connected state enables, by name, as the main window holds them.
bool ConnectedStateHolds() {
    // Each listed action must be enabled. The first one that is not is named in a warning, because
    // the caller only sees false.
    for (const char* name : {"Send1", "SMART1", "N10", "N28", "N31", "N37", "overley1", "CERT1"}) {
        if (!MainForm->findChild<QAction*>(QLatin1String(name))->isEnabled()) {
            qWarning("%s disabled", name);
            return false;
        }
    }
    // Besides the actions, the port must be open, the disconnect, send and input widgets must be
    // enabled, and the connect button must be disabled.
    return MainForm->BComPort1.IsOpen() && MainForm->btnDisconnect->isEnabled() &&
           MainForm->btnSend->isEnabled() && MainForm->Edit1->isEnabled() &&
           !MainForm->btnConnect->isEnabled();
}

// Presses a key where the operator's key goes: the window's focus widget.
void PressKey(QWidget* window, Qt::Key key) {
    // With no focus widget the key goes to the window itself, so a key press always has a target.
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, key);
}

} // namespace

// Each test arms WhenShown with what to do once the modal window is up, and then triggers the menu
// item. The checks come after the trigger, so values seen while the window is open are caught in
// captured variables and compared after it has closed. The windows are the program's own objects,
// so what one showing leaves behind is what the next showing in the same test starts from.
class TestDialogs : public QObject {
    Q_OBJECT

    std::unique_ptr<Session> session;

    // The far end of the pseudo-terminal. Reading it yields the bytes the program wrote to the
    // port.
    PtyPair& Drive() { return session->Drive(); }

private slots:
    // A fresh session for each test. The console is filled so that each test can check whether its
    // window cleared it.
    void init() {
        session = std::make_unique<Session>();
        MainForm->Memo1->setPlainText(kEarlierOutput);
    }

    void cleanup() { session.reset(); }

    // OK with the defaults sends one command line, closes the window and clears the console. A
    // second showing still holds what the first one left.
    void offsetMeasurementIsOneLineAndEverythingCarriesOver() {
        session->Connect();
        WhenShown(adaptiv_smechenie,
                  [] { QTest::mouseClick(adaptiv_smechenie->OKBtn, Qt::LeftButton); });
        Item("N33")->trigger();
        QCOMPARE(Drive().ReadUntilQuiet(), QByteArray("/7O0,,deff\r"));
        QVERIFY(!adaptiv_smechenie->isVisible());
        QCOMPARE(MainForm->Memo1->toPlainText(), QString());

        WhenShown(adaptiv_smechenie, [] {
            // Typed keys add to the entry's existing text rather than replacing it. The head reads
            // back below as 03, and the command carries 03.
            QTest::keyClicks(adaptiv_smechenie->Edit1, "3");
            adaptiv_smechenie->Edit2->setText("12");
            adaptiv_smechenie->RadioButton2->click();
            QTest::mouseClick(adaptiv_smechenie->OKBtn, Qt::LeftButton);
        });
        Item("N33")->trigger();
        QCOMPARE(Drive().ReadUntilQuiet(), QByteArray("/7O03,12,ffde\r"));

        // Nothing is reset: Enter sends the last entries and choice again.
        QString head, zone;
        bool fromEnd = false;
        WhenShown(adaptiv_smechenie, [&] {
            head = adaptiv_smechenie->Edit1->text();
            zone = adaptiv_smechenie->Edit2->text();
            fromEnd = adaptiv_smechenie->RadioButton2->isChecked();
            // Return takes the same path as the OK button, so the same bytes go out.
            PressKey(adaptiv_smechenie, Qt::Key_Return);
        });
        Item("N33")->trigger();
        QCOMPARE(head, QStringLiteral("03"));
        QCOMPARE(zone, QStringLiteral("12"));
        QVERIFY(fromEnd);
        QCOMPARE(Drive().ReadUntilQuiet(), QByteArray("/7O03,12,ffde\r"));
    }

    // The choice survives a new showing. The two entries and their labels follow the choice,
    // enabled only for RadioButton2, and every choice and every showing empties the entries. OK
    // with empty entries still sends, with empty fields.
    void adaptiveResetKeepsTheChoiceAndEmptiesTheEntries() {
        session->Connect();
        // The entries and both labels change together; checking all four catches one that was left
        // behind.
        auto entriesEnabled = [] {
            return adaptiv_sbros->Edit1->isEnabled() && adaptiv_sbros->Edit2->isEnabled() &&
                   adaptiv_sbros->label1->isEnabled() && adaptiv_sbros->Label2->isEnabled();
        };
        auto entriesDisabled = [] {
            return !adaptiv_sbros->Edit1->isEnabled() && !adaptiv_sbros->Edit2->isEnabled() &&
                   !adaptiv_sbros->label1->isEnabled() && !adaptiv_sbros->Label2->isEnabled();
        };
        auto entriesEmpty = [] {
            return adaptiv_sbros->Edit1->text().isEmpty() && adaptiv_sbros->Edit2->text().isEmpty();
        };
        bool firstOpening = false, afterChoice1 = false, afterChoice2 = false;
        WhenShown(adaptiv_sbros, [&] {
            // On the first showing RadioButton1 is chosen and its entries are disabled.
            firstOpening = adaptiv_sbros->RadioButton1->isChecked() && entriesDisabled();
            adaptiv_sbros->RadioButton2->click();
            QTest::keyClicks(adaptiv_sbros->Edit1, "7");
            QTest::keyClicks(adaptiv_sbros->Edit2, "4");
            // Switching back to RadioButton1 drops the 7 and the 4 typed above.
            adaptiv_sbros->RadioButton1->click();
            afterChoice1 = entriesDisabled() && entriesEmpty();
            adaptiv_sbros->Edit1->setText("stale"); // a choice empties even what it disabled
            adaptiv_sbros->RadioButton2->click();
            afterChoice2 = entriesEnabled() && entriesEmpty();
            QTest::keyClicks(adaptiv_sbros->Edit1, "2");
            QTest::keyClicks(adaptiv_sbros->Edit2, "1");
            QTest::mouseClick(adaptiv_sbros->OKBtn, Qt::LeftButton);
        });
        Item("N32")->trigger();
        QVERIFY(firstOpening);
        QVERIFY(afterChoice1);
        QVERIFY(afterChoice2);
        // Only the values typed after the last choice, 2 and 1, reach the command.
        QCOMPARE(Drive().ReadUntilQuiet(), QByteArray("/7\rd,2,1,f\r"));

        bool reopened = false;
        WhenShown(adaptiv_sbros, [&] {
            // RadioButton2 is kept, but its entries come back empty, so the command below has
            // empty fields.
            reopened =
                adaptiv_sbros->RadioButton2->isChecked() && entriesEnabled() && entriesEmpty();
            QTest::mouseClick(adaptiv_sbros->OKBtn, Qt::LeftButton);
        });
        Item("N32")->trigger();
        QVERIFY(reopened);
        QCOMPARE(Drive().ReadUntilQuiet(), QByteArray("/7\rd,,,f\r"));
    }

    // Each showing sets the combo's head back to 0 and empties the other three entries. Nothing
    // set in the first showing carries over to the second.
    void adaptiveChangeStartsFromHeadZeroOnEveryShowing() {
        session->Connect();
        WhenShown(adaptiv_nastr, [] {
            adaptiv_nastr->ComboBox1->setEditText("5");
            adaptiv_nastr->Edit1->setText("1");
            adaptiv_nastr->Edit2->setText("2");
            adaptiv_nastr->Edit3->setText("3");
            QTest::mouseClick(adaptiv_nastr->OKBtn, Qt::LeftButton);
        });
        Item("N35")->trigger();
        QCOMPARE(Drive().ReadUntilQuiet(), QByteArray("/7\rH5\rI1,2,3\r"));
        WhenShown(adaptiv_nastr, [] { QTest::mouseClick(adaptiv_nastr->OKBtn, Qt::LeftButton); });
        Item("N35")->trigger();
        QCOMPARE(Drive().ReadUntilQuiet(), QByteArray("/7\rH0\rI,,\r"));
    }

    // Each row gives a menu item and how its window is dismissed. "button" clicks the close
    // button, "esc" presses Escape at the focus widget, and any other value calls close(), as the
    // title bar's close box would.
    void cancelSendsNothingAndClearsTheConsole_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("how");
        QTest::newRow("reset, cancel button") << "N32"
                                              << "button";
        QTest::newRow("reset, Esc") << "N32"
                                    << "esc";
        QTest::newRow("offset, close box") << "N33"
                                           << "closebox";
        QTest::newRow("offset, Esc") << "N33"
                                     << "esc";
        QTest::newRow("change, cancel button") << "N35"
                                               << "button";
        QTest::newRow("change, close box") << "N35"
                                           << "closebox";
    }

    // Every way of dismissing rejects the dialog, sends nothing and still clears the console, even
    // when every enabled entry holds a value.
    void cancelSendsNothingAndClearsTheConsole() {
        QFETCH(QString, item);
        QFETCH(QString, how);
        session->Connect();
        vcl::ModalForm* window = WindowOf(item);
        WhenShown(window, [window, how] {
            // Filling the enabled entries shows that dismissing does not send what they hold.
            for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
                if (edit->isEnabled()) {
                    edit->setText("9");
                }
            }
            if (how == "button") {
                QTest::mouseClick(CloseButtonOf(window), Qt::LeftButton);
            } else if (how == "esc") {
                PressKey(window, Qt::Key_Escape);
            } else {
                window->close();
            }
        });
        Item(item)->trigger();
        QVERIFY(!window->isVisible());
        QCOMPARE(window->result(), int(QDialog::Rejected));
        QCOMPARE(Drive().ReadUntilQuiet(), QByteArray());
        QCOMPARE(MainForm->Memo1->toPlainText(), QString());
    }

    // The hidden item N34 still has a handler. Triggering it clears the console, opens no modal
    // window and writes nothing.
    void hiddenAdaptiveViewOnlyClearsTheConsole() {
        session->Connect();
        QVERIFY(!Item("N34")->isVisible());
        Item("N34")->trigger();
        QCOMPARE(MainForm->Memo1->toPlainText(), QString());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QCOMPARE(Drive().ReadUntilQuiet(), QByteArray());
    }

    // Form15's opening writes the same command twice. Its run button sends one line and leaves the
    // window open, and SpeedButton2 closes it without sending anything more and without touching
    // the console.
    void readWriteRunThroughTheMenu() {
        session->Connect();
        QByteArray opening, run;
        bool openAfterRun = false;
        WhenShown(Form15, [&] {
            // Reading inside the callback keeps the opening writes apart from the run's.
            opening = Drive().ReadUntilQuiet();
            QTest::mouseClick(Form15->SpeedButton1, Qt::LeftButton);
            run = Drive().ReadUntilQuiet();
            openAfterRun = Form15->isVisible();
            QTest::mouseClick(Form15->SpeedButton2, Qt::LeftButton);
        });
        Item("N39")->trigger();
        QCOMPARE(opening, QByteArray("/9\r/9\r"));
        // The last field is empty while CheckBox2 is unchecked. Once it is checked, the run ends
        // in 1, as the next test shows.
        QCOMPARE(run, QByteArray("R,0,0,\r"));
        QVERIFY(openAfterRun);
        QVERIFY(!Form15->isVisible());
        QCOMPARE(Drive().ReadUntilQuiet(), QByteArray());
        QCOMPARE(MainForm->Memo1->toPlainText(), kEarlierOutput);
    }

    // A showing from the menu resets the start and the count to 0, the choice to RadioButton1 and
    // the focus to Edit1, and it sends the opening writes. CheckBox2 alone keeps its state. Coming
    // back from the terminal window does neither.
    void readWriteOpeningResetsAllButTheCheckBox() {
        session->Connect();
        QByteArray afterTerminal, run;
        QString start, count;
        bool writeKept = false;
        WhenShown(Form15, [&] {
            Drive().ReadUntilQuiet();
            Form15->Edit1->setText("100");
            Form15->Edit2->setText("16");
            Form15->RadioButton2->click();
            Form15->CheckBox2->click();
            // Armed before the click that opens the terminal window; the terminal window's own
            // SpeedButton3 closes it again.
            WhenShown(terminal_window, [] { terminal_window->SpeedButton3->click(); });
            QTest::mouseClick(Form15->SpeedButton3, Qt::LeftButton);
            // Back from the terminal window: no opening writes, no resets.
            afterTerminal = Drive().ReadUntilQuiet();
            start = Form15->Edit1->text();
            count = Form15->Edit2->text();
            writeKept = Form15->RadioButton2->isChecked();
            QTest::mouseClick(Form15->SpeedButton1, Qt::LeftButton);
            run = Drive().ReadUntilQuiet();
            QTest::mouseClick(Form15->SpeedButton2, Qt::LeftButton);
        });
        Item("N39")->trigger();
        QCOMPARE(afterTerminal, QByteArray());
        QCOMPARE(start, QStringLiteral("100"));
        QCOMPARE(count, QStringLiteral("16"));
        QVERIFY(writeKept);
        // The write choice, the kept entries and the checked box all show up in the command.
        QCOMPARE(run, QByteArray("W,100,16,1\r"));

        QByteArray opening;
        bool reset = false, boxKept = false;
        WhenShown(Form15, [&] {
            opening = Drive().ReadUntilQuiet();
            reset = Form15->Edit1->text() == "0" && Form15->Edit2->text() == "0" &&
                    Form15->RadioButton1->isChecked() && Form15->focusWidget() == Form15->Edit1;
            boxKept = Form15->CheckBox2->isChecked();
            QTest::mouseClick(Form15->SpeedButton1, Qt::LeftButton);
            run = Drive().ReadUntilQuiet();
            // Closing through close() instead of SpeedButton2 ends the modal loop just the same.
            Form15->close();
        });
        Item("N39")->trigger();
        QCOMPARE(opening, QByteArray("/9\r/9\r"));
        QVERIFY(reset);
        QVERIFY(boxKept);
        // Fresh entries and the read choice, with the box still checked from the first showing.
        QCOMPARE(run, QByteArray("R,0,0,1\r"));
    }

    // The sector window makes one opening write and puts the focus in the entry. Button1 sends the
    // entry with the chosen kind, then empties the entry and puts the focus back in it while the
    // choice stays. Button3 closes the window. A new showing resets the entry and the choice and
    // writes the opening command again.
    void defectSectorApplyEmptiesTheEntryAndOpeningResets() {
        session->Connect();
        QByteArray opening, applied, listWide;
        bool focusInEntry = false, emptied = false, choiceKept = false;
        WhenShown(sector, [&] {
            opening = Drive().ReadUntilQuiet();
            focusInEntry = sector->focusWidget() == sector->Edit1;
            QTest::keyClicks(sector->Edit1, "1000");
            sector->RadioButton3->click();
            QTest::mouseClick(sector->Button1, Qt::LeftButton);
            applied = Drive().ReadUntilQuiet();
            emptied = sector->Edit1->text().isEmpty() && sector->focusWidget() == sector->Edit1;
            choiceKept = sector->RadioButton3->isChecked();
            // The 55 typed here does not appear in the two commands read after Button4 and
            // Button2; both of them carry 0.
            QTest::keyClicks(sector->Edit1, "55");
            QTest::mouseClick(sector->Button4, Qt::LeftButton);
            QTest::mouseClick(sector->Button2, Qt::LeftButton);
            listWide = Drive().ReadUntilQuiet();
            QTest::mouseClick(sector->Button3, Qt::LeftButton);
        });
        Item("Rending1")->trigger();
        QCOMPARE(opening, QByteArray("/9\r"));
        QVERIFY(focusInEntry);
        QCOMPARE(applied, QByteArray("F1000,F\r"));
        QVERIFY(emptied);
        QVERIFY(choiceKept);
        QCOMPARE(listWide, QByteArray("F0,E\rF0,C\r"));
        // The defect window leaves the console alone, unlike the adaptive dialogs.
        QCOMPARE(MainForm->Memo1->toPlainText(), kEarlierOutput);

        bool reset = false;
        WhenShown(sector, [&] {
            reset = sector->Edit1->text().isEmpty() && sector->RadioButton1->isChecked();
            QTest::mouseClick(sector->Button3, Qt::LeftButton);
        });
        Item("Rending1")->trigger();
        QVERIFY(reset);
        QCOMPARE(Drive().ReadUntilQuiet(), QByteArray("/9\r"));
    }

    // The opening bytes for each row: the read/write window and the long-sector window write their
    // opening command twice, and the sector window writes it once.
    void defectWindowsStayOpenOnEscAndEnter_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QByteArray>("opening");
        QTest::newRow("defect sectors") << "Rending1" << QByteArray("/9\r");
        QTest::newRow("read/write run") << "N39" << QByteArray("/9\r/9\r");
        QTest::newRow("long sector") << "N40" << QByteArray("/2\r/2\r");
    }

    // Escape and Return neither close these windows nor send anything; only the close button ends
    // them.
    void defectWindowsStayOpenOnEscAndEnter() {
        QFETCH(QString, item);
        QFETCH(QByteArray, opening);
        session->Connect();
        vcl::ModalForm* window = WindowOf(item);
        QByteArray sentOnOpening, sentOnKeys;
        bool stillOpen = false;
        WhenShown(window, [&] {
            sentOnOpening = Drive().ReadUntilQuiet();
            PressKey(window, Qt::Key_Escape);
            PressKey(window, Qt::Key_Return);
            // Escape is also sent to the window itself, not just to its focus widget, and neither
            // route closes it.
            QTest::keyClick(window, Qt::Key_Escape);
            sentOnKeys = Drive().ReadUntilQuiet();
            stillOpen = window->isVisible();
            QTest::mouseClick(CloseButtonOf(window), Qt::LeftButton);
        });
        Item(item)->trigger();
        QCOMPARE(sentOnOpening, opening);
        QCOMPARE(sentOnKeys, QByteArray());
        QVERIFY(stillOpen);
        QVERIFY(!window->isVisible());
        QCOMPARE(MainForm->Memo1->toPlainText(), kEarlierOutput);
    }

    void everyWindowLeavesTheConnectedState_data() {
        QTest::addColumn<QString>("item");
        for (const char* item : {"N32", "N33", "N35", "Rending1", "N39", "N40"}) {
            QTest::newRow(item) << item;
        }
    }

    // Both passes, the one that confirms and the one that only closes, must leave the main window
    // in its connected state.
    void everyWindowLeavesTheConnectedState() {
        QFETCH(QString, item);
        session->Connect();
        QVERIFY(ConnectedStateHolds());
        vcl::ModalForm* window = WindowOf(item);
        for (bool confirm : {true, false}) {
            WhenShown(window, [window, confirm] {
                // Each of the three action buttons that the window has is clicked. findChild
                // returns null for the others, and those are skipped below.
                auto* ok = window->findChild<QPushButton*>("OKBtn");
                auto* run = window->findChild<QAbstractButton*>("SpeedButton1");
                auto* apply = window->findChild<QAbstractButton*>("Button1");
                // The cast gives the initializer list a single element type.
                for (QAbstractButton* b : {static_cast<QAbstractButton*>(ok), run, apply}) {
                    if (b && confirm) {
                        QTest::mouseClick(b, Qt::LeftButton);
                    }
                }
                // The adaptive dialogs close on OK. The defect windows stay open after their
                // action, so they are closed here.
                if (window->isVisible()) {
                    QTest::mouseClick(CloseButtonOf(window), Qt::LeftButton);
                }
            });
            Item(item)->trigger();
            QVERIFY(!window->isVisible());
            // The drive is read on both passes, so bytes from the closing pass, such as the defect
            // windows' opening writes, do not mix into the next pass.
            const QByteArray sent = Drive().ReadUntilQuiet();
            if (confirm) {
                QVERIFY(!sent.isEmpty()); // the window did reach the drive
            }
            QVERIFY2(ConnectedStateHolds(), qPrintable(item));
        }
    }

    // The two values set before the showing, 77 and the write choice, are still there inside it,
    // because both opening steps stop at their failed writes before any reset. The run's failed
    // write adds a third box and leaves the window open.
    void failedOpeningWritesStillOpenTheWindow() {
        // Not connected: every write fails. The menu is off, so the item's
        // handler is run directly.
        Form15->Edit1->setText("77");
        Form15->RadioButton2->setChecked(true);
        QStringList boxesWhileOpen;
        QString startWhileOpen;
        bool writeStillChosen = false, openAfterFailedRun = false;
        WhenShown(Form15, [&] {
            boxesWhileOpen = session->Boxes().Texts();
            startWhileOpen = Form15->Edit1->text();
            writeStillChosen = Form15->RadioButton2->isChecked();
            QTest::mouseClick(Form15->SpeedButton1, Qt::LeftButton);
            openAfterFailedRun = Form15->isVisible();
            QTest::mouseClick(Form15->SpeedButton2, Qt::LeftButton);
        });
        MainForm->N39Click();
        // Show and activation each stop at their write, before any reset.
        QCOMPARE(boxesWhileOpen, QStringList({kWriteFailed, kWriteFailed}));
        QCOMPARE(startWhileOpen, QStringLiteral("77"));
        QVERIFY(writeStillChosen);
        QVERIFY(openAfterFailedRun);
        QCOMPARE(session->Boxes().Texts(), QStringList({kWriteFailed, kWriteFailed, kWriteFailed}));
        QCOMPARE(MainForm->Memo1->toPlainText(), kEarlierOutput);
    }

    // With the port closed, OK on the adaptive change dialog still closes it as accepted, raises
    // one box for the failed write and clears the console.
    void failedWriteStillClosesAnAdaptiveDialog() {
        WhenShown(adaptiv_nastr, [] { QTest::mouseClick(adaptiv_nastr->OKBtn, Qt::LeftButton); });
        MainForm->N35Click();
        QVERIFY(!adaptiv_nastr->isVisible());
        QCOMPARE(adaptiv_nastr->result(), int(QDialog::Accepted));
        QCOMPARE(session->Boxes().Texts(), QStringList({kWriteFailed}));
        QCOMPARE(MainForm->Memo1->toPlainText(), QString());
    }
};

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
