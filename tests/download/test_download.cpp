// The download engine against a scripted port, a fake clock and real files.
#include "commands/DownloadCommands.h"
#include "download/BlockPlan.h"
#include "download/DownloadFile.h"
#include "download/RamDownload.h"

#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using download::RamDownload;
using State = RamDownload::State;
using namespace std::chrono_literals;

namespace {

// The output buffer size given to each RamDownload. The framing rows show it is also the block
// size: a 5000-byte file goes out as 2048, 2048 and 904.
constexpr int kOutBuf = 2048;
// The message carried by both exceptions the port throws. The download's ErrorText must show it
// unchanged.
const char* const kWriteError = "Ошибка записи в порт";

// Records every write that succeeds; write number failAt (from 0) throws,
// as a port whose device has gone when gone is set.
class ScriptedPort : public download::DownloadPort {
public:
    // The failing write is not recorded, so writes.size() stays at failAt and every later write
    // throws as well.
    void Write(std::string_view bytes) override {
        if (static_cast<int>(writes.size()) == failAt) {
            if (gone)
                throw download::PortGone(kWriteError);
            throw std::runtime_error(kWriteError);
        }
        writes.emplace_back(bytes);
        // onWrite runs inside Write, before it returns. Tests use it to raise the transmit-empty
        // event or to move the clock while a write is in progress.
        if (onWrite)
            onWrite();
    }
    std::vector<std::string> writes;
    // -1 never equals a size, so by default no write fails.
    int failAt = -1;
    bool gone = false;
    std::function<void()> onWrite;
};

// A clock that moves only when a test sets now. Fn's lambda holds this, so the clock must outlive
// the download; it does, because each test declares it first.
struct FakeClock {
    RamDownload::Clock::time_point now{};
    std::function<RamDownload::Clock::time_point()> Fn() {
        return [this] { return now; };
    }
};

// Counts the entries of /proc/self/fd, which exists only on Linux. The iterator's own descriptor
// is counted the same way on every call, so equal counts before and after show that the download
// closed its file.
int OpenFds() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// Zero bytes included, no period that a block size would hide.
std::string Pattern(std::size_t size) {
    // Byte i is (i*31 + i/251) & 0xff. Byte 0 is zero, and byte 2048 is 8 rather than 0, because
    // the i/251 term breaks the 256-byte period that i*31 alone would have.
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 31 + i / 251) & 0xff);
    return bytes;
}

// Writes the bytes to the named file in the directory and returns its full path. A failed open or
// a short write stops the run.
std::string WriteFile(const QTemporaryDir& dir, const char* name, const std::string& bytes) {
    const std::string path = dir.filePath(name).toStdString();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
        qFatal("cannot write %s", path.c_str());
    std::fclose(f);
    return path;
}

// Answers every paced write with its transmit-empty event, and lets the
// pause after it pass, until the end.
void DriveToEnd(RamDownload& download, std::atomic<bool>& flag, FakeClock& clock) {
    // Each round raises the transmit-empty event, polls so the download sees the drain and starts
    // its pause, moves the clock past the pause and polls again for the next write. The loop ends
    // on any state other than Sending, such as Done, Failed or AwaitingFile.
    while (download.GetState() == State::Sending) {
        flag = true;
        download.Poll();
        clock.now += download::kBlockPause;
        download.Poll();
    }
}

} // namespace

// Each test builds a RamDownload over a ScriptedPort and an atomic flag that stands for the port's
// transmit-empty event, usually with a FakeClock, and then calls Poll to move it on. dir_ is a
// single temporary directory shared by every test.
class TestDownload : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;

private slots:
    void baseName_data();
    void baseName();
    void fixedTexts();
    void framing_data();
    void framing();
    void pacing();
    void pauseCountsFromTheDrain();
    void drainLimit();
    void stop();
    void nameRefused_data();
    void nameRefused();
    void progress();
    void progressText_data();
    void progressText();
    void onTheLine_data();
    void onTheLine();
    void failedWrite_data();
    void failedWrite();
    void refused_data();
    void refused();
    void cancel();
    void abort();
    void plan_data();
    void plan();
    void largeFile();
};

// The base name is whatever follows the last '/', '\\' or ':'. A path ending in a separator gives
// an empty name, and a lone space counts as a name.
void TestDownload::baseName_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("base");
    QTest::newRow("slash") << "/home/op/fw/ovl.bin"
                           << "ovl.bin";
    QTest::newRow("backslash") << "C:\\fw\\ovl.bin"
                               << "ovl.bin";
    QTest::newRow("drive colon") << "C:ovl.bin"
                                 << "ovl.bin";
    QTest::newRow("last of mixed") << "a\\b/c:d.bin"
                                   << "d.bin";
    QTest::newRow("colon after slash") << "/tmp/x:y"
                                       << "y";
    QTest::newRow("no directory") << "ovl.bin"
                                  << "ovl.bin";
    QTest::newRow("trailing slash") << "/tmp/"
                                    << "";
    QTest::newRow("space name") << " "
                                << " ";
}

