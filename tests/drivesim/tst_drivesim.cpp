/*
 * Tests the simulated drive from the host's side of its pseudo-terminal: line editing and command
 * levels, the sleeping start, RAM load framing and its failure reports, the pause between blocks,
 * the transcript, long listings, unplugging and plugging in again, descriptor cleanup, the
 * symlink, line rates and the command-line program. Most tests start a drive through begin, which
 * also opens a HostSide on its slave, and cleanup destroys the host before the drive. Checks read
 * the drive's replies in order through waitFor and compare its own loadReports or transcript with
 * what was sent.
 */
#include "host_side.h"
#include "tools/drive-sim/DriveSim.h"
#include "tools/drive-sim/HostRate.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <memory>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

using drivesim::DriveSim;
using drivesim::SimOptions;

namespace {

// Without startAwake the drive ignores input until a Ctrl+Z, as asleepUntilCtrlZ shows; most tests
// skip that step.
SimOptions awake() {
    SimOptions o;
    o.terminal.startAwake = true;
    return o;
}

// Bitwise CRC-32, written apart from the drive's table-driven one.
quint32 referenceCrc(const QByteArray& data) {
    // Reflected CRC-32 with polynomial 0xEDB88320, starting from all ones and inverted at the end.
    // The expression 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so
    // the polynomial is applied without a branch. Empty input gives ~0xFFFFFFFF = 0, the 00000000
    // in the empty file row.
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : data) {
        crc ^= static_cast<unsigned char>(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray randomBytes(int size) {
    QByteArray b(size, '\0');
    // The bytes change from run to run, so tests compare them only with values computed from the
    // same bytes.
    for (char& c : b)
        c = static_cast<char>(QRandomGenerator::global()->bounded(256));
    return b;
}

// What the drive echoes for a line: the text with its CR turned into CR LF.
QByteArray echoOf(QByteArray input) {
    // The argument is a copy, so replace leaves the caller's bytes alone; "/2\r" becomes "/2\r\n".
    return input.replace("\r", "\r\n");
}

} // namespace

class TestDriveSim : public QObject {
    Q_OBJECT

    std::unique_ptr<DriveSim> sim_;
    std::unique_ptr<HostSide> host_;

    // Starts a drive and opens its slave; the test fails on either error.
    bool begin(const SimOptions& options) {
        sim_ = std::make_unique<DriveSim>(options);
        std::string error;
        if (!sim_->start(error)) {
            qWarning("start: %s", error.c_str());
            return false;
        }
        // A slave that fails to open makes begin return false, and each caller wraps it in
        // QVERIFY.
        host_ = std::make_unique<HostSide>(sim_->slavePath());
        return host_->isOpen();
    }

private slots:
    void cleanup() {
        host_.reset();
        sim_.reset();
    }

    void linesAndLevels_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("ending");
        // Each input goes in one write, and the reply must come to contain ending. Row by row: the
        // prompt shows the level in force, starting at T; a prefix set in the middle of a line
        // takes effect for what follows it; DEL is echoed as "\b \b", so "MX" followed by DEL runs
        // M; Ctrl+Z throws away the typed "QQ" and gives a fresh prompt.
        QTest::newRow("level change") << QByteArray("/2\r") << QByteArray("/2\r\n2>");
        QTest::newRow("level prefix without CR joins the command")
            << QByteArray("/7O0,,deff\r") << QByteArray("Offset measurement done\r\n7>");
        QTest::newRow("second prefix in one line")
            << QByteArray("/2H2/T\r") << QByteArray("Head 2 selected\r\nT>");
        QTest::newRow("unknown command")
            << QByteArray("/1\rQQ\r") << QByteArray("1>QQ\r\nUnknown command at level 1: QQ\r\n1>");
        QTest::newRow("command of another level")
            << QByteArray("/2\rM\r") << QByteArray("Unknown command at level 2: M\r\n2>");
        QTest::newRow("unknown level")
            << QByteArray("/Q\r") << QByteArray("Unknown level: /Q\r\nT>");
        QTest::newRow("bad arguments")
            << QByteArray("/9\rF,A\r") << QByteArray("Bad arguments: F,A\r\n9>");
        QTest::newRow("rate command after level prefix")
            << QByteArray("/TB625\r") << QByteArray("Line rate now 57600\r\nT>");
        QTest::newRow("backspace edits the line")
            << QByteArray("/1\rMX\x7f\r") << QByteArray("MX\b \b\r\nModel VSD-4000A");
        QTest::newRow("Ctrl+Z drops the typed line")
            << QByteArray("/1\rQQ\x1aM\r") << QByteArray("1>QQ\r\n1>M\r\nModel VSD-4000A");
        QTest::newRow("empty line gives a prompt") << QByteArray("\r\r") << QByteArray("T>\r\nT>");
    }

    void linesAndLevels() {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, ending);
        QVERIFY(begin(awake()));
        QVERIFY(host_->send(input));
        // Percent encoding makes control bytes readable in the failure message.
        QVERIFY2(host_->waitFor(ending), host_->seen().toPercentEncoding().constData());
        // The reply begins with the echo of the first line, line end included.
        const QByteArray firstLine = input.left(input.indexOf('\r') + 1);
        // Lines holding DEL or Ctrl+Z are echoed in other ways (for example "\b \b"), so only
        // plain lines are checked against echoOf.
        if (!firstLine.contains('\x7f') && !firstLine.contains('\x1a'))
            QVERIFY(host_->seen().startsWith(echoOf(firstLine)));
        // Equal counts mean every LF the drive sent followed a CR; a reply with no LF passes.
        QVERIFY(!host_->seen().contains('\n') ||
                host_->seen().count("\r\n") == host_->seen().count('\n'));
    }

