// The readable form, fed record by record: which rows come out, how bytes
// show, and that nothing in it can fool an editor.
#include "sessionlog/ReadableForm.h"
#include "tests/sessionlog/LogFiles.h"

#include <QTest>

#include <cstdlib>
#include <ctime>
#include <vector>

using sessionlog::Kind;
using sessionlog::ReadableForm;

namespace {

constexpr qint64 kNoon = 1746100800000; // 2025-05-01 12:00:00.000 UTC

// kind is cast to sessionlog::Kind as it stands, so it must be one of the letters that enum uses.
struct Input {
    char kind;
    qint64 atMs; // after kNoon
    QByteArray bytes;
};
using Inputs = std::vector<Input>;

// Whole records, or each record in slices of one byte (as a long record
// reaches the form in pieces): the rows must not differ.
QByteArray Render(const Inputs& inputs, bool sliced, qint64 base = kNoon) {
    // One form takes all the inputs and writes into one string, so state such as an open row or
    // the current date carries from one record to the next.
    ReadableForm form;
    std::string out;
    for (const Input& in : inputs) {
        const std::string bytes = in.bytes.toStdString();
        const auto kind = static_cast<Kind>(in.kind);
        // Only line records are sliced; notes, gaps and transfer markers always reach the form
        // whole.
        const bool line = in.kind == 'R' || in.kind == 'S';
        if (sliced && line) {
            for (char c : bytes) {
                // Every slice carries its record's time, so a row that starts in this record is
                // timed by it in both modes.
                form.Add({kind, base + in.atMs, std::string_view(&c, 1)}, out);
            }
        } else {
            form.Add({kind, base + in.atMs, bytes}, out);
        }
    }
    return QByteArray::fromStdString(out);
}

// tzset makes the C library read TZ again; the rendered times and the zone on the date row follow
// it.
void SetZone(const char* tz) {
    qputenv("TZ", tz);
    tzset();
}

} // namespace

// Needed so that QTest::addColumn<Inputs> can carry the input list as a data column.
Q_DECLARE_METATYPE(Inputs)

class TestReadable : public QObject {
    Q_OBJECT

private slots:
    // Every expected row below assumes UTC, whatever zone the machine is set to.
    void initTestCase() { SetZone("UTC"); }