void TestDownload::baseName() {
    QFETCH(QString, path);
    QFETCH(QString, base);
    QCOMPARE(QString::fromStdString(commands::DownloadBaseName(path.toStdString())), base);
    // The header is the base name, a colon, the size and [BEGIN]. "/tmp/" gives ":0[BEGIN]".
    QCOMPARE(commands::DownloadHeader(path.toStdString(), 0), base.toStdString() + ":0[BEGIN]");
}

void TestDownload::fixedTexts() {
    QCOMPARE(commands::DownloadOpening(commands::DownloadKind::Overlay), std::string("e0,0\r"));
    QCOMPARE(commands::DownloadOpening(commands::DownloadKind::CertTable), std::string("h0,0\r"));
    // A size of 2^32 appears whole, so the header's size is not cut to 32 bits.
    QCOMPARE(commands::DownloadHeader("/d/f.bin", 4294967296ULL),
             std::string("f.bin:4294967296[BEGIN]"));
    QCOMPARE(commands::DownloadEnd(), std::string("[END]"));
    const auto closing = commands::DownloadClosing();
    QCOMPARE(closing[0], std::string("b,,22\r"));
    QCOMPARE(closing[1], std::string("c\r"));
}

// The block lengths for each file size. An empty file still gives one block of zero bytes, and
// 5000 = 2048 + 2048 + 904.
void TestDownload::framing_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<int>>("blocks");
    QTest::addColumn<bool>("cert");
    QTest::newRow("empty") << 0 << QList<int>{0} << false;
    QTest::newRow("one byte") << 1 << QList<int>{1} << false;
    QTest::newRow("exactly one block") << 2048 << QList<int>{2048} << false;
    QTest::newRow("one byte over") << 2049 << QList<int>{2048, 1} << false;
    QTest::newRow("two full blocks") << 4096 << QList<int>{2048, 2048} << false;
    QTest::newRow("short last block") << 5000 << QList<int>{2048, 2048, 904} << false;
    QTest::newRow("cert table") << 5000 << QList<int>{2048, 2048, 904} << true;
}

// The full write sequence is the opening command, the header, each block in file order, then [END]
// and the two closing commands.
void TestDownload::framing() {
    QFETCH(int, size);
    QFETCH(QList<int>, blocks);
    QFETCH(bool, cert);
    const std::string bytes = Pattern(static_cast<std::size_t>(size));
    const std::string path = WriteFile(dir_, "fw.bin", bytes);
    ScriptedPort port;
    FakeClock clock;
    std::atomic<bool> flag{false};
    RamDownload download(port, flag, kOutBuf, clock.Fn());

    download.Begin(cert ? commands::DownloadKind::CertTable : commands::DownloadKind::Overlay);
    download.Start(path);
    QCOMPARE(download.BlockCount(), blocks.size());
    DriveToEnd(download, flag, clock);
    QCOMPARE(download.GetState(), State::Done);
    QCOMPARE(download.BlocksSent(), blocks.size());
    QVERIFY(download.ErrorText().empty());

    // The expected writes are built from the same pattern; the opening command depends on the
    // kind.
    std::vector<std::string> expected{cert ? "h0,0\r" : "e0,0\r",
                                      "fw.bin:" + std::to_string(size) + "[BEGIN]"};
    std::size_t offset = 0;
    for (int length : blocks) {
        expected.push_back(bytes.substr(offset, static_cast<std::size_t>(length)));
        offset += static_cast<std::size_t>(length);
    }
    // The rows' lengths must add up to the file size, which guards the table itself.
    QCOMPARE(offset, bytes.size());
    for (const char* tail : {"[END]", "b,,22\r", "c\r"})
        expected.emplace_back(tail);
    QCOMPARE(port.writes, expected);
}