    void asleepUntilCtrlZ() {
        QVERIFY(begin(SimOptions{}));
        // A default drive is asleep: neither these commands nor the Ctrl+C in them should get any
        // answer.
        QVERIFY(host_->send("/1\rM\r\x03"));
        QVERIFY(host_->send("\x1a"));
        QVERIFY(host_->waitFor("T>"));
        // An exact match shows that nothing sent before the first Ctrl+Z was echoed or run, and
        // that the level is still T.
        QCOMPARE(host_->seen(), QByteArray("\r\nT>"));
        QVERIFY(host_->send("\x1a"));
        QVERIFY(host_->waitFor("\r\nT>"));
    }

    void ramLoad_data() {
        QTest::addColumn<QByteArray>("opening");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QByteArray>("report");
        // By the reports, the opening e0,0 announces an overlay and h0,0 a CERT table. A frame is
        // name:size[BEGIN], then the data, then [END] and the closing "b,,22\rc\r". A report with
        // ok set ends with a prompt; some failure reports come before the rest of the frame is
        // dropped and have none.
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("idleMs"); // the load's idle limit; 0: the default

        const QByteArray check = "123456789"; // CRC-32 check value CBF43926
        const QByteArray closing = "b,,22\rc\r";
        const QByteArray good = "a.bin:9[BEGIN]" + check + "[END]" + closing;
        QTest::newRow("check value")
            << QByteArray("e0,0\r") << good
            << QByteArray("RAM load ok: overlay \"a.bin\", 9 bytes, CRC32 CBF43926\r\nT>") << true
            << 0;
        // A zero-byte load is valid, and its CRC is 00000000.
        QTest::newRow("empty file")
            << QByteArray("h0,0\r") << "empty.cert:0[BEGIN][END]" + closing
            << QByteArray("RAM load ok: CERT table \"empty.cert\", 0 bytes, CRC32 00000000\r\nT>")
            << true << 0;
        // Control bytes, CR and the end marker inside the data are data.
        const QByteArray tricky = randomBytes(5000) + "\x03\x1a\r[END]" + randomBytes(3000);
        // Since the drive counts the announced size, the [END], CR and control bytes embedded in
        // the 8009 bytes are read as data. The name "f w.bin" shows that a space is accepted.
        QTest::newRow("binary data across many blocks")
            << QByteArray("e0,0\r")
            << "f w.bin:" + QByteArray::number(tricky.size()) + "[BEGIN]" + tricky + "[END]" +
                   closing
            << "RAM load ok: overlay \"f w.bin\", " + QByteArray::number(tricky.size()) +
                   " bytes, CRC32 " +
                   QByteArray::number(referenceCrc(tricky), 16).toUpper().rightJustified(8, '0') +
                   "\r\nT>"
            << true << 0;

        const QByteArray notAlone = "RAM load failed: opening command e0,0 is not alone on its "
                                    "line (level prefix or more commands)\r\n";
        QTest::newRow("opening with a level prefix")
            << QByteArray("/1e0,0\r") << good << notAlone << false << 0;
        QTest::newRow("opening with more after it")
            << QByteArray("e0,0/T\r") << good << notAlone << false << 0;
        QTest::newRow("header without size")
            << QByteArray("e0,0\r") << QByteArray("fw.bin[BEGIN]0123[END]")
            << QByteArray("RAM load failed: header is not name:size[BEGIN]\r\n") << false << 0;
        // "04" has the value 4 but is still refused, so a size must be written without a leading
        // zero.
        QTest::newRow("header with leading zero")
            << QByteArray("e0,0\r") << QByteArray("fw.bin:04[BEGIN]0123[END]")
            << QByteArray("RAM load failed: header is not name:size[BEGIN]\r\n") << false << 0;
        QTest::newRow("header cut by CR")
            << QByteArray("e0,0\r") << QByteArray("fw.bin:4\r")
            << QByteArray("RAM load failed: header is not name:size[BEGIN]\r\n") << false << 0;
        QTest::newRow("header name with a Linux path")
            << QByteArray("e0,0\r") << "/home/op/fw.bin:9[BEGIN]" + check + "[END]" + closing
            << QByteArray("RAM load failed: header name holds a path: \"/home/op/fw.bin\"\r\n")
            << false << 0;
        QTest::newRow("header name with a Windows path")
            << QByteArray("h0,0\r") << "C:\\dir\\fw.bin:9[BEGIN]" + check + "[END]" + closing
            << QByteArray("RAM load failed: header name holds a path: \"C:\\dir\\fw.bin\"\r\n")
            << false << 0;
        QTest::newRow("header name with a control byte")
            << QByteArray("e0,0\r") << "fw\x1b.bin:9[BEGIN]" + check + "[END]" + closing
            << QByteArray("RAM load failed: header name holds a control byte: \"fw\\x1B.bin\"\r\n")
            << false << 0;
        // The fifth data byte is '4' where "[END]" should begin, so the load fails at once and
        // needs no idle limit.
        QTest::newRow("more data than announced")
            << QByteArray("e0,0\r") << QByteArray("fw.bin:4[BEGIN]012345[END]")
            << QByteArray("RAM load failed: no [END] after 4 bytes\r\n") << false << 0;
        // Ten bytes, then [END] and the closing (10 + 5 + 8 = 23 bytes), arrive against the 100
        // announced. The drive keeps waiting for the rest, so only the 300 ms idle limit ends the
        // load.
        QTest::newRow("less data than announced")
            << QByteArray("e0,0\r") << QByteArray("fw.bin:100[BEGIN]0123456789[END]b,,22\rc\r")
            << QByteArray("RAM load failed: size mismatch: header says 100 bytes, [END] came "
                          "after 10\r\nT>")
            << false << 300;
        QTest::newRow("closing commands missing")
            << QByteArray("e0,0\r") << "a.bin:9[BEGIN]" + check + "[END]"
            << QByteArray("RAM load failed: closing commands missing after [END]\r\nT>") << false
            << 300;
        QTest::newRow("second closing command missing")
            << QByteArray("e0,0\r") << "a.bin:9[BEGIN]" + check + "[END]b,,22\r"
            << QByteArray("RAM load failed: closing commands missing after [END], got only "
                          "\"b,,22\\r\"\r\nT>")
            << false << 300;
        // The load fails as soon as the first closing line differs, and the report shows only "c",
        // what came before the CR.
        QTest::newRow("closing commands swapped")
            << QByteArray("e0,0\r") << "a.bin:9[BEGIN]" + check + "[END]c\rb,,22\r"
            << QByteArray("RAM load failed: closing commands wrong after [END]: wanted "
                          "\"b,,22\\rc\\r\", got \"c\"\r\n")
            << false << 0;
        QTest::newRow("closing commands without CR")
            << QByteArray("e0,0\r") << "a.bin:9[BEGIN]" + check + "[END]b,,22c"
            << QByteArray("RAM load failed: closing commands wrong after [END]: wanted "
                          "\"b,,22\\rc\\r\", got \"b,,22c\"\r\n")
            << false << 0;
        // The closing stops one byte short, so, as in the two rows above, only the idle limit ends
        // the load.
        QTest::newRow("last CR missing")
            << QByteArray("e0,0\r") << "a.bin:9[BEGIN]" + check + "[END]b,,22\rc"
            << QByteArray("RAM load failed: closing commands missing after [END], got only "
                          "\"b,,22\\rc\"\r\nT>")
            << false << 300;
    }