    void rows_data() {
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<QByteArray>("rows");
        // Exactly the row limit, so the next byte starts a continuation row.
        const QByteArray x4096(4096, 'x');

        QTest::newRow("CR LF, lone CR, lone LF end rows")
            << Inputs{{'R', 0, "OK\r\nA\rB\n"}}
            << QByteArray("12:00:00.000 RX OK\n12:00:00.000 RX A\n12:00:00.000 RX B\n");
        // The LF that arrives 5 ms later completes the CR LF instead of making an empty row; B's
        // row then takes the 5 ms time.
        QTest::newRow("CR LF split between chunks is one line end")
            << Inputs{{'R', 0, "A\r"}, {'R', 5, "\nB\r\n"}}
            << QByteArray("12:00:00.000 RX A\n12:00:00.005 RX B\n");
        QTest::newRow("CR CR LF: an empty row")
            << Inputs{{'R', 0, "A\r\r\n"}} << QByteArray("12:00:00.000 RX A\n12:00:00.000 RX\n");
        // The row is closed at 1500 ms but is shown at 7 ms, the time of its first byte.
        QTest::newRow("a row takes the time of its first byte")
            << Inputs{{'R', 7, "Test"}, {'R', 1500, "ing\r\n"}}
            << QByteArray("12:00:00.007 RX Testing\n");
        // The length is given because the data starts with a NUL. TAB and backslash get short
        // escapes, and other control bytes and DEL are shown as uppercase \x pairs.
        QTest::newRow("control bytes, TAB, backslash, DEL")
            << Inputs{{'R', 0, QByteArray("\x00\x01\t\x1b[0m\\\x7f\r", 10)}}
            << QByteArray(R"(12:00:00.000 RX \x00\x01\t\x1B[0m\\\x7F)"
                          "\n");
        QTest::newRow("valid UTF-8 passes")
            << Inputs{{'R', 0, "磁头 ок\r"}} << QByteArray("12:00:00.000 RX 磁头 ок\n");
        // Each byte of a malformed sequence is escaped on its own, and the ASCII byte after them
        // passes as it is.
        QTest::newRow("invalid UTF-8: stray, overlong, surrogate, too large")
            << Inputs{{'R', 0,
                       "\xff\xc0\x80\xed\xa0\x80\xe0\x80\xaf\xf4\x90\x80\x80"
                       "A\r"}}
            << QByteArray(R"(12:00:00.000 RX \xFF\xC0\x80\xED\xA0\x80\xE0\x80\xAF\xF4\x90\x80\x80A)"
                          "\n");
        // A sequence broken off by CR or by an ASCII byte is escaped byte by byte, and what
        // follows is shown normally.
        QTest::newRow("sequence cut by a line end or an ASCII byte")
            << Inputs{{'R', 0,
                       "\xe7\xa3\r\xe7"
                       "A\r"}}
            << QByteArray(R"(12:00:00.000 RX \xE7\xA3)"
                          "\n"
                          R"(12:00:00.000 RX \xE7A)"
                          "\n");
        QTest::newRow("sequence split between chunks is one character")
            << Inputs{{'R', 0, "\xe7"}, {'R', 1, "\xa3\x81\r"}}
            << QByteArray("12:00:00.000 RX 磁\n");
        QTest::newRow("characters that hide text: NEL, RLO, ZWSP, BOM, soft hyphen, the mark")
            << Inputs{{'R', 0,
                       "a\xc2\x85"
                       "b\xe2\x80\xae"
                       "c\xe2\x80\x8b"
                       "d\xef\xbb\xbf"
                       "e\xc2\xad"
                       "f\xe2\x80\xa6\r"}}
            << QByteArray(
                   R"(12:00:00.000 RX a\xC2\x85b\xE2\x80\xAEc\xE2\x80\x8Bd\xEF\xBB\xBFe\xC2\xADf\xE2\x80\xA6)"
                   "\n");
        QTest::newRow("a sent line")
            << Inputs{{'S', 0, "/1\r"}} << QByteArray("12:00:00.000 TX /1\n");
        QTest::newRow("one line written in two parts is one row")
            << Inputs{{'S', 0, "/T"}, {'S', 3, "B625\r"}} << QByteArray("12:00:00.000 TX /TB625\n");
        // A row broken by the other direction ends with " …" and its rest starts with "…". The
        // prompt's own trailing space is why two spaces appear before the mark.
        QTest::newRow("the other direction cuts a row; the rest is marked")
            << Inputs{{'R', 0, "1> "}, {'S', 10, "/1\r"}, {'R', 20, "/1\r\n1> "}, {'N', 30, "end"}}
            << QByteArray("12:00:00.000 RX 1>  …\n"
                          "12:00:00.010 TX /1\n"
                          "12:00:00.020 RX …/1\n"
                          "12:00:00.020 RX 1>  …\n"
                          "12:00:00.030 -- end\n");
        QTest::newRow("a sent line without CR stays visible as unfinished")
            << Inputs{{'S', 0, "/T"}, {'R', 5, "T>\r\n"}, {'S', 10, "B625\r"}}
            << QByteArray("12:00:00.000 TX /T …\n"
                          "12:00:00.005 RX T>\n"
                          "12:00:00.010 TX …B625\n");
        QTest::newRow("a cut row that then ends at once")
            << Inputs{{'R', 0, "1> "}, {'S', 1, "x\r"}, {'R', 2, "\r\n"}}
            << QByteArray("12:00:00.000 RX 1>  …\n"
                          "12:00:00.001 TX x\n"
                          "12:00:00.002 RX …\n");
        // The gap cuts the pending TX row, and the CR before it is not joined with the LF after
        // it, so that LF ends an empty RX row.
        QTest::newRow("a gap cuts the row; an LF after it is a line end of its own")
            << Inputs{{'R', 0, "A\r"}, {'S', 1, "x"}, {'G', 5, "lost"}, {'R', 9, "\nC\r\n"}}
            << QByteArray("12:00:00.000 RX A\n"
                          "12:00:00.001 TX x …\n"
                          "12:00:00.005 == GAP: lost\n"
                          "12:00:00.009 RX\n"
                          "12:00:00.009 RX C\n");
        QTest::newRow("an unfinished character before a note")
            << Inputs{{'S', 0, "\xe7"}, {'N', 1, "end"}}
            << QByteArray(R"(12:00:00.000 TX \xE7 …)"
                          "\n12:00:00.001 -- end\n");
        // In a note even CR and LF are escaped, so a note always stays on one row.
        QTest::newRow("note text is escaped like the line")
            << Inputs{{'N', 0,
                       "a\x01"
                       "b\r\n"}}
            << QByteArray(R"(12:00:00.000 -- a\x01b\x0D\x0A)"
                          "\n");
        // The first 4096 bytes fill a row that is cut with " …"; "yz" continues on a new row with
        // the same time.
        QTest::newRow("a row is cut after 4096 bytes")
            << Inputs{{'R', 0, x4096 + "yz\r"}}
            << QByteArray("12:00:00.000 RX " + x4096 + " …\n12:00:00.000 RX …yz\n");
        // 4095 bytes plus a 3-byte character go over the limit, and the row keeps the character
        // whole rather than splitting it; the CR then closes an empty continuation row.
        QTest::newRow("a character is not split by the row limit")
            << Inputs{{'R', 0, QByteArray(4095, 'x') + "磁\r"}}
            << QByteArray("12:00:00.000 RX " + QByteArray(4095, 'x') + "磁 …\n12:00:00.000 RX …\n");
        // 43199999 ms after noon is one millisecond before midnight. The record at 43200000 falls
        // on the next day, so a date row comes before it.
        QTest::newRow("a new date gets its row")
            << Inputs{{'R', 43199999, "A\r"}, {'R', 43200000, "B\r"}}
            << QByteArray("23:59:59.999 RX A\n"
                          "-- 2025-05-02 (UTC+00:00)\n"
                          "00:00:00.000 RX B\n");
    }