// Walks through the pacing step by step. A block goes out only after the previous write's
// transmit-empty event and then a full kBlockPause; waiting without the event never releases it.
void TestDownload::pacing() {
    const std::string bytes = Pattern(5000);
    const std::string path = WriteFile(dir_, "paced.bin", bytes);
    ScriptedPort port;
    FakeClock clock;
    std::atomic<bool> flag{false};
    RamDownload download(port, flag, kOutBuf, clock.Fn());

    download.Begin(commands::DownloadKind::Overlay);
    flag = true; // the opening command's own event, before the header
    download.Poll();
    QCOMPARE(port.writes.size(), 1u);

    // Start writes the header at once, so the count reaches 2.
    download.Start(path);
    QCOMPARE(port.writes.size(), 2u);
    clock.now += 50ms;
    download.Poll();
    QCOMPARE(port.writes.size(), 2u); // that stale event does not release block 0

    // The header has drained; block 0 waits out the pause after it.
    flag = true;
    download.Poll();
    QCOMPARE(port.writes.size(), 2u);
    // One microsecond short of the pause, nothing goes out.
    clock.now += download::kBlockPause - 1us;
    download.Poll();
    QCOMPARE(port.writes.size(), 2u);
    clock.now += 1us;
    download.Poll();
    QCOMPARE(port.writes.size(), 3u);
    QCOMPARE(port.writes.back(), bytes.substr(0, 2048));
    clock.now += 1s;
    download.Poll();
    QCOMPARE(port.writes.size(), 3u); // no drain yet, however long it takes
    QCOMPARE(download.BlocksSent(), 1);

    // An event raised while the write itself is in progress counts.
    port.onWrite = [&] { flag = true; };
    flag = true;
    download.Poll();
    clock.now += download::kBlockPause;
    download.Poll();
    QCOMPARE(port.writes.size(), 4u);
    port.onWrite = nullptr;

    // The last block carries the end marker and both closing commands with it.
    download.Poll();
    QCOMPARE(port.writes.size(), 4u);
    clock.now += download::kBlockPause;
    download.Poll();
    QCOMPARE(download.GetState(), State::Done);
    // Eight writes: the opening, the header, three blocks, [END] and the two closing commands. The
    // last four all come from the one poll that ends the pause.
    QCOMPARE(port.writes.size(), 8u);
    QCOMPARE(port.writes[4], bytes.substr(4096));
    QCOMPARE(port.writes[5], std::string("[END]"));

    // After Done, a further event writes nothing.
    flag = true;
    download.Poll();
    QCOMPARE(port.writes.size(), 8u);
}

// A write returns long before its bytes have left; the pause runs from the
// port's report that they have, and the timer is told when it ends.
void TestDownload::pauseCountsFromTheDrain() {
    const std::string path = WriteFile(dir_, "p.bin", Pattern(3000));
    ScriptedPort port;
    FakeClock clock;
    std::atomic<bool> flag{false};
    RamDownload download(port, flag, kOutBuf, clock.Fn());
    download.Begin(commands::DownloadKind::Overlay);
    download.Start(path);
    clock.now += 3ms;
    flag = true;
    download.Poll();
    // The wake time is the event's time plus kBlockPause, not the header write's time, which was 3
    // ms earlier.
    QCOMPARE(*download.WakeAt(), clock.now + download::kBlockPause);
    clock.now += download::kBlockPause;
    download.Poll();
    QCOMPARE(download.BlocksSent(), 1);

    const auto blockWritten = clock.now;
    clock.now += 178ms; // 2048 bytes on the line at 115200 bit/s
    flag = true;
    download.Poll();
    QCOMPARE(download.BlocksSent(), 1);
    // Counted from the drain: one millisecond before drain plus pause, the last block is still
    // held back.
    clock.now = blockWritten + 178ms + download::kBlockPause - 1ms;
    download.Poll();
    QCOMPARE(download.BlocksSent(), 1);
    QCOMPARE(*download.WakeAt(), blockWritten + 178ms + download::kBlockPause);
    clock.now = *download.WakeAt();
    download.Poll();
    QCOMPARE(download.GetState(), State::Done);
}

