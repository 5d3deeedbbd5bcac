// The console view through real key and mouse events: selection, copy,
// select all, follow the end, its own menu, the marks for bytes without a
// glyph, and what the accessibility bus reads.
#include "console/ConsoleView.h"
#include "console/LineText.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

using console::ConsoleView;
using console::LineKind;

namespace {

void Add(ConsoleView& view, const QByteArray& text) {
    view.Buffer()->Append(text.toStdString(), LineKind::Received, 0);
}

QByteArray Numbered(int from, int to) {
    QByteArray out;
    for (int i = from; i < to; ++i) {
        out += "line " + QByteArray::number(i) + "\n";
    }
    return out;
}

// A shown view of a known size in a fixed font.
struct Shown {
    ConsoleView view;
    Shown() {
        QFont font(QStringLiteral("monospace"));
        font.setStyleHint(QFont::TypeWriter);
        font.setPixelSize(12);
        view.setFont(font);
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }
    QWidget* port() { return view.viewport(); }
    int rowHeight() const { return QFontMetrics(view.font()).lineSpacing(); }
    int cell() const { return QFontMetrics(view.font()).horizontalAdvance(QLatin1Char('M')); }
    // The middle of a character's cell: its column on a row from the top.
    QPoint At(int column, int row) const {
        return {3 + column * cell() + cell() / 4, 3 + row * rowHeight() + rowHeight() / 2};
    }
};

} // namespace