    // The form writes a date row before its first row; the whole and the byte-by-byte feeds must
    // give the same text.
    void rows() {
        QFETCH(Inputs, inputs);
        QFETCH(QByteArray, rows);
        const QByteArray expected = "-- 2025-05-01 (UTC+00:00)\n" + rows;
        QCOMPARE(Render(inputs, false), expected);
        QCOMPARE(Render(inputs, true), expected);
    }

    // A file transfer: what is sent before and after the file shows as rows,
    // the file itself only as the closing note, whatever it holds.
    void transfers_data() {
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<QByteArray>("rows");

        // The 'T' record gives the size and name, and the next 9 bytes sent are the file, so they
        // are hidden. "[END]" after them starts a visible row at the time of the write that held
        // it.
        QTest::newRow("done: the file split over writes and joined to the end marker")
            << Inputs{{'S', 0, "e0,0\r"},
                      {'S', 10, "a.bin:9[BEGIN]"},
                      {'T', 10, "9 a.bin"},
                      {'S', 20, "12345"},
                      {'S', 25, "6789[END]b,,22\r"},
                      {'S', 26, "c\r"},
                      {'R', 40, "RAM load ok\r\nT>"},
                      {'E', 50, "done"}}
            << QByteArray("12:00:00.000 TX e0,0\n"
                          "12:00:00.010 TX a.bin:9[BEGIN] …\n"
                          "12:00:00.025 TX [END]b,,22\n"
                          "12:00:00.026 TX c\n"
                          "12:00:00.040 RX RAM load ok\n"
                          "12:00:00.040 RX T> …\n"
                          "12:00:00.050 -- download of \"a.bin\" (9 bytes): done; 9 bytes sent, "
                          "CRC-32 CBF43926\n");
        // With no 'T' record before the end, the note names no file, and lines sent after it show
        // again.
        QTest::newRow("cancelled before the file: no name, and sending shows again")
            << Inputs{{'S', 0, "e0,0\r"}, {'E', 100, "cancelled"}, {'S', 200, "/1\r"}}
            << QByteArray("12:00:00.000 TX e0,0\n"
                          "12:00:00.100 -- download, no file sent: cancelled\n"
                          "12:00:00.200 TX /1\n");
        // Only 4 of the 9 announced bytes were sent, and the note counts those. "/1" after the end
        // is shown as a normal line.
        QTest::newRow("stopped mid-file: what is sent after the end is not the file's")
            << Inputs{{'S', 0, "c.cert:9[BEGIN]"},
                      {'T', 0, "9 c.cert"},
                      {'S', 20, "1234"},
                      {'E', 30, "stopped"},
                      {'S', 40, "/1\r"}}
            << QByteArray("12:00:00.000 TX c.cert:9[BEGIN] …\n"
                          "12:00:00.030 -- download of \"c.cert\" (9 bytes): stopped; 4 bytes "
                          "sent, CRC-32 9BE3E0A3\n"
                          "12:00:00.040 TX /1\n");
        // The CR LF inside the file makes no row, while what was received meanwhile is shown.
        QTest::newRow("failed: line ends in the file make no rows, the drive's words do")
            << Inputs{{'T', 0, "9 a.bin"},
                      {'S', 10, "1\r\n"},
                      {'R', 15, "LED:000000CC\r\n"},
                      {'S', 20, "4"},
                      {'E', 30, "failed: the port did not drain"}}
            << QByteArray("12:00:00.015 RX LED:000000CC\n"
                          "12:00:00.030 -- download of \"a.bin\" (9 bytes): failed: the port did "
                          "not drain; 4 bytes sent, CRC-32 BA50CFB4\n");
        QTest::newRow("line lost: the gap shows where, the note how far it got")
            << Inputs{{'T', 0, "9 a.bin"},
                      {'S', 10, "12345"},
                      {'G', 20, "device lost"},
                      {'E', 21, "line lost"}}
            << QByteArray("12:00:00.020 == GAP: device lost\n"
                          "12:00:00.021 -- download of \"a.bin\" (9 bytes): line lost; 5 bytes "
                          "sent, CRC-32 CBF53A1C\n");
        // Since the file is empty, the very next write is "[END]" and shows as a row of its own.
        QTest::newRow("an empty file, then its end marker")
            << Inputs{{'T', 0, "0 e.bin"}, {'S', 1, "[END]"}, {'E', 2, "done"}}
            << QByteArray("12:00:00.001 TX [END] …\n"
                          "12:00:00.002 -- download of \"e.bin\" (0 bytes): done; 0 bytes sent, "
                          "CRC-32 00000000\n");
        // The name is escaped like line text; the size reads "1 bytes" because the text does not
        // change for one.
        QTest::newRow("a name that is not UTF-8 is escaped in the note")
            << Inputs{{'T', 0, "1 \xc7\xd8\\.bin"}, {'S', 1, "x"}, {'E', 2, "done"}}
            << QByteArray(R"(12:00:00.002 -- download of "\xC7\xD8\\.bin" (1 bytes): done; )"
                          "1 bytes sent, CRC-32 8CDC1683\n");
    }