// The wait for a drain is bounded for each write. Both bounds below fit 1000 ms plus 100 ms per
// byte written: 17 header bytes give 2700 ms, and a 2048-byte block gives 205800 ms. Past the
// bound the download fails, closes its file and ignores later events.
void TestDownload::drainLimit() {
    const std::string path = WriteFile(dir_, "f.bin", Pattern(5000));
    const int fdsBefore = OpenFds();
    ScriptedPort port;
    FakeClock clock;
    std::atomic<bool> flag{false};
    RamDownload download(port, flag, kOutBuf, clock.Fn());
    // Each write blocks for a while; the limit runs from its return.
    port.onWrite = [&] { clock.now += 500ms; };

    // Each of the two writes moves the clock by 500 ms, so the header write returns at 1000 ms.
    const auto headerDone = clock.now + 1000ms; // opening and header writes
    download.Begin(commands::DownloadKind::Overlay);
    download.Start(path);
    QVERIFY(download.WakeAt().has_value());
    QCOMPARE(*download.WakeAt(), headerDone + 2700ms); // "f.bin:5000[BEGIN]" is 17 bytes

    // Exactly at the bound the download still waits; one millisecond later it fails.
    clock.now = headerDone + 2700ms;
    download.Poll();
    QCOMPARE(download.GetState(), State::Sending);
    flag = true;
    download.Poll();
    clock.now += download::kBlockPause;
    download.Poll(); // block 0, 2048 bytes
    QCOMPARE(download.BlocksSent(), 1);
    // Block 0's write returns 500 ms after the poll that made it, and its bound counts from that
    // moment.
    const auto blockDone = headerDone + 2700ms + download::kBlockPause + 500ms;
    QCOMPARE(*download.WakeAt(), blockDone + 205800ms);

    clock.now = blockDone + 205800ms;
    download.Poll();
    QCOMPARE(download.GetState(), State::Sending);
    clock.now += 1ms;
    download.Poll();
    QCOMPARE(download.GetState(), State::Failed);
    // The message counts blocks from 1. The first of three blocks, sent as block 0, is the one
    // that never drained.
    QCOMPARE(download.ErrorText(),
             std::string("The port did not finish sending within 205800 ms (block 1 of 3)"));
    QVERIFY(!download.WakeAt());
    QCOMPARE(OpenFds(), fdsBefore);

    // After the failure, an event writes nothing more.
    flag = true;
    download.Poll();
    QCOMPARE(port.writes.size(), 3u);
}

void TestDownload::failedWrite_data() {
    // Writes of a 5000-byte file: 0 opening, 1 header, 2..4 blocks, 5 "[END]",
    // 6 "b,,22", 7 "c". gone: the device has gone (cable pulled), which is
    // the loss of the port rather than a failed write.
    QTest::addColumn<int>("failAt");
    QTest::addColumn<int>("blocksSent");
    QTest::addColumn<bool>("gone");
    QTest::newRow("opening") << 0 << 0 << false;
    QTest::newRow("header") << 1 << 0 << false;
    QTest::newRow("middle block") << 3 << 1 << false;
    QTest::newRow("end marker") << 5 << 3 << false;
    QTest::newRow("last closing command") << 7 << 3 << false;
    QTest::newRow("opening, device gone") << 0 << 0 << true;
    QTest::newRow("header, device gone") << 1 << 0 << true;
    QTest::newRow("middle block, device gone") << 3 << 1 << true;
    QTest::newRow("closing command, device gone") << 6 << 3 << true;
}

void TestDownload::failedWrite() {
    QFETCH(int, failAt);
    QFETCH(int, blocksSent);
    QFETCH(bool, gone);
    const std::string path = WriteFile(dir_, "f.bin", Pattern(5000));
    const int fdsBefore = OpenFds();
    ScriptedPort port;
    port.failAt = failAt;
    port.gone = gone;
    FakeClock clock;
    std::atomic<bool> flag{false};
    RamDownload download(port, flag, kOutBuf, clock.Fn());

    download.Begin(commands::DownloadKind::Overlay);
    // If the opening write failed, the download has already failed, so Start is not called.
    if (download.GetState() == State::AwaitingFile)
        download.Start(path);
    DriveToEnd(download, flag, clock);

    QCOMPARE(download.GetState(), State::Failed);
    QCOMPARE(download.ErrorText(), std::string(kWriteError));
    // PortLost is true only for the PortGone exception; a plain runtime_error is a failed write.
    QCOMPARE(download.PortLost(), gone);
    QCOMPARE(download.BlocksSent(), blocksSent);
    // The failed write is not recorded, so the recorded count equals failAt. This also holds for
    // rows 5 and 7, which both come after all three blocks.
    QCOMPARE(static_cast<int>(port.writes.size()), failAt);
    QCOMPARE(OpenFds(), fdsBefore); // closed although the download object lives on
    flag = true;
    download.Poll();
    QCOMPARE(static_cast<int>(port.writes.size()), failAt);
}

// Each refusal's reason is the system's text for the error, or "Not a regular file" for a FIFO or
// a device. The FIFO is made only once; a later run of this function finds it with access and
// reuses it.
void TestDownload::refused_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    const QString missing = dir_.filePath("missing.bin");
    const QString fifo = dir_.filePath("fifo");
    if (::access(fifo.toLocal8Bit().constData(), F_OK) != 0 &&
        ::mkfifo(fifo.toLocal8Bit().constData(), 0600) != 0)
        qFatal("mkfifo failed");
    QTest::newRow("missing") << missing << "No such file or directory";
    QTest::newRow("empty name") << ""
                                << "No such file or directory";
    QTest::newRow("blank name") << " "
                                << "No such file or directory";
    QTest::newRow("directory") << dir_.path() << "Is a directory";
    QTest::newRow("fifo") << fifo << "Not a regular file";
    QTest::newRow("device") << "/dev/null"
                            << "Not a regular file";
}