    void ramLoad() {
        QFETCH(QByteArray, opening);
        QFETCH(QByteArray, frame);
        QFETCH(QByteArray, report);
        QFETCH(bool, ok);
        QFETCH(int, idleMs);
        SimOptions options = awake();
        // Only a transfer that stops short needs the idle limit to end it; the
        // others keep the default so that a slow machine cannot trip it.
        if (idleMs > 0)
            options.terminal.loadIdleLimit = std::chrono::milliseconds(idleMs);
        QVERIFY(begin(options));
        QVERIFY(host_->send(opening));
        // The echo of the opening, with its CR turned into CR LF, must come before the frame is
        // sent.
        QVERIFY(host_->waitFor(opening.replace("\r", "\r\n")));
        QVERIFY(host_->send(frame));
        QVERIFY2(host_->waitFor(report), host_->seen().toPercentEncoding().constData());
        // The rest of a broken transfer is dropped, not run; Ctrl+Z ends that.
        QVERIFY(host_->send("\x1a"));
        QVERIFY(host_->waitFor("\r\n"));
        QVERIFY(host_->waitFor(">"));
        QVERIFY(!host_->seen().contains("Unknown"));
        QVERIFY(!host_->seen().contains("Buffer"));

        const auto reports = sim_->loadReports();
        // Each load gives exactly one report, whether it succeeded or failed, and a report has an
        // error text only when it failed.
        QCOMPARE(reports.size(), std::size_t(1));
        QCOMPARE(reports[0].ok, ok);
        QCOMPARE(reports[0].error.empty(), ok);
        // Typed afterwards, the closing commands answer by what the buffer holds.
        QVERIFY(host_->send("b,,22\rc\r"));
        // Buffer 22 holds the image only after a good load, so the same commands answer
        // differently in the two cases.
        QVERIFY(host_->waitFor(ok ? "Buffer 22 checked, CRC32 " : "Buffer 22 holds no image"));
        QVERIFY(host_->waitFor("c\r\nBuffer closed\r\n"));
    }