    void transfers() {
        QFETCH(Inputs, inputs);
        QFETCH(QByteArray, rows);
        const QByteArray expected = "-- 2025-05-01 (UTC+00:00)\n" + rows;
        QCOMPARE(Render(inputs, false), expected);
        QCOMPARE(Render(inputs, true), expected);
    }

    // In POSIX TZ the sign is inverted: "XYZ-5:30" is 5:30 east of UTC, so noon UTC shows as
    // 17:30, and "XYZ+4" is 4 hours west, so it shows as 08:00.
    void dateRowNamesTheZone() {
        SetZone("XYZ-5:30");
        const QByteArray text = Render({{'R', 0, "A\r"}}, false);
        // UTC is set back before comparing, so a failed comparison, which returns at once, does
        // not leave the other tests in this zone.
        SetZone("UTC");
        QCOMPARE(text, QByteArray("-- 2025-05-01 (UTC+05:30)\n17:30:00.000 RX A\n"));
        SetZone("XYZ+4");
        const QByteArray west = Render({{'S', 0, "A\r"}}, false);
        SetZone("UTC");
        QCOMPARE(west, QByteArray("-- 2025-05-01 (UTC-04:00)\n08:00:00.000 TX A\n"));
    }

    // Every byte value, alone and after each other byte, in both directions:
    // whatever arrives, the text stays safe for an editor.
    void everyByteSequenceIsSafe() {
        // 256 records, one for each first byte a, each holding all 256 pairs (a, b) in 512 bytes;
        // the direction alternates with a's parity and the time is a ms.
        Inputs inputs;
        for (int a = 0; a < 256; ++a) {
            QByteArray pairs;
            for (int b = 0; b < 256; ++b) {
                pairs += char(a);
                pairs += char(b);
            }
            inputs.push_back({a % 2 ? 'R' : 'S', a, pairs});
        }
        QString why;
        QVERIFY2(SafeText(Render(inputs, false), why), qPrintable(why));
    }

    // Each code point as UTF-8, judged by Qt's own Unicode tables: nothing
    // that hides or rearranges text gets through unescaped.
    void everyCodePointIsSafe() {
        QByteArray all;
        // Surrogates are skipped because they have no UTF-8 form.
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF) {
                continue;
            }
            all += QString::fromUcs4(&c, 1).toUtf8();
        }
        // All the text goes as one record with no line end, so it comes out as rows cut at the
        // 4096-byte limit.
        const QByteArray text = Render({{'R', 0, all}}, false);
        QString why;
        QVERIFY2(SafeText(text, why), qPrintable(why));
        // The harmless ones pass as they are.
        QVERIFY(text.contains("磁"));
        QVERIFY(text.contains("\xf0\x9f\x98\x80")); // U+1F600
    }
};

// Called from main.cpp, which runs the object and then deletes it.
QObject* NewReadableTest() {
    return new TestReadable;
}

#include "tst_readable.moc"