// A refused file fails the download right after the opening command: no header, nothing else
// written and no descriptor left open. This RamDownload is built without a clock argument, because
// nothing here waits.
void TestDownload::refused() {
    QFETCH(QString, path);
    QFETCH(QString, reason);
    const int fdsBefore = OpenFds();
    ScriptedPort port;
    std::atomic<bool> flag{false};
    RamDownload download(port, flag, kOutBuf);

    download.Begin(commands::DownloadKind::CertTable);
    download.Start(path.toStdString());
    QCOMPARE(download.GetState(), State::Failed);
    QCOMPARE(QString::fromStdString(download.ErrorText()),
             "Cannot open file \"" + path + "\". " + reason);
    QCOMPARE(port.writes, std::vector<std::string>{"h0,0\r"});
    QCOMPARE(OpenFds(), fdsBefore);
}

// Cancel after Begin stops the download at once. Later events write nothing, and calling Start on
// a cancelled download throws std::logic_error.
void TestDownload::cancel() {
    ScriptedPort port;
    std::atomic<bool> flag{false};
    RamDownload download(port, flag, kOutBuf);
    download.Begin(commands::DownloadKind::Overlay);
    QVERIFY(download.Running());
    download.Cancel();
    QCOMPARE(download.GetState(), State::Cancelled);
    QVERIFY(!download.Running());
    flag = true;
    download.Poll();
    QVERIFY_THROWS_EXCEPTION(std::logic_error, download.Start(dir_.filePath("x").toStdString()));
    QCOMPARE(port.writes, std::vector<std::string>{"e0,0\r"});
}

// The port went away mid-transfer: the file is closed at once, nothing more
// is written, and the reason is what the operator sees.
void TestDownload::abort() {
    const std::string path = WriteFile(dir_, "f.bin", Pattern(5000));
    const int fdsBefore = OpenFds();
    ScriptedPort port;
    FakeClock clock;
    std::atomic<bool> flag{false};
    RamDownload download(port, flag, kOutBuf, clock.Fn());
    download.Begin(commands::DownloadKind::Overlay);
    download.Start(path);
    flag = true;
    download.Poll();
    clock.now += download::kBlockPause;
    download.Poll();
    // Abort during the transfer, after block 0: the state becomes Failed with the given text,
    // PortLost is set and the file is closed.
    download.Abort("device lost");
    QCOMPARE(download.GetState(), State::Failed);
    QCOMPARE(download.ErrorText(), std::string("device lost"));
    QVERIFY(download.PortLost());
    QCOMPARE(OpenFds(), fdsBefore);
    flag = true;
    download.Poll();
    QCOMPARE(port.writes.size(), 3u);
    // A second Abort keeps the first reason.
    download.Abort("again");
    QCOMPARE(download.ErrorText(), std::string("device lost"));
}

// Stopped between blocks: the block written is the last thing on the
// line, the file is closed, and nothing more follows, however long.
void TestDownload::stop() {
    const std::string path = WriteFile(dir_, "f.bin", Pattern(7000));
    const int fdsBefore = OpenFds();
    ScriptedPort port;
    FakeClock clock;
    std::atomic<bool> flag{false};
    RamDownload download(port, flag, kOutBuf, clock.Fn());
    download.Stop(); // before a transfer: nothing to stop
    QCOMPARE(download.GetState(), State::Idle);
    download.Begin(commands::DownloadKind::Overlay);
    download.Start(path);
    // Two rounds of event and pause send blocks 0 and 1 of the four that 7000 bytes make (three of
    // 2048 bytes and one of 856).
    for (int i = 0; i < 2; ++i) {
        flag = true;
        download.Poll();
        clock.now += download::kBlockPause;
        download.Poll();
    }
    QCOMPARE(download.BlocksSent(), 2);
    // Stop leaves no wake time, no error text and no open file.
    download.Stop();
    QCOMPARE(download.GetState(), State::Stopped);
    QVERIFY(!download.Running());
    QVERIFY(!download.WakeAt());
    QVERIFY(download.ErrorText().empty());
    QCOMPARE(OpenFds(), fdsBefore);
    flag = true;
    // An hour and an event later nothing more is written, and a second Stop changes nothing.
    clock.now += 1h;
    download.Poll();
    download.Stop();
    QCOMPARE(download.GetState(), State::Stopped);
    QCOMPARE(port.writes.size(), 4u); // opening, header, two blocks
    // Progress keeps the 4096 bytes handed over before the stop.
    QCOMPARE(download.Progress().sent, 4096);
}