    // Blocks are counted in the host port's 2048 bytes from the first data
    // byte; each must start at least the gap after the bytes before it.
    void pacing_data() {
        QTest::addColumn<int>("gapMs");
        // Before block 0, block 1, ...; -1: in one write with the bytes before.
        // The last block holds 100 bytes, the others 2048.
        QTest::addColumn<QList<int>>("pausesMs");
        QTest::addColumn<QString>("error"); // the report's, as a pattern; empty: ok
        // Sleeps only overshoot; a pass needs the drive to read promptly
        // enough, hence the margin.
        QTest::newRow("paced blocks") << 20 << QList<int>{200, 200, 200} << QString();
        // The first fault is reported, once the load has ended.
        QTest::newRow("block 0 with the header")
            << 500 << QList<int>{-1, 0, 0}
            << R"(block 0 began \d+\.\d ms after the header \(at least 500\.0 ms wanted\))";
        // With -1, block 1 goes out in the same write as block 0, so it starts almost at once
        // after block 0 and well under 500 ms.
        QTest::newRow("two blocks in one write")
            << 500 << QList<int>{600, -1, 600}
            << R"(block 1 began \d+\.\d ms after block 0 \(at least 500\.0 ms wanted\))";
        // A pause of 0 writes block 2 at once after block 1, without the 600 ms that went before
        // the others.
        QTest::newRow("block written straight after the one before")
            << 500 << QList<int>{600, 600, 0}
            << R"(block 2 began \d+\.\d ms after block 1 \(at least 500\.0 ms wanted\))";
    }

