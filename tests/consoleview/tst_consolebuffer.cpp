// The scrollback ring as a table: what goes in, what it holds after.
#include "console/ConsoleBuffer.h"

#include <QSignalSpy>
#include <QTest>

using console::ConsoleBuffer;
using console::LineKind;

namespace {

// One step: text to append (with its kind), or a skip mark, or a clear.
struct Step {
    // For a Skip step, text holds the line count as decimal digits, and ring() reads it back with
    // toInt; ring() never reads kind for Skip or Clear steps.
    enum What { Text, Skip, Clear } what = Text;
    QByteArray text;
    LineKind kind = LineKind::Received;
};
// The kind defaults to Received, so only the rows that test kinds need to name one.
Step T(const QByteArray& text, LineKind kind = LineKind::Received) {
    return {Step::Text, text, kind};
}
Step SkipMark(int lines) {
    return {Step::Skip, QByteArray::number(lines), LineKind::SkipMark};
}
const Step kClear{Step::Clear, {}, LineKind::Received};

// The skip mark line expected for a given count, as UTF-8 bytes, so it compares directly with what
// Bytes returns.
QByteArray Mark(int lines) {
    return QStringLiteral("…… 略去 %1 行（接收快于显示） ……").arg(lines).toUtf8();
}

} // namespace

// These registrations let QFETCH carry step lists and kind lists as test data columns.
Q_DECLARE_METATYPE(QList<Step>)
Q_DECLARE_METATYPE(QList<LineKind>)

class ConsoleBufferTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a line limit (0 in the rows that must drop nothing), the steps, the bytes of
    // every held line from FirstSeq to EndSeq, their kinds, and the number of the first held line.
    void ring_data() {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<QList<LineKind>>("kinds"); // empty: not checked
        QTest::addColumn<int>("firstSeq");
        const auto R = LineKind::Received;
        QTest::newRow("empty: one open line")
            << 0 << QList<Step>{} << QList<QByteArray>{""} << QList<LineKind>{R} << 0;
        QTest::newRow("LF ends a line, the open one goes on across appends")
            << 0 << QList<Step>{T("ab\ncd"), T("e"), T("f\n")}
            << QList<QByteArray>{"ab", "cdef", ""} << QList<LineKind>{} << 0;
        // Five lines are numbered 0 to 4; a limit of 3 keeps 2, 3 and 4, so firstSeq is 2.
        QTest::newRow("wrap-around keeps the newest")
            << 3 << QList<Step>{T("1\n2\n3\n4\n5")} << QList<QByteArray>{"3", "4", "5"}
            << QList<LineKind>{} << 2;
        QTest::newRow("the open empty line counts")
            << 3 << QList<Step>{T("1\n2\n3\n")} << QList<QByteArray>{"2", "3", ""}
            << QList<LineKind>{} << 1;
        QTest::newRow("drop over many appends")
            << 2 << QList<Step>{T("a\n"), T("b\n"), T("c"), T("d\n"), T("e")}
            << QList<QByteArray>{"cd", "e"} << QList<LineKind>{} << 2;
        QTest::newRow("limit of one keeps the open line")
            << 1 << QList<Step>{T("a\nb\nc")} << QList<QByteArray>{"c"} << QList<LineKind>{} << 2;
        const QByteArray longLine(100000, 'x');
        // The limit counts lines, not bytes, so a 100000-byte line is kept whole.
        QTest::newRow("a line longer than any view")
            << 2 << QList<Step>{T(longLine + "\ny")} << QList<QByteArray>{longLine, "y"}
            << QList<LineKind>{} << 0;
        // Only LF splits lines; each CR byte stays inside its line.
        QTest::newRow("CR without LF stays in its line")
            << 0 << QList<Step>{T("a\rb\r"), T("c\n")} << QList<QByteArray>{"a\rb\rc", ""}
            << QList<LineKind>{} << 0;
        // Bytes are stored undecoded, so an invalid sequence that is split across appends reads
        // back byte for byte.
        QTest::newRow("invalid UTF-8 kept byte for byte")
            << 0 << QList<Step>{T("a\xff\xc3"), T("(b\n")} << QList<QByteArray>{"a\xff\xc3(b", ""}
            << QList<LineKind>{} << 0;
        QTest::newRow("clear leaves one open line, numbers go on")
            << 0 << QList<Step>{T("ab\ncd"), kClear, T("e")} << QList<QByteArray>{"e"}
            << QList<LineKind>{} << 2;
        QTest::newRow("skip mark on a line of its own after text")
            << 0 << QList<Step>{T("ab"), SkipMark(7), T("c")}
            << QList<QByteArray>{"ab", Mark(7), "c"} << QList<LineKind>{R, LineKind::SkipMark, R}
            << 0;
        // The open empty line left by "ab\n" becomes the mark, and the new open line after it also
        // has the SkipMark kind.
        QTest::newRow("skip mark after a line break adds no empty line")
            << 0 << QList<Step>{T("ab\n"), SkipMark(2)} << QList<QByteArray>{"ab", Mark(2), ""}
            << QList<LineKind>{R, LineKind::SkipMark, LineKind::SkipMark} << 0;
        // " more\n" is appended as Received but keeps the Note kind of the line it continues;
        // "sent" opens a new line of kind Sent.
        QTest::newRow("kind of a line is that of its first byte")
            << 0 << QList<Step>{T("note", LineKind::Note), T(" more\n"), T("sent", LineKind::Sent)}
            << QList<QByteArray>{"note more", "sent"}
            << QList<LineKind>{LineKind::Note, LineKind::Sent} << 0;
    }
    void ring() {
        QFETCH(int, limit);
        QFETCH(QList<Step>, steps);
        QFETCH(QList<QByteArray>, lines);
        QFETCH(QList<LineKind>, kinds);
        QFETCH(int, firstSeq);
        ConsoleBuffer buffer;
        buffer.SetLineLimit(std::size_t(limit));
        QSignalSpy changed(&buffer, &ConsoleBuffer::Changed);
        for (const Step& step : steps) {
            switch (step.what) {
            case Step::Text:
                // Every step uses time 1000, because this test checks lines and not times.
                buffer.Append(step.text.toStdString(), step.kind, 1000);
                break;
            case Step::Skip:
                buffer.AppendSkipMark(std::size_t(step.text.toInt()), 1000);
                break;
            case Step::Clear:
                buffer.Clear();
                break;
            }
        }
        // Each step, Clear included, must emit Changed exactly once.
        QCOMPARE(changed.size(), steps.size());
        QCOMPARE(int(buffer.FirstSeq()), firstSeq);
        QList<QByteArray> held;
        QList<LineKind> heldKinds;
        for (auto seq = buffer.FirstSeq(); seq < buffer.EndSeq(); ++seq) {
            const std::string bytes = buffer.Bytes(seq);
            held << QByteArray(bytes.data(), qsizetype(bytes.size()));
            QCOMPARE(buffer.Length(seq), bytes.size());
            heldKinds << buffer.Kind(seq);
        }
        QCOMPARE(held, lines);
        // An empty kinds column skips the kind check.
        if (!kinds.isEmpty()) {
            QCOMPARE(heldKinds, kinds);
        }
        // In the wrap-around row, 3 text bytes on 3 lines allow at most 3 + 96 = 99 bytes.
        std::size_t text = 0;
        for (const QByteArray& line : lines) {
            text += std::size_t(line.size());
        }
        // The text itself and a fixed record per line, nothing else.
        QVERIFY(buffer.MemoryBytes() <= text + 32 * std::size_t(lines.size()));
    }

    // A line's time is when its first byte came; lowering the limit drops
    // at once.
    void timesAndLimitChange() {
        ConsoleBuffer buffer;
        buffer.Append("a", LineKind::Received, 100);
        buffer.Append("b\nc", LineKind::Received, 200);
        QCOMPARE(buffer.TimeMs(0), std::int64_t(100));
        QCOMPARE(buffer.TimeMs(1), std::int64_t(200));
        buffer.Append("\n\n", LineKind::Received, 300);
        QCOMPARE(buffer.LineCount(), std::size_t(4));
        buffer.SetLineLimit(2);
        QCOMPARE(buffer.LineCount(), std::size_t(2));
        QCOMPARE(buffer.FirstSeq(), ConsoleBuffer::Seq(2));
        QCOMPARE(buffer.Bytes(2), std::string());
        QCOMPARE(buffer.TimeMs(2), std::int64_t(300));
    }
};

// main.cpp calls this factory and deletes the object once the test has run.
QObject* NewConsoleBufferTest() {
    return new ConsoleBufferTest;
}

#include "tst_consolebuffer.moc"