// Names that would break the header are refused before it is sent; so is
// an empty name, which a file named "x:" would leave.
void TestDownload::nameRefused_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("reason");
    // Each control byte is named in hex with two upper-case digits.
    QTest::newRow("CR") << QByteArray("fw\r.bin") << "control byte 0x0D";
    QTest::newRow("LF") << QByteArray("fw\n.bin") << "control byte 0x0A";
    QTest::newRow("Ctrl+Z") << QByteArray("fw\x1a.bin") << "control byte 0x1A";
    // The literal is split so that the hex escape stops after 03; otherwise the following f would
    // be read as another hex digit.
    QTest::newRow("Ctrl+C at the start") << QByteArray("\x03"
                                                       "fw.bin")
                                         << "control byte 0x03";
    QTest::newRow("escape") << QByteArray("fw\x1b[0m.bin") << "control byte 0x1B";
    QTest::newRow("byte 31") << QByteArray("fw\x1f") << "control byte 0x1F";
    QTest::newRow("DEL") << QByteArray("fw\x7f.bin") << "control byte 0x7F";
    // Marker text anywhere in the name is refused.
    QTest::newRow("begin marker") << QByteArray("a[BEGIN]b") << "marker [BEGIN]";
    QTest::newRow("end marker") << QByteArray("fw[END]") << "marker [END]";
    QTest::newRow("empty after a colon") << QByteArray("fw:") << "name is empty";
}

void TestDownload::nameRefused() {
    QFETCH(QByteArray, name);
    QFETCH(QString, reason);
    // The path is built from the raw name, since WriteFile creates the file under that name.
    const std::string path = dir_.path().toStdString() + "/" + name.toStdString();
    WriteFile(dir_, name.constData(), "data");
    const int fdsBefore = OpenFds();
    ScriptedPort port;
    std::atomic<bool> flag{false};
    RamDownload download(port, flag, kOutBuf);
    download.Begin(commands::DownloadKind::Overlay);
    download.Start(path);
    QCOMPARE(download.GetState(), State::Failed);
    // Only the opening command went out, and the file is closed again.
    QCOMPARE(port.writes, std::vector<std::string>{"e0,0\r"});
    QCOMPARE(OpenFds(), fdsBefore);
    const QString text = QString::fromStdString(download.ErrorText());
    QVERIFY2(text.contains(reason), qPrintable(text));
    QVERIFY2(text.contains("Rename the file") && text.contains("opening command only"),
             qPrintable(text));
    // The name is shown with its control bytes spelt out, never raw.
    for (const char c : download.ErrorText())
        QVERIFY(static_cast<unsigned char>(c) >= 32 && c != 127);
    // A refused name does not count as a lost port.
    QVERIFY(!download.PortLost());
}

// Bytes sent count whole blocks handed over; the rate runs over the
// blocks that have drained, pauses included, and is unknown before that.
void TestDownload::progress() {
    const std::string path = WriteFile(dir_, "f.bin", Pattern(5000));
    ScriptedPort port;
    FakeClock clock;
    std::atomic<bool> flag{false};
    RamDownload download(port, flag, kOutBuf, clock.Fn());
    // Before Begin the total is 0.
    QCOMPARE(download.Progress().total, 0);
    download.Begin(commands::DownloadKind::CertTable);
    download.Start(path);
    QCOMPARE(download.Progress().sent, 0);
    QCOMPARE(download.Progress().total, 5000);
    QVERIFY(!download.Progress().bytesPerSecond);

    // Each call raises the drain event after the given drain time, then polls after the pause,
    // which writes the next block.
    const auto sendAfter = [&](std::chrono::milliseconds drain) {
        clock.now += drain;
        flag = true;
        download.Poll();
        clock.now += download::kBlockPause;
        download.Poll();
    };
    // After the first block nothing has drained yet, so there is no rate.
    sendAfter(2ms);
    QCOMPARE(download.Progress().sent, 2048);
    QVERIFY(!download.Progress().bytesPerSecond);
    sendAfter(190ms); // 2048 bytes in 200 ms with the pause
    QCOMPARE(download.Progress().sent, 4096);
    QVERIFY(download.Progress().bytesPerSecond);
    // 10240 is 2048 bytes over 0.2 s.
    QCOMPARE(*download.Progress().bytesPerSecond, 10240.0);
    sendAfter(390ms); // 4096 bytes in 600 ms
    QCOMPARE(download.GetState(), State::Done);
    QCOMPARE(download.Progress().sent, 5000);
    // 4096 bytes over 0.6 s. The last block's 904 bytes count toward sent but not toward the rate,
    // because that block ends the transfer without waiting for its drain.
    QVERIFY(qFuzzyCompare(*download.Progress().bytesPerSecond, 4096 / 0.6));
}