class ConsoleViewTest : public QObject {
    Q_OBJECT

private slots:
    void drawnText_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("drawn");
        QTest::addColumn<int>("marks");
        QTest::newRow("plain") << QByteArray("LBA 12") << "LBA 12" << 0;
        QTest::newRow("control bytes as pictures")
            << QByteArray("a\x01\rb\x7f\t") << "a\u2401\u240Db\u2421\u2409" << 4;
        QTest::newRow("NUL too") << QByteArray("a\0b", 3) << "a\u2400b" << 1;
        QTest::newRow("invalid UTF-8 as a replacement mark")
            << QByteArray("a\xff") << "a\uFFFD" << 1;
        QTest::newRow("wide characters kept") << QByteArray("略去") << "略去" << 0;
    }
    void drawnText() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, drawn);
        QFETCH(int, marks);
        const QString shown = console::Visible(console::Decode(bytes.toStdString()));
        QCOMPARE(shown, drawn);
        QCOMPARE(int(std::count_if(shown.begin(), shown.end(), console::IsMark)), marks);
    }

    void rowsWrapAtTheWidth_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QList<int>>("starts");
        QTest::newRow("fits") << "abcd" << 4 << QList<int>{0};
        QTest::newRow("one over") << "abcde" << 4 << QList<int>{0, 4};
        QTest::newRow("three rows") << QString(10, 'x') << 4 << QList<int>{0, 4, 8};
        QTest::newRow("a wide character never straddles")
            << QStringLiteral("abc略d") << 4 << QList<int>{0, 3};
        QTest::newRow("empty") << QString() << 4 << QList<int>{0};
    }
    void rowsWrapAtTheWidth() {
        QFETCH(QString, text);
        QFETCH(int, columns);
        QFETCH(QList<int>, starts);
        const std::vector<int> got = console::RowStarts(text, columns);
        QCOMPARE(QList<int>(got.begin(), got.end()), starts);
    }

    // Dragging selects, Ctrl+C copies it; Ctrl+A selects the whole
    // scrollback, also what is scrolled out of sight.
    void mouseSelectionAndCopy() {
        Shown s;
        Add(s.view, "LBA 0012 ERR\nsecond line\n");
        QTest::mousePress(s.port(), Qt::LeftButton, {}, s.At(4, 0));
        QTest::mouseMove(s.port(), s.At(8, 0));
        QTest::mouseRelease(s.port(), Qt::LeftButton, {}, s.At(8, 0));
        QCOMPARE(s.view.SelectedText(), QStringLiteral("0012"));
        QApplication::clipboard()->clear();
        QTest::keyClick(&s.view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("0012"));

        // Across a line end, and extended with Shift.
        QTest::mousePress(s.port(), Qt::LeftButton, {}, s.At(9, 0));
        QTest::mouseRelease(s.port(), Qt::LeftButton, {}, s.At(9, 0));
        QTest::mouseClick(s.port(), Qt::LeftButton, Qt::ShiftModifier, s.At(6, 1));
        QCOMPARE(s.view.SelectedText(), QStringLiteral("ERR\nsecond"));
        QTest::keyClick(&s.view, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(s.view.SelectedText(), QStringLiteral("ERR\nsecond "));

        Add(s.view, Numbered(0, 500));
        QTest::keyClick(&s.view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&s.view, Qt::Key_C, Qt::ControlModifier);
        const QString all = QApplication::clipboard()->text();
        QVERIFY(all.startsWith(QStringLiteral("LBA 0012 ERR\nsecond line\nline 0\n")));
        QVERIFY(all.endsWith(QStringLiteral("line 499\n")));
        QCOMPARE(all, s.view.toPlainText());
    }

    // Scrolled up, the view stays where the operator put it while lines
    // come in and marks that they did; End follows again. Page keys move a
    // page, Home goes to the top.
    void followTheEnd() {
        Shown s;
        Add(s.view, Numbered(0, 200));
        QScrollBar* bar = s.view.verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(s.view.Following());

        QTest::keyClick(&s.view, Qt::Key_PageUp);
        const int up = bar->value();
        QVERIFY(up < bar->maximum());
        QVERIFY(!s.view.Following());
        Add(s.view, Numbered(200, 300));
        QCOMPARE(bar->value(), up);
        QVERIFY(s.view.NewLinesBelow());
        QTest::keyClick(&s.view, Qt::Key_Home);
        QCOMPARE(bar->value(), 0);
        QTest::keyClick(&s.view, Qt::Key_PageDown);
        QVERIFY(bar->value() > 0);

        QTest::keyClick(&s.view, Qt::Key_End);
        QVERIFY(s.view.Following());
        QVERIFY(!s.view.NewLinesBelow());
        Add(s.view, Numbered(300, 400));
        QCOMPARE(bar->value(), bar->maximum());

        // A line longer than the view wraps; following, the view shows its
        // last rows above the newest line.
        Add(s.view, QByteArray(2000, 'w') + "\nend");
        QCOMPARE(bar->maximum(), s.view.LineCount() - 2);
        QCOMPARE(bar->value(), bar->maximum());
    }

    // The view's menu is its own: no undo or paste; the two readings change
    // what is shown and copied.
    void contextMenu() {
        Shown s;
        Add(s.view, "AB\n");
        QAction extra(QStringLiteral("extra"));
        s.view.AddMenuAction(&extra);
        QContextMenuEvent event(QContextMenuEvent::Mouse, s.At(0, 0),
                                s.port()->mapToGlobal(s.At(0, 0)));
        QApplication::sendEvent(s.port(), &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QStringList captions;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                captions << action->text();
            }
        }
        QCOMPARE(captions, (QStringList{"复制", "全选", "查找…", "清除", "显示接收时间",
                                        "十六进制显示", "extra"}));
        menu->close();

        s.view.HexAction()->trigger();
        s.view.SelectAll();
        QCOMPARE(s.view.SelectedText(), QStringLiteral("41 42\n"));
        s.view.HexAction()->trigger();
        s.view.SelectAll();
        QCOMPARE(s.view.SelectedText(), QStringLiteral("AB\n"));
    }

    // Two views of one buffer: clearing one leaves the other as it was.
    void clearingOneViewOfASharedBuffer() {
        ConsoleView a;
        ConsoleView b;
        b.SetBuffer(a.Buffer());
        Add(a, "abc\nd");
        a.StartRecording();
        a.Record("x");
        a.clear();
        QCOMPARE(a.toPlainText(), QString());
        QCOMPARE(a.Received(), std::string());
        Add(a, "e\nf");
        QCOMPARE(a.toPlainText(), QStringLiteral("e\nf"));
        QCOMPARE(b.toPlainText(), QStringLiteral("abc\nde\nf"));
        QCOMPARE(a.LineCount(), 2);
        a.Buffer()->Clear();
        QCOMPARE(a.toPlainText(), QString());
        QCOMPARE(b.toPlainText(), QString());
    }

    // Clearing up to a mark taken earlier: what came after the mark stays,
    // in the view and in the byte record; a mark the view has already
    // cleared past, or whose lines have left the scrollback, clears no more
    // than it can.
    void clearingUpToAMark_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<int>("lineLimit");
        QTest::addColumn<bool>("clearedBetween");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("recorded");
        QTest::newRow("nothing after")
            << QByteArray("old\nT>") << QByteArray() << 0 << false << QString() << QByteArray();
        QTest::newRow("answer continues the line")
            << QByteArray("old\nT>") << QByteArray("/1\n1>N9\n  1  cyl\n") << 0 << false
            << QStringLiteral("/1\n1>N9\n  1  cyl\n") << QByteArray("/1\n1>N9\n  1  cyl\n");
        QTest::newRow("mark at a line start")
            << QByteArray("old\n") << QByteArray("new\nx") << 0 << false << QStringLiteral("new\nx")
            << QByteArray("new\nx");
        QTest::newRow("cleared since the mark") << QByteArray("old\n") << QByteArray("new\nx") << 0
                                                << true << QString() << QByteArray();
        QTest::newRow("marked lines left the scrollback")
            << QByteArray("a\nb\nc") << QByteArray("d\ne\nf\ng") << 3 << false
            << QStringLiteral("e\nf\ng") << QByteArray("d\ne\nf\ng");
    }
    void clearingUpToAMark() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(int, lineLimit);
        QFETCH(bool, clearedBetween);
        ConsoleView view;
        view.StartRecording();
        view.Buffer()->SetLineLimit(std::size_t(lineLimit));
        view.Record(before.toStdString());
        Add(view, before);
        const ConsoleView::Mark mark = view.EndMark();
        view.Record(after.toStdString());
        Add(view, after);
        if (clearedBetween) {
            view.clear();
        }
        view.ClearTo(mark);
        QFETCH(QByteArray, recorded);
        QTEST(view.toPlainText(), "shown");
        QCOMPARE(QByteArray::fromStdString(view.Received()), recorded);
    }

    // Find selects the next match, round the end, and its line comes into
    // sight.
    void findScrollsToTheMatch() {
        Shown s;
        Add(s.view, "needle here\n" + Numbered(0, 300) + "NEEDLE again\n" + Numbered(0, 5));
        QVERIFY(s.view.Find(QStringLiteral("needle")));
        QCOMPARE(s.view.CaretLineText(), QStringLiteral("needle here"));
        QCOMPARE(s.view.verticalScrollBar()->value(), 0);
        QVERIFY(s.view.Find(QStringLiteral("needle")));
        QCOMPARE(s.view.CaretLineText(), QStringLiteral("NEEDLE again"));
        QVERIFY(s.view.verticalScrollBar()->value() > 250);
        QVERIFY(s.view.Find(QStringLiteral("needle"), true));
        QCOMPARE(s.view.CaretLineText(), QStringLiteral("needle here"));
        QVERIFY(!s.view.Find(QStringLiteral("absent")));
        QCOMPARE(s.view.SelectedText(), QStringLiteral("needle"));
    }

    // The bus reads the view's text, caret and selection.
    void accessibleText() {
        Shown s;
        Add(s.view, "ST3120026A\nok\n");
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&s.view);
        QVERIFY(face);
        QAccessibleTextInterface* text = face->textInterface();
        QVERIFY(text);
        QVERIFY(face->state().readOnly);
        QCOMPARE(text->characterCount(), int(s.view.toPlainText().size()));
        QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("ST3120026A\nok\n"));
        QTest::mousePress(s.port(), Qt::LeftButton, {}, s.At(0, 1));
        QTest::mouseMove(s.port(), s.At(2, 1));
        QTest::mouseRelease(s.port(), Qt::LeftButton, {}, s.At(2, 1));
        int start = -1;
        int end = -1;
        QCOMPARE(text->selectionCount(), 1);
        text->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(11, 13));
        QCOMPARE(text->cursorPosition(), 13);
        text->setSelection(0, 0, 2);
        QCOMPARE(s.view.SelectedText(), QStringLiteral("ST"));
    }

    // Typed keys go to the input line; the view keeps nothing of them.
    void typingGoesToTheInputLine() {
        QWidget window;
        auto* input = new QLineEdit(&window);
        auto* view = new ConsoleView(&window);
        view->SetInputLine(input);
        view->move(0, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        view->setFocus();
        QTest::keyClicks(view, "/1");
        QCOMPARE(input->text(), QStringLiteral("/1"));
        QCOMPARE(window.focusWidget(), input);
        QCOMPARE(view->toPlainText(), QString());
    }
};

QObject* NewConsoleViewTest() {
    return new ConsoleViewTest;
}

#include "tst_consoleview.moc"