    void pacing() {
        QFETCH(int, gapMs);
        QFETCH(QList<int>, pausesMs);
        QFETCH(QString, error);
        SimOptions options = awake();
        options.terminal.minBlockGap = std::chrono::milliseconds(gapMs);
        QVERIFY(begin(options));
        // With n pauses the image is (n - 1) * 2048 + 100 bytes; three pauses give 4196 bytes,
        // split into blocks of 2048, 2048 and 100.
        const QByteArray data = randomBytes(static_cast<int>(pausesMs.size() - 1) * 2048 + 100);
        QVERIFY(host_->send("e0,0\r"));
        QVERIFY(host_->waitFor("Ready for overlay image\r\n"));
        QByteArray pending = "p.bin:" + QByteArray::number(data.size()) + "[BEGIN]";
        // pending collects bytes until a block's pause is zero or more: then what came before goes
        // out, the sleep follows, and the block is appended to be sent later. A -1 leaves the
        // block in the same write as the bytes before it. The last block goes out with the trailer
        // after the loop.
        for (int block = 0; block < pausesMs.size(); ++block) {
            if (pausesMs[block] >= 0) {
                QVERIFY(host_->send(pending));
                pending.clear();
                QTest::qSleep(pausesMs[block]);
            }
            pending += data.mid(block * 2048, 2048);
        }
        QVERIFY(host_->send(pending + "[END]b,,22\rc\r"));
        QVERIFY2(host_->waitFor(error.isEmpty() ? "RAM load ok" : "RAM load failed: "),
                 host_->seen().toPercentEncoding().constData());
        QVERIFY(host_->send("\x1a"));
        QVERIFY(host_->waitFor("\r\nT>"));
        QVERIFY(!host_->seen().contains("Unknown"));
        const auto reports = sim_->loadReports();
        QCOMPARE(reports.size(), std::size_t(1));
        QCOMPARE(reports[0].ok, error.isEmpty());
        const QString why = QString::fromStdString(reports[0].error);
        // The ^ and $ make the pattern match the whole error text, and an empty pattern matches
        // only an empty error, that is, a successful load.
        QVERIFY2(QRegularExpression('^' + error + '$').match(why).hasMatch(), qPrintable(why));
    }

    void transcriptHoldsEveryByte() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        SimOptions options;
        options.keepTranscript = true;
        options.transcriptFile = dir.filePath("transcript.bin").toStdString();
        // The drive starts asleep here, so the transcript is checked across the sleeping state,
        // the Ctrl+Z that wakes it, a load and plain commands.
        QVERIFY(begin(options));

        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all.append(char(i));
        const QByteArray payload = randomBytes(3000);
        const QByteArray sent =
            all + "\x1a/1\re0,0\rx:3000[BEGIN]" + payload + "[END]b,,22\rc\rj\r";
        // Sent in uneven pieces, as a host's writes would be.
        for (qsizetype at = 0; at < sent.size(); at += 777)
            QVERIFY(host_->send(sent.mid(at, 777)));
        QVERIFY(host_->waitFor("Link check ok\r\n1>"));