// Sizes are shown in B, or in KiB, MiB or GiB to three significant digits. The time left is (total
// − sent) / rate; for example, (5000 − 2048) / 1024 = 2.88 s, shown as 00:00:03.
void TestDownload::progressText_data() {
    QTest::addColumn<qint64>("sent");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("text");
    QTest::newRow("rate not known yet") << qint64{0} << qint64{5000} << 0.0 << "0 B / 4.88 KiB";
    QTest::newRow("small file") << qint64{2048} << qint64{5000} << 1024.0
                                << "2.00 KiB / 4.88 KiB, 1.00 KiB/s, 剩余 00:00:03";
    // Four days at the line rate of 115200 bit/s: the reason to show it.
    QTest::newRow("4 GiB at 115200") << qint64{2048} << (qint64{1} << 32) << 11520.0
                                     << "2.00 KiB / 4.00 GiB, 11.2 KiB/s, 剩余 4 天 7 小时";
    // In the row above, 4294965248 bytes left at 11520 B/s is 372826 s, or 4.3 days, shown as
    // whole days and hours with 7.56 hours becoming 7. Here the total is 3 GiB / 100 = 32212254
    // bytes (30.7 MiB), and 32212154 bytes left at 11000 B/s is 2928.4 s, shown rounded up as
    // 00:48:49.
    QTest::newRow("hours") << qint64{100} << qint64{3} * 1024 * 1024 * 1024 / 100 << 11000.0
                           << "100 B / 30.7 MiB, 10.7 KiB/s, 剩余 00:48:49";
    // With nothing left, the time shows 00:00:00.
    QTest::newRow("done") << qint64{1536} * 1024 << qint64{1536} * 1024 << 23040.0
                          << "1.50 MiB / 1.50 MiB, 22.5 KiB/s, 剩余 00:00:00";
}

void TestDownload::progressText() {
    QFETCH(qint64, sent);
    QFETCH(qint64, total);
    QFETCH(double, rate);
    QFETCH(QString, text);
    download::TransferProgress progress{sent, total, {}};
    // A rate of 0 in the table means none is known, so bytesPerSecond is left empty.
    if (rate > 0)
        progress.bytesPerSecond = rate;
    QCOMPARE(QString::fromStdString(download::ProgressText(progress)), text);
}

// What the operator reads is what left the port, at a rate the line can
// carry; the rate column is -1 where none is known.
void TestDownload::onTheLine_data() {
    QTest::addColumn<qint64>("handed");
    QTest::addColumn<double>("measured");
    QTest::addColumn<qint64>("queued");
    QTest::addColumn<qint64>("bitsPerSecond");
    QTest::addColumn<qint64>("sent");
    QTest::addColumn<double>("rate");
    // A UART's driver still holds most of the block just written.
    QTest::newRow("driver counts its queue")
        << qint64{6144} << 900.0 << qint64{2000} << qint64{9600} << qint64{4144} << 900.0;
    // A pseudo-terminal says 0 while the far end has not read a byte; what
    // it took is what counts, and a buffer filling is no line rate.
    QTest::newRow("no count, buffer filling")
        << qint64{4096} << 190000.0 << qint64{0} << qint64{9600} << qint64{4096} << 960.0;
    // 700 B/s is below the 960 B/s that the line carries at 9600 bit/s, since the row above cuts
    // 190000 to exactly that, so 700 is kept.
    QTest::newRow("no count, slower than the line")
        << qint64{4096} << 700.0 << qint64{0} << qint64{9600} << qint64{4096} << 700.0;
    // With a count, sent is handed minus queued: 2048 − 100 = 1948. An unknown rate stays unknown.
    QTest::newRow("rate not known yet")
        << qint64{2048} << -1.0 << qint64{100} << qint64{115200} << qint64{1948} << -1.0;
    // The header and the closing commands share the queue with the data.
    QTest::newRow("queue beyond the data")
        << qint64{1000} << 500.0 << qint64{1200} << qint64{9600} << qint64{0} << 500.0;
    // A line rate of 0 leaves the measured rate uncapped. In the row above, 1000 handed minus 1200
    // queued would be negative, so sent is held at 0.
    QTest::newRow("no line rate: no bound")
        << qint64{2048} << 190000.0 << qint64{0} << qint64{0} << qint64{2048} << 190000.0;
}

