// The help menu's windows, the hidden command list windows and the hidden
// file items, driven through the main window's menu on a connected pty.
#include "app/StatusLine.h"
#include "app/TMainForm.h"
#include "resources/Pictures.h"
#include "tests/support/Session.h"
#include "windows/TAboutBox.h"
#include "windows/TForm7.h"
#include "windows/Tcommand.h"
#include "windows/Tcommand2.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QTemporaryFile>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

const QString kConsoleText = QStringLiteral("F3 T>answer of the drive\n");

// Looks a window up by its object name among the four global windows; both callers create the
// session first, since the loop reads each global window pointer. An unknown name in a data row
// stops the whole run at once.
vcl::ModalForm* WindowNamed(const QString& name) {
    for (vcl::ModalForm* form :
         std::initializer_list<vcl::ModalForm*>{AboutBox, Form7, command, command2}) {
        if (form->objectName() == name) {
            return form;
        }
    }
    // qFatal does not return, so no value is needed after the loop.
    qFatal("no window %s", qPrintable(name));
}

// Finds a menu action among the main window's children by object name, such as "N22" or "About1",
// including items that no menu shows.
QAction* ItemNamed(const QString& name) {
    auto* item = MainForm->findChild<QAction*>(name);
    if (!item) {
        qFatal("no menu item %s", qPrintable(name));
    }
    return item;
}

// Closes a shown window as the operator would: "click:<button>",
// "key:Return", "key:Escape" or "closebox". A window that stays open is
// ended with -1 so that the test fails instead of hanging.
void CloseBy(vcl::ModalForm* window, const QString& how) {
    // mid(6) drops the six characters of "click:", so "click:OKBtn" looks up the child button
    // "OKBtn".
    if (how.startsWith(QLatin1String("click:"))) {
        auto* button = window->findChild<QAbstractButton*>(how.mid(6));
        if (!button) {
            qFatal("no button %s", qPrintable(how));
        }
        QTest::mouseClick(button, Qt::LeftButton);
    } else if (how == QLatin1String("key:Return")) {
        QTest::keyClick(window, Qt::Key_Return);
    } else if (how == QLatin1String("key:Escape")) {
        QTest::keyClick(window, Qt::Key_Escape);
    } else if (how == QLatin1String("closebox")) {
        window->close();
    } else {
        qFatal("unknown way to close: %s", qPrintable(how));
    }
    // Lets the click, key or close take effect before visibility is checked.
    QApplication::processEvents();
    if (window->isVisible()) {
        // Ending with -1 gives a result that is neither QDialog::Accepted (1) nor Rejected (0), so
        // the later result comparison fails.
        window->done(-1);
    }
}

// The list windows have nothing behind them: whatever was pressed, they
// show no record, and nothing can be inserted or edited.
void CheckListWindowsEmpty() {
    // No rows, but the three columns stay set up.
    QCOMPARE(command2->DBGrid1->rowCount(), 0);
    QCOMPARE(command2->DBGrid1->columnCount(), 3);
    // Every navigator button must be disabled; the object name in the message shows which one was
    // not.
    for (QToolButton* button : command2->NavigatorButtons) {
        QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
    }
    QVERIFY(command->DBText1->text().isEmpty());
    for (QLineEdit* edit : {command->DBEdit1, command->DBEdit2}) {
        QVERIFY(edit->text().isEmpty());
        QVERIFY(edit->isReadOnly());
    }
}

} // namespace

class TestInfo : public QObject {
    Q_OBJECT

    std::unique_ptr<Session> session;
    // Status line as it stands once connected; CheckNothingSent compares against it.
    QString statusBefore;

    // Connected, with text in the console, so that a write or a clearing
    // would show.
    void StartConnected() {
        // Drains the drive's output after connecting, so that later reads see only what a window
        // or menu item wrote. The console is seeded only after that.
        session = std::make_unique<Session>();
        session->Connect();
        session->Drive().ReadUntilQuiet();
        MainForm->Memo1->setPlainText(kConsoleText);
        statusBefore = MainForm->StatusBar1->SimpleText();
    }

    void CheckNothingSent() {
        // An empty read means the drive received nothing after StartConnected.
        QCOMPARE(session->Drive().ReadUntilQuiet(300), QByteArray());
        QCOMPARE(MainForm->StatusBar1->SimpleText(), statusBefore);
        // A write failure or loss would have shown here as a closed port, a visible progress bar
        // or a recorded message box.
        QVERIFY(MainForm->BComPort1.IsOpen());
        QVERIFY(!MainForm->ProgressBar1->isVisible());
        QCOMPARE(session->Boxes().Texts(), QStringList());
    }

private slots:
    // Runs after every test function and every data row, so each row starts with a fresh session.
    void cleanup() { session.reset(); }

