// The terminal window as a place to read: its size and place, its font, Find,
// and how much both memos keep; through the real windows on a pty.
#include "app/TMainForm.h"
#include "tests/support/Session.h"
#include "windows/Tterminal_window.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include <memory>

namespace {

// The program started with options on a pty, connected, bytes recorded.
class Started : public Session {
public:
    explicit Started(StartupOptions options = {}) : Session(std::move(options)) {
        Connect();
        MainForm->RecordReceived();
    }
};

QByteArray Listing(int from, int to) {
    QByteArray out;
    for (int i = from; i < to; ++i) {
        out += "line " + QByteArray::number(i) + "\r\n";
    }
    return out;
}

// The bytes a memo was handed, less the LF that CR+LF added after a CR that
// ended a read (the drive's own LF follows it here).
QByteArray Recorded(console::ConsoleView* memo) {
    const std::string& bytes = memo->Received();
    return QByteArray(bytes.data(), qsizetype(bytes.size())).replace("\r\n\n", "\r\n");
}

QStringList Lines(console::ConsoleView* memo) {
    QStringList lines;
    for (int line = 0; line < memo->LineCount(); ++line) {
        lines << memo->LineText(line);
    }
    return lines;
}

} // namespace

class TerminalTest : public QObject {
    Q_OBJECT

private slots:
    void scrollbackOption_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("lines"); // 0: refused
        QTest::newRow("default") << QStringList{} << 100000;
        QTest::newRow("separate value") << QStringList{"--scrollback", "5"} << 5;
        QTest::newRow("joined value") << QStringList{"--scrollback=250000"} << 250000;
        QTest::newRow("zero") << QStringList{"--scrollback", "0"} << 0;
        QTest::newRow("negative") << QStringList{"--scrollback=-3"} << 0;
        QTest::newRow("not a number") << QStringList{"--scrollback", "many"} << 0;
        QTest::newRow("missing") << QStringList{"--scrollback"} << 0;
    }
    void scrollbackOption() {
        QFETCH(QStringList, args);
        QFETCH(int, lines);
        StartupOptions options;
        QString error;
        QCOMPARE(options.Parse(args, error), lines > 0);
        if (lines > 0) {
            QCOMPARE(options.scrollback, lines);
        } else {
            QVERIFY(error.contains("--scrollback"));
        }
    }

    // Both memos keep the last lines up to the limit, dropping the oldest,
    // while the byte records still hold every byte.
    void memosKeepTheLastLines() {
        StartupOptions options;
        options.scrollback = 50;
        Started s(options);
        const QByteArray sent = Listing(0, 300);
        s.Drive().Write(sent);
        QTRY_COMPARE(Recorded(MainForm->Memo1).size(), sent.size());
        QTRY_COMPARE(Lines(terminal_window->Memo1).value(48), QStringLiteral("line 299"));
        for (console::ConsoleView* memo : {terminal_window->Memo1, MainForm->Memo1}) {
            const QStringList lines = Lines(memo);
            QCOMPARE(lines.size(), 50);
            QCOMPARE(lines.last(), QString());
            QCOMPARE(lines.at(48), QStringLiteral("line 299"));
            QCOMPARE(Recorded(memo), sent);
        }
    }

    // While the window is busy, the drive sends far more than a memo keeps:
    // what would scroll out anyway is left out with a mark, and the last
    // lines and every recorded byte are there.
    void floodBeyondTheScrollbackIsMarked() {
        StartupOptions options;
        options.scrollback = 100;
        Started s(options);
        bool marked = false;
        connect(terminal_window->Memo1, &console::ConsoleView::textChanged, this, [&marked] {
            marked = marked || terminal_window->Memo1->toPlainText().contains("略去");
        });
        const QByteArray sent = Listing(0, 20000);
        s.Drive().Write(sent);
        QThread::msleep(500); // the window does nothing; the worker reads on
        QTRY_COMPARE(Recorded(terminal_window->Memo1).size(), sent.size());
        QTRY_COMPARE(Lines(terminal_window->Memo1).value(98), QStringLiteral("line 19999"));
        for (console::ConsoleView* memo : {terminal_window->Memo1, MainForm->Memo1}) {
            QCOMPARE(Recorded(memo), sent);
            const QStringList lines = Lines(memo);
            QVERIFY(lines.size() <= 100);
            QCOMPARE(lines.at(lines.size() - 2), QStringLiteral("line 19999"));
            // Counting up to the end, line after line, with nothing between.
            const int first = 19999 - (lines.size() - 2);
            for (int i = 0; i < lines.size() - 1; ++i) {
                if (lines.at(i).contains("略去")) {
                    QVERIFY(i < 2);
                    continue;
                }
                QCOMPARE(lines.at(i), QStringLiteral("line %1").arg(first + i));
            }
        }
        QVERIFY(marked);
    }

    void defaultLayoutGrowsWithTheWindow() {
        Started s;
        Tterminal_window* w = terminal_window;
        w->show();
        QCOMPARE(w->size(), QSize(313, 256));
        QCOMPARE(w->Memo1->geometry(), QRect(16, 44, 281, 169));
        QVERIFY(w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        w->resize(813, 556);
        QCOMPARE(w->Memo1->geometry(), QRect(16, 44, 781, 469));
        QCOMPARE(w->Edit1->geometry(), QRect(16, 16, 709, 21));
        QCOMPARE(w->SpeedButton1->geometry().topLeft(), QPoint(732, 15));
        QCOMPARE(w->SpeedButton3->geometry().bottomRight(), QPoint(804, 549));
        w->resize(100, 100); // never below the form's size
        QCOMPARE(w->size(), QSize(313, 256));
        w->showMaximized();
        QTRY_VERIFY(w->width() > 313);
        QCOMPARE(w->Memo1->width(), w->width() - 32);
        w->hide();
    }

    // The drive's tables line up only in a fixed pitch.
    void memoHasAFixedPitchFont() {
        Started s;
        const QFont font = terminal_window->Memo1->font();
        QVERIFY(font.fixedPitch());
        bool installed = false;
        for (const QString& family : QFontDatabase::families()) {
            installed = installed || QFontDatabase::isFixedPitch(family);
        }
        if (!installed) {
            QSKIP("no fixed-pitch font installed");
        }
        const QFontMetrics metrics(font);
        QCOMPARE(metrics.horizontalAdvance("iiii"), metrics.horizontalAdvance("MMMM"));
    }

    // Size and place come back in the next run, from settings that are not
    // the user's in a test.
    void sizeAndPlaceAreRemembered() {
        QRect placed;
        {
            Started s;
            terminal_window->show();
            terminal_window->setGeometry(120, 90, 640, 400);
            placed = terminal_window->geometry();
            QTest::mouseClick(terminal_window->SpeedButton3, Qt::LeftButton);
            QVERIFY(!terminal_window->isVisible());
        }
        const QString file =
            QSettings(QSettings::NativeFormat, QSettings::UserScope, "vornik", "vornik").fileName();
        QVERIFY2(file.startsWith(QDir::tempPath()), qPrintable(file));
        QVERIFY(QFile::exists(file));
        Started again;
        QCOMPARE(terminal_window->size(), placed.size());
        terminal_window->show();
        QCOMPARE(terminal_window->geometry(), placed);
        terminal_window->hide();
    }

    // Ctrl+F finds text in the memo, next and previous, round the end; none
    // of it reaches the line.
    void findInTheMemo() {
        Started s;
        Tterminal_window* w = terminal_window;
        s.Drive().Write(Listing(0, 40) + "LBA 7 ok\r\nline 3 again\r\n");
        QTRY_VERIFY(w->Memo1->toPlainText().contains("again"));
        w->show();
        QApplication::setActiveWindow(w);
        w->Edit1->setFocus();
        QTest::keyClick(w->Edit1, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(w->FindEdit->isVisible());
        QVERIFY(w->FindEdit->hasFocus());
        QTest::keyClicks(w->FindEdit, "LINE 3");
        QTest::keyClick(w->FindEdit, Qt::Key_Return);
        auto selectedLine = [w] { return w->Memo1->CaretLineText(); };
        QCOMPARE(selectedLine(), QStringLiteral("line 3"));
        QTest::keyClick(w->FindEdit, Qt::Key_Return);
        QCOMPARE(selectedLine(), QStringLiteral("line 30"));
        for (int i = 31; i < 40; ++i) {
            QVERIFY(w->FindNext());
        }
        QVERIFY(w->FindNext());
        QCOMPARE(selectedLine(), QStringLiteral("line 3 again"));
        QVERIFY(w->FindNext()); // round the end
        QCOMPARE(selectedLine(), QStringLiteral("line 3"));
        QTest::keyClick(w->FindEdit, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(selectedLine(), QStringLiteral("line 3 again"));
        w->FindEdit->setText("no such text");
        QVERIFY(!w->FindNext());
        QCOMPARE(selectedLine(), QStringLiteral("line 3 again"));
        QTest::keyClick(w->FindEdit, Qt::Key_Escape);
        QVERIFY(!w->FindEdit->isVisible());
        QVERIFY(w->isVisible());
        QCOMPARE(s.Drive().ReadUntilQuiet(), QByteArray());
        w->hide();
    }

    // At the first connect of a run the terminal window opens by itself,
    // beside the main window, with a hint row (shown only) until the drive's
    // first byte; the memo's menu item turns that off, remembered.
    void opensBesideTheMainWindowAtTheFirstConnect() {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "vornik", "vornik");
        settings.setValue("terminal_window/open_on_connect", true);
        {
            Session s;
            bool apart = false;
            QString hint;
            QString shownBefore;
            WhenShown(terminal_window, [&] {
                apart = !terminal_window->frameGeometry().intersects(MainForm->frameGeometry());
                hint = terminal_window->Memo1->Hint();
                shownBefore = terminal_window->Memo1->toPlainText();
                QCOMPARE(s.Drive().ReadUntilQuiet(), QByteArray());
                s.Drive().Write("T>");
                QTRY_VERIFY(terminal_window->Memo1->toPlainText().endsWith("T>"));
                QCOMPARE(terminal_window->Memo1->Hint(), QString());
                QVERIFY(terminal_window->OpenOnConnect->isChecked());
                terminal_window->OpenOnConnect->trigger();
                QTest::mouseClick(terminal_window->SpeedButton3, Qt::LeftButton);
            });
            s.Connect();
            QTRY_COMPARE(hint, QStringLiteral("按 Ctrl+Z 唤醒驱动器"));
            QVERIFY(!terminal_window->isVisible());
            QVERIFY(apart);
            QVERIFY(!shownBefore.contains(hint));
            QVERIFY(!MainForm->Memo1->toPlainText().contains(hint));
        }
        QCOMPARE(settings.value("terminal_window/open_on_connect").toBool(), false);
        Session again;
        again.Connect();
        QTest::qWait(50);
        QVERIFY(!terminal_window->isVisible());
    }

    // Up and Down walk the lines sent before, in this run and the next;
    // walking sends nothing.
    void inputLineHistory() {
        auto press = [](int key) { QTest::keyClick(terminal_window->Edit1, Qt::Key(key)); };
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "vornik", "vornik")
            .remove("terminal_window/history");
        {
            Started s;
            terminal_window->show();
            for (const char* line : {"/1", "/2", "/2"}) {
                QTest::keyClicks(terminal_window->Edit1, line);
                press(Qt::Key_Return);
            }
            QCOMPARE(s.Drive().ReadUntilQuiet(), QByteArray("/1\r/2\r/2\r"));
            QTest::keyClicks(terminal_window->Edit1, "draft");
            press(Qt::Key_Up);
            QCOMPARE(terminal_window->Edit1->text(), QStringLiteral("/2"));
            press(Qt::Key_Up);
            QCOMPARE(terminal_window->Edit1->text(), QStringLiteral("/1"));
            press(Qt::Key_Up); // the oldest stays
            QCOMPARE(terminal_window->Edit1->text(), QStringLiteral("/1"));
            press(Qt::Key_Down);
            press(Qt::Key_Down);
            QCOMPARE(terminal_window->Edit1->text(), QStringLiteral("draft"));
            QCOMPARE(s.Drive().ReadUntilQuiet(), QByteArray());
            terminal_window->hide();
        }
        Started again;
        QTest::keyClick(terminal_window->Edit1, Qt::Key_Up);
        QCOMPARE(terminal_window->Edit1->text(), QStringLiteral("/2"));
        QCOMPARE(again.Drive().ReadUntilQuiet(), QByteArray());
    }
};

QObject* NewTerminalTest() {
    return new TerminalTest;
}

#include "tst_terminal.moc"