// -1 marks an unknown rate in the table. The result must keep the total and must have a rate
// exactly when one is expected.
void TestDownload::onTheLine() {
    QFETCH(qint64, handed);
    QFETCH(double, measured);
    QFETCH(qint64, queued);
    QFETCH(qint64, bitsPerSecond);
    QFETCH(qint64, sent);
    QFETCH(double, rate);
    download::TransferProgress progress{handed, 1 << 20, {}};
    if (measured >= 0)
        progress.bytesPerSecond = measured;
    const download::TransferProgress line = download::OnTheLine(progress, queued, bitsPerSecond);
    QCOMPARE(line.sent, sent);
    QCOMPARE(line.total, progress.total);
    QCOMPARE(line.bytesPerSecond.has_value(), rate >= 0);
    if (rate >= 0)
        QCOMPARE(*line.bytesPerSecond, rate);
}

// Rows give the block count and the last block's offset and length; a count of 0 stands for a size
// the plan refuses. 2^31 + 100 bytes make 1048576 full blocks plus one block of 100 at offset
// 2^31.
void TestDownload::plan_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("count");
    QTest::addColumn<qint64>("lastOffset");
    QTest::addColumn<qint64>("lastLength");
    // Past 2 GiB a 32-bit offset would wrap at block 1048576.
    QTest::newRow("2 GiB + 100") << (qint64{1} << 31) + 100 << 1048577 << (qint64{1} << 31)
                                 << qint64{100};
    QTest::newRow("4 GiB") << (qint64{1} << 32) << 2097152 << (qint64{1} << 32) - 2048
                           << qint64{2048};
    // 2048 × INT_MAX bytes make INT_MAX full blocks, the largest count an int holds. One more byte
    // would need a block beyond that, and PlanBlocks then returns nothing.
    QTest::newRow("largest count")
        << qint64{2048} * INT_MAX << INT_MAX << qint64{2048} * (INT_MAX - 1) << qint64{2048};
    QTest::newRow("count beyond int") << qint64{2048} * INT_MAX + 1 << 0 << qint64{0} << qint64{0};
}

void TestDownload::plan() {
    QFETCH(qint64, size);
    QFETCH(int, count);
    QFETCH(qint64, lastOffset);
    QFETCH(qint64, lastLength);
    const auto plan = download::PlanBlocks(size, kOutBuf);
    // A count of 0 means PlanBlocks must return an empty result.
    if (count == 0) {
        QVERIFY(!plan);
        return;
    }
    QVERIFY(plan);
    QCOMPARE(plan->blockCount, count);
    QCOMPARE(plan->Offset(count - 1), lastOffset);
    QCOMPARE(plan->Length(count - 1), lastLength);
}

// A sparse file past 2 GiB: the header's size, the plan and a read at the
// far end all see 64-bit values. Nothing close to 2 GiB is read or sent.
void TestDownload::largeFile() {
    const std::string path = dir_.filePath("big.bin").toStdString();
    // 2^31 + 2148 bytes make 1048577 full blocks and a last block of 100, which holds exactly the
    // tail written at size − 100.
    const std::int64_t size = (std::int64_t{1} << 31) + 2048 + 100;
    const std::string tail = "tail-marker";
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        // ftruncate gives the sparse file its full size, and only the tail is written to disk.
        const bool ok =
            ::ftruncate(fd, size) == 0 &&
            ::pwrite(fd, tail.data(), tail.size(), size - 100) == static_cast<ssize_t>(tail.size());
        ::close(fd);
        if (!ok)
            QSKIP("this file system cannot hold a sparse file past 2 GiB");
    }

    download::DownloadFile file;
    file.Open(path);
    QCOMPARE(file.Size(), size);
    const auto plan = download::PlanBlocks(size, kOutBuf);
    QVERIFY(plan);
    const int last = plan->blockCount - 1;
    QCOMPARE(last, 1048577);
    QCOMPARE(plan->Length(last), std::int64_t{100});
    // Reading at the last block's offset must return the tail, which shows the 64-bit offset
    // reaches the file.
    QCOMPARE(file.Read(plan->Offset(last), tail.size()), tail);

    ScriptedPort port;
    std::atomic<bool> flag{false};
    RamDownload download(port, flag, kOutBuf);
    download.Begin(commands::DownloadKind::Overlay);
    // Start only writes the header here; no block is sent.
    download.Start(path);
    QCOMPARE(download.GetState(), State::Sending);
    QCOMPARE(download.BlockCount(), 1048578);
    // 2147485796 is 2^31 + 2148.
    QCOMPARE(port.writes.back(), std::string("big.bin:2147485796[BEGIN]"));
    ::unlink(path.c_str());
}

QTEST_GUILESS_MAIN(TestDownload)
#include "test_download.moc"