    // Columns: the menu item to trigger, the window's object name, a CloseBy spec, the dialog
    // result expected, and whether the console ends empty.
    void closingAWindow_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("clears");

        // These are the only two results a proper close can give. CloseBy's fallback gives -1,
        // which matches neither.
        const int ok = QDialog::Accepted;
        const int cancel = QDialog::Rejected;
        // The schematic window is closed by its SpeedButton1 and expects Rejected, with the
        // console emptied.
        QTest::newRow("schematic, 关闭") << "N19"
                                         << "Form7"
                                         << "click:SpeedButton1" << cancel << true;
        QTest::newRow("about, 确定") << "About1"
                                     << "AboutBox"
                                     << "click:OKButton" << ok << false;
        QTest::newRow("about, Enter") << "About1"
                                      << "AboutBox"
                                      << "key:Return" << ok << false;
        // The about box's close box gives Rejected and leaves kConsoleText in place, unlike every
        // list window row.
        QTest::newRow("about, close box") << "About1"
                                          << "AboutBox"
                                          << "closebox" << cancel << false;
        QTest::newRow("command, 确定") << "N22"
                                       << "command"
                                       << "click:OKBtn" << ok << true;
        QTest::newRow("command, 取消") << "N22"
                                       << "command"
                                       << "click:CancelBtn" << cancel << true;
        QTest::newRow("command, Enter") << "N22"
                                        << "command"
                                        << "key:Return" << ok << true;
        QTest::newRow("command, Esc") << "N22"
                                      << "command"
                                      << "key:Escape" << cancel << true;
        QTest::newRow("command2, 增加") << "N23"
                                        << "command2"
                                        << "click:OKBtn" << ok << true;
        QTest::newRow("command2, 保存") << "N23"
                                        << "command2"
                                        << "click:CancelBtn" << cancel << true;
        QTest::newRow("command2, 关闭") << "N23"
                                        << "command2"
                                        << "click:Button1" << cancel << true;
        QTest::newRow("command2, Enter") << "N23"
                                         << "command2"
                                         << "key:Return" << ok << true;
        QTest::newRow("command2, Esc") << "N23"
                                       << "command2"
                                       << "key:Escape" << cancel << true;
        QTest::newRow("command2, close box") << "N23"
                                             << "command2"
                                             << "closebox" << cancel << true;
    }

    void closingAWindow() {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(QString, how);
        QFETCH(int, result);
        QFETCH(bool, clears);
        StartConnected();
        vcl::ModalForm* form = WindowNamed(window);

        bool shown = false;
        // The callback runs while the modal window is showing. It is registered before the
        // trigger, because trigger blocks until the window is closed.
        WhenShown(form, [&] {
            shown = true;
            CloseBy(form, how);
        });
        ItemNamed(item)->trigger();

        // Fails if the menu item opened no window, for example if the item is wired to the wrong
        // handler.
        QVERIFY(shown);
        QVERIFY(!form->isVisible());
        QCOMPARE(form->result(), result);
        // For rows with clears, the console must be exactly empty. Otherwise it must still hold
        // the text seeded in StartConnected.
        QCOMPARE(MainForm->Memo1->toPlainText(), clears ? QString() : kConsoleText);
        CheckNothingSent();
        // Checked after every row, whatever button or key was used.
        CheckListWindowsEmpty();
    }

    // Esc has no cancel button to press in either information window, and
    // the schematic offers no close box at all.
    void escapeLeavesInformationOpen_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("closer");
        // closer names the way to end the window once Escape has been shown to leave it open.
        QTest::newRow("about") << "About1"
                               << "AboutBox"
                               << "click:OKButton";
        QTest::newRow("schematic") << "N19"
                                   << "Form7"
                                   << "click:SpeedButton1";
    }

    void escapeLeavesInformationOpen() {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(QString, closer);
        StartConnected();
        vcl::ModalForm* form = WindowNamed(window);

        bool openAfterEscape = false;
        WhenShown(form, [&] {
            // Visibility is sampled after Escape has been processed and before closer runs, so
            // openAfterEscape reflects only the Escape key.
            QTest::keyClick(form, Qt::Key_Escape);
            QApplication::processEvents();
            openAfterEscape = form->isVisible();
            CloseBy(form, closer);
        });
        ItemNamed(item)->trigger();

        QVERIFY(openAfterEscape);
        QVERIFY(!form->isVisible());
        CheckNothingSent();
    }

    void schematicHasNoBorderIcons() {
        // No connection is made; only the window flags set at construction are read.
        session = std::make_unique<Session>();
        const Qt::WindowFlags flags = Form7->windowFlags();
        QVERIFY(!(flags & Qt::WindowCloseButtonHint));
        QVERIFY(!(flags & Qt::WindowSystemMenuHint));
        QVERIFY(!(flags & Qt::WindowMinMaxButtonsHint));
        // The about box keeps its close box, unlike the schematic.
        QVERIFY(AboutBox->windowFlags() & Qt::WindowCloseButtonHint);
    }

    void aboutBoxShowsUpperRowsOfPicture() {
        session = std::make_unique<Session>();
        // Both images are converted to RGB32, so that a difference in pixel format alone does not
        // fail the comparison.
        const QImage upper =
            resources::NoticePicture().copy(0, 0, 576, 89).convertToFormat(QImage::Format_RGB32);

        // The label covers exactly the 576 by 89 region cut from the picture, at the window's
        // top-left corner.
        QCOMPARE(AboutBox->Image1->geometry(), QRect(0, 0, 576, 89));
        QCOMPARE(AboutBox->Image1->pixmap().toImage().convertToFormat(QImage::Format_RGB32), upper);
        // What the window draws there, not only what it holds.
        QImage drawn;
        WhenShown(AboutBox, [&drawn] {
            // grab() renders the label while the window is showing, so this is the painted result
            // rather than the stored pixmap.
            drawn = AboutBox->Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
            CloseBy(AboutBox, QStringLiteral("click:OKButton"));
        });
        MainForm->About1->trigger();
        // The OK button closed the about box before the trigger returned.
        QVERIFY(!AboutBox->isVisible());
        QCOMPARE(drawn, upper);

        // The platform line is the widest; it must not run past the frame.
        QVERIFY(AboutBox->Label2->geometry().right() < AboutBox->width());
        // The version comes from the build; the text around it stays as it was.
        QCOMPARE(AboutBox->Label1->text(), QStringLiteral("版本: 1.4.2 rev 8"));
    }

    // Open1 runs the open dialog; whatever the operator does there, nothing
    // is downloaded or written.
    void openItemStartsNothing_data() {
        QTest::addColumn<bool>("accept");
        QTest::newRow("file chosen") << true;
        QTest::newRow("cancelled") << false;
    }

    void openItemStartsNothing() {
        QFETCH(bool, accept);
        // open() creates the file on disk. Closing it after writing flushes the bytes so the
        // dialog can pick a real, non-empty file. The file is removed when the test ends.
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write("overlay bytes that must never reach the drive\r");
        file.close();
        StartConnected();

        bool shown = false;
        // The callback only records the showing. PickFile or PickNothing, registered before the
        // trigger, decides how the dialog ends.
        WhenShown(MainForm->OpenDialog1(), [&] { shown = true; });
        if (accept) {
            PickFile(file.fileName());
        } else {
            PickNothing();
        }
        MainForm->Open1->trigger();

        QVERIFY(shown);
        QVERIFY(!MainForm->OpenDialog1()->isVisible());
        // Accepted when a file was picked, Rejected when cancelled, in line with the data row.
        QCOMPARE(MainForm->OpenDialog1()->result(), accept ? QDialog::Accepted : QDialog::Rejected);
        if (accept) {
            // The picked path came back from the dialog, yet the console check and
            // CheckNothingSent below show nothing was sent.
            QCOMPARE(MainForm->OpenDialog1()->selectedFiles(), QStringList{file.fileName()});
        }
        QCOMPARE(MainForm->Memo1->toPlainText(), kConsoleText);
        CheckNothingSent();
    }

    // Items bound to handlers that do nothing: no window, no dialog, no write.
    void emptyItemsDoNothing_data() {
        // Each row names a menu action found by ItemNamed; the row name adds its caption.
        QTest::addColumn<QString>("item");
        QTest::newRow("N24 删除命令") << "N24";
        QTest::newRow("N27 创建") << "N27";
        QTest::newRow("Save1 保存...") << "Save1";
    }

    void emptyItemsDoNothing() {
        QFETCH(QString, item);
        StartConnected();
        // The watches outlive this function until the windows go.
        auto opened = std::make_shared<QStringList>();
        // Covers every dialog the main window could open: the four windows plus the open and save
        // dialogs. Any that shows records its name and is ended with -1, so it cannot block the
        // test.
        for (QDialog* d :
             std::initializer_list<QDialog*>{AboutBox, Form7, command, command2,
                                             MainForm->OpenDialog1(), MainForm->SaveDialog1()}) {
            // The lambda copies the shared pointer, so the list stays alive as long as any watch
            // does.
            WhenShown(d, [opened, d] {
                *opened << d->objectName();
                d->done(-1);
            });
        }

        ItemNamed(item)->trigger();
        // Lets any showing queued by the trigger happen before the list is checked.
        QApplication::processEvents();

        // An empty list means no window or dialog appeared.
        QCOMPARE(*opened, QStringList());
        QCOMPARE(MainForm->Memo1->toPlainText(), kConsoleText);
        CheckNothingSent();
    }
};

// QTEST_MAIN creates the application and runs every private slot in declaration order. The moc
// include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestInfo)
#include "test_info.moc"