        // The bytes kept in memory and those written to the file must both equal what was sent,
        // byte for byte, with nothing added for echoes or for the drive's state.
        QCOMPARE(QByteArray::fromStdString(sim_->transcript()), sent);
        QFile file(dir.filePath("transcript.bin"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), sent);
        sim_->clearTranscript();
        QVERIFY(sim_->transcript().empty());
    }

    void longListing_data() {
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("stop");
        QTest::newRow("arrives whole") << 3000 << false;
        // Ten million entries cannot all arrive within the wait, so the only way this row finishes
        // is the Ctrl+C.
        QTest::newRow("Ctrl+C stops it") << 10'000'000 << true;
    }

    void longListing() {
        QFETCH(int, entries);
        QFETCH(bool, stop);
        SimOptions options = awake();
        options.terminal.listingLines = std::size_t(entries);
        QVERIFY(begin(options));
        QVERIFY(host_->send("/1\rN9\r"));
        QVERIFY(
            host_->waitFor("Factory defect list: " + QByteArray::number(entries) + " entries\r\n"));
        if (stop) {
            QVERIFY(host_->waitFor("\r\n    20  cyl"));
            QVERIFY(host_->send("\x03"));
            QVERIFY(host_->waitFor("Stopped by operator\r\n1>"));
        } else {
            QVERIFY(host_->waitFor("End of list, 3000 entries\r\n1>"));
        }
        // Entries come whole and in order, from 1 up to where the list ended.
        const QByteArray& seen = host_->seen();
        // Adding 10 skips " entries\r\n": one space, seven letters and CR LF.
        const qsizetype first = seen.indexOf(" entries\r\n") + 10;
        // Splitting at LF leaves each entry line ending in CR, which the loop checks; the first
        // field, once trimmed, is the entry's number, counted from 1.
        const QList<QByteArray> lines = seen.mid(first).split('\n');
        int count = 0;
        for (const QByteArray& line : lines) {
            // The first line that is not an entry, such as "End of list" or "Stopped by operator",
            // ends the count.
            if (!line.contains("  cyl "))
                break;
            ++count;
            QCOMPARE(line.trimmed().split(' ').first().toInt(), count);
            QVERIFY(line.endsWith('\r'));
        }
        // At least 20 entries, since entry 20 was seen before the Ctrl+C, and fewer than the whole
        // list.
        if (stop)
            QVERIFY(count >= 20 && count < entries);
        else
            QCOMPARE(count, entries);
        // After the list ends or is stopped, the drive still takes commands at level 1.
        QVERIFY(host_->send("j\r"));
        QVERIFY(host_->waitFor("j\r\nLink check ok\r\n1>"));
    }

    void hostReopensAndDriveIsUnplugged() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::string link = dir.filePath("drive").toStdString();
        SimOptions options = awake();
        options.symlinkPath = link;
        QVERIFY(begin(options));
        // The symlink points at the current slave, and the host opens the drive through it from
        // here on.
        QCOMPARE(QFile::symLinkTarget(QString::fromStdString(link)),
                 QString::fromStdString(sim_->slavePath()));

        // The host closes its port and opens it again: the drive carries on.
        QVERIFY(host_->send("/9\r"));
        QVERIFY(host_->waitFor("9>"));
        // The new HostSide opens through the link before the assignment closes the old descriptor.
        // The 9> prompt after Ctrl+Z shows that the level set before survived the reopen.
        host_ = std::make_unique<HostSide>(link);
        QVERIFY(host_->isOpen());
        QVERIFY(host_->send("\x1a"));
        QVERIFY(host_->waitFor("\r\n9>"));

        // Pulled: the host's end hangs up and the link goes away.
        sim_->unplug();
        QVERIFY(!sim_->running());
        // waitForHangup counts both POLLHUP and EIO as the host end hanging up.
        QVERIFY(host_->waitForHangup());
        QVERIFY(!QFile::exists(QString::fromStdString(link)));
        QVERIFY(sim_->slavePath().empty());

        // Back: a new pty under the same link, the drive still at its level.
        std::string error;
        QVERIFY2(sim_->plugIn(error), error.c_str());
        // A second plugIn while already plugged in fails.
        QVERIFY(!sim_->plugIn(error));
        QCOMPARE(QFile::symLinkTarget(QString::fromStdString(link)),
                 QString::fromStdString(sim_->slavePath()));
        host_ = std::make_unique<HostSide>(link);
        QVERIFY(host_->isOpen());
        QVERIFY(host_->send("\x1a"));
        QVERIFY(host_->waitFor("\r\n9>"));

        sim_->stop();
        QVERIFY(!QFile::exists(QString::fromStdString(link)));
    }

    void cyclesLeaveNoDescriptorBehind() {
        // Counts the entries in /proc/self/fd, so this test runs only where Linux procfs is
        // present.
        const auto openFds = [] { return QDir("/proc/self/fd").count(); };
        const auto before = openFds();
        {
            DriveSim sim(awake());
            std::string error;
            QVERIFY2(sim.start(error), error.c_str());
            // Twenty unplug and plugIn cycles, then a working session, all inside the block; once
            // sim and host are destroyed, the count of descriptors must be back to what it was
            // before.
            for (int i = 0; i < 20; ++i) {
                sim.unplug();
                QVERIFY2(sim.plugIn(error), error.c_str());
            }
            HostSide host(sim.slavePath());
            QVERIFY(host.send("/2\r"));
            QVERIFY(host.waitFor("2>"));
        }
        QCOMPARE(openFds(), before);
    }

    void refusesToReplaceAFile() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("precious");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep");
        f.close();
        SimOptions options;
        options.symlinkPath = path.toStdString();
        DriveSim sim(options);
        std::string error;
        // An ordinary file where the link should go makes start fail with a message, and the file
        // keeps its contents.
        QVERIFY(!sim.start(error));
        QVERIFY(!error.empty());
        QVERIFY(!sim.running());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("keep"));
    }

    void pacedLineCarriesEverything_data() {
        QTest::addColumn<unsigned>("fixedRate");
        QTest::newRow("rate given") << 115200u;
        QTest::newRow("rate of the host") << 0u;
    }

    void pacedLineCarriesEverything() {
        QFETCH(unsigned, fixedRate);
        SimOptions options = awake();
        // A fixed rate of 0 means the drive follows the rate the host sets, which is 115200 below
        // in both rows.
        options.lineRate = fixedRate;
        options.followHostRate = fixedRate == 0;
        QVERIFY(begin(options));
        termios t{};
        QCOMPARE(tcgetattr(host_->fd(), &t), 0);
        cfsetspeed(&t, B115200);
        QCOMPARE(tcsetattr(host_->fd(), TCSANOW, &t), 0);

        const QByteArray payload = randomBytes(2500);
        // Everything goes in one write: the rate command, the opening, 2500 bytes of data and the
        // closing. A correct CRC shows that the paced line carried every byte in order.
        QVERIFY(host_->send("/TB1152\re0,0\rp.bin:2500[BEGIN]" + payload + "[END]b,,22\rc\r"));
        QVERIFY(host_->waitFor("Line rate now 115200\r\nT>"));
        QVERIFY(host_->waitFor(
            "RAM load ok: overlay \"p.bin\", 2500 bytes, CRC32 " +
            QByteArray::number(referenceCrc(payload), 16).toUpper().rightJustified(8, '0')));
    }

    void commandLineProgram() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString link = dir.filePath("drive");
        const QString transcript = dir.filePath("t.bin");
        QProcess sim;
        // VORNIK_DRIVE_SIM_EXE names the program to run; the first line it prints is the slave
        // path.
        sim.start(VORNIK_DRIVE_SIM_EXE, {"--link", link, "--transcript", transcript, "--rate",
                                         "115200", "--list-lines", "50"});
        QVERIFY(sim.waitForReadyRead(20000));
        const QByteArray path = sim.readLine().trimmed();
        QVERIFY(path.startsWith("/dev/"));
        QCOMPARE(QFile::symLinkTarget(link).toUtf8(), path);

        HostSide host(link.toStdString());
        QVERIFY(host.isOpen());
        // The program starts asleep, so a Ctrl+Z comes first; 50 entries is the length set by
        // --list-lines.
        QVERIFY(host.send("\x1a/1\rN9\r"));
        QVERIFY(host.waitFor("End of list, 50 entries\r\n1>"));

        // terminate sends SIGTERM; the program must exit with code 0, remove the link and leave a
        // transcript holding exactly the bytes sent.
        sim.terminate();
        QVERIFY(sim.waitForFinished(20000));
        QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
        QCOMPARE(sim.exitCode(), 0);
        QVERIFY(!QFile::exists(link));
        QFile file(transcript);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("\x1a/1\rN9\r"));
    }

    void commandLineMistakes_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("unknown option") << QStringList{"--frobnicate"};
        QTest::newRow("missing value") << QStringList{"--rate"};
        QTest::newRow("rate not a number") << QStringList{"--rate", "fast"};
        QTest::newRow("two ways to pace") << QStringList{"--rate", "9600", "--follow-rate"};
        QTest::newRow("gap check on a paced line")
            << QStringList{"--follow-rate", "--min-block-gap", "10"};
        QTest::newRow("gap not a number") << QStringList{"--min-block-gap", "10ms"};
    }

    void commandLineMistakes() {
        QFETCH(QStringList, arguments);
        QProcess sim;
        sim.start(VORNIK_DRIVE_SIM_EXE, arguments);
        QVERIFY(sim.waitForFinished(20000));
        // Each mistake gives exit code 2 and "usage:" on stderr, with nothing on stdout.
        QCOMPARE(sim.exitCode(), 2);
        QVERIFY(sim.readAllStandardOutput().isEmpty());
        QVERIFY(sim.readAllStandardError().contains("usage:"));
    }

    // The rate the host sets on its end is readable from the drive's end.
    void hostRateSeenThroughMaster_data() {
        QTest::addColumn<int>("speed");
        QTest::addColumn<unsigned>("rate");
        // The B constants travel through the test data as int and are turned back into speed_t
        // below.
        QTest::newRow("9600") << int(B9600) << 9600u;
        QTest::newRow("57600") << int(B57600) << 57600u;
        QTest::newRow("115200") << int(B115200) << 115200u;
    }

    void hostRateSeenThroughMaster() {
        QFETCH(int, speed);
        QFETCH(unsigned, rate);
        // A pseudo-terminal pair opened here without DriveSim, so only hostLineRate is tested: the
        // rate is set on the slave and read back through the master.
        const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        QVERIFY(master >= 0);
        QVERIFY(grantpt(master) == 0 && unlockpt(master) == 0);
        HostSide slave(ptsname(master));
        QVERIFY(slave.isOpen());
        termios t{};
        QCOMPARE(tcgetattr(slave.fd(), &t), 0);
        cfsetspeed(&t, speed_t(speed));
        QCOMPARE(tcsetattr(slave.fd(), TCSANOW, &t), 0);
        const unsigned seen = drivesim::hostLineRate(master);
        ::close(master);
        QCOMPARE(seen, rate);
    }
};

QTEST_GUILESS_MAIN(TestDriveSim)
#include "tst_drivesim.moc"
