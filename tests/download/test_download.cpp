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

constexpr int kOutBuf = 2048;
const char* const kWriteError = "Ошибка записи в порт";

// Records every write that succeeds; write number failAt (from 0) throws.
class ScriptedPort : public download::DownloadPort {
public:
    void Write(std::string_view bytes) override {
        if (static_cast<int>(writes.size()) == failAt)
            throw std::runtime_error(kWriteError);
        writes.emplace_back(bytes);
        if (onWrite)
            onWrite();
    }
    std::vector<std::string> writes;
    int failAt = -1;
    std::function<void()> onWrite;
};

struct FakeClock {
    RamDownload::Clock::time_point now{};
    std::function<RamDownload::Clock::time_point()> Fn() {
        return [this] { return now; };
    }
};

int OpenFds() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// Zero bytes included, no period that a block size would hide.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 31 + i / 251) & 0xff);
    return bytes;
}

std::string WriteFile(const QTemporaryDir& dir, const char* name, const std::string& bytes) {
    const std::string path = dir.filePath(name).toStdString();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
        qFatal("cannot write %s", path.c_str());
    std::fclose(f);
    return path;
}

// Answers every paced write with its transmit-empty event until the end.
void DriveToEnd(RamDownload& download, std::atomic<bool>& flag) {
    while (download.GetState() == State::Sending) {
        flag = true;
        download.Poll();
    }
}

} // namespace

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
    void drainLimit();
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
    QCOMPARE(commands::DownloadHeader(path.toStdString(), 0), base.toStdString() + ":0[BEGIN]");
}

void TestDownload::fixedTexts() {
    QCOMPARE(commands::DownloadOpening(commands::DownloadKind::Overlay), std::string("e0,0\r"));
    QCOMPARE(commands::DownloadOpening(commands::DownloadKind::CertTable), std::string("h0,0\r"));
    QCOMPARE(commands::DownloadHeader("/d/f.bin", 4294967296ULL),
             std::string("f.bin:4294967296[BEGIN]"));
    QCOMPARE(commands::DownloadEnd(), std::string("[END]"));
    const auto closing = commands::DownloadClosing();
    QCOMPARE(closing[0], std::string("b,,22\r"));
    QCOMPARE(closing[1], std::string("c\r"));
}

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

void TestDownload::framing() {
    QFETCH(int, size);
    QFETCH(QList<int>, blocks);
    QFETCH(bool, cert);
    const std::string bytes = Pattern(static_cast<std::size_t>(size));
    const std::string path = WriteFile(dir_, "fw.bin", bytes);
    ScriptedPort port;
    std::atomic<bool> flag{false};
    RamDownload download(port, flag, kOutBuf);

    download.Begin(cert ? commands::DownloadKind::CertTable : commands::DownloadKind::Overlay);
    download.Start(path);
    QCOMPARE(download.BlockCount(), blocks.size());
    DriveToEnd(download, flag);
    QCOMPARE(download.GetState(), State::Done);
    QCOMPARE(download.BlocksSent(), blocks.size());
    QVERIFY(download.ErrorText().empty());

    std::vector<std::string> expected{cert ? "h0,0\r" : "e0,0\r",
                                      "fw.bin:" + std::to_string(size) + "[BEGIN]"};
    std::size_t offset = 0;
    for (int length : blocks) {
        expected.push_back(bytes.substr(offset, static_cast<std::size_t>(length)));
        offset += static_cast<std::size_t>(length);
    }
    QCOMPARE(offset, bytes.size());
    for (const char* tail : {"[END]", "b,,22\r", "c\r"})
        expected.emplace_back(tail);
    QCOMPARE(port.writes, expected);
}

void TestDownload::pacing() {
    const std::string bytes = Pattern(5000);
    const std::string path = WriteFile(dir_, "paced.bin", bytes);
    ScriptedPort port;
    std::atomic<bool> flag{false};
    RamDownload download(port, flag, kOutBuf);

    download.Begin(commands::DownloadKind::Overlay);
    flag = true; // the opening command's own event, before the header
    download.Poll();
    QCOMPARE(port.writes.size(), 1u);

    download.Start(path);
    QCOMPARE(port.writes.size(), 2u);
    download.Poll();
    QCOMPARE(port.writes.size(), 2u); // that stale event does not release block 0

    flag = true;
    download.Poll();
    QCOMPARE(port.writes.size(), 3u);
    QCOMPARE(port.writes.back(), bytes.substr(0, 2048));
    download.Poll();
    QCOMPARE(port.writes.size(), 3u);
    QCOMPARE(download.BlocksSent(), 1);

    // An event raised while the write itself is in progress counts.
    port.onWrite = [&] { flag = true; };
    flag = true;
    download.Poll();
    QCOMPARE(port.writes.size(), 4u);
    port.onWrite = nullptr;

    // The last block carries the end marker and both closing commands with it.
    download.Poll();
    QCOMPARE(download.GetState(), State::Done);
    QCOMPARE(port.writes.size(), 8u);
    QCOMPARE(port.writes[4], bytes.substr(4096));
    QCOMPARE(port.writes[5], std::string("[END]"));

    flag = true;
    download.Poll();
    QCOMPARE(port.writes.size(), 8u);
}

void TestDownload::drainLimit() {
    const std::string path = WriteFile(dir_, "f.bin", Pattern(5000));
    const int fdsBefore = OpenFds();
    ScriptedPort port;
    FakeClock clock;
    std::atomic<bool> flag{false};
    RamDownload download(port, flag, kOutBuf, clock.Fn());
    // Each write blocks for a while; the limit runs from its return.
    port.onWrite = [&] { clock.now += 500ms; };

    const auto headerDone = clock.now + 1000ms; // opening and header writes
    download.Begin(commands::DownloadKind::Overlay);
    download.Start(path);
    QVERIFY(download.Deadline().has_value());
    QCOMPARE(*download.Deadline(), headerDone + 2700ms); // "f.bin:5000[BEGIN]" is 17 bytes

    clock.now = headerDone + 2700ms;
    download.Poll();
    QCOMPARE(download.GetState(), State::Sending);
    flag = true;
    download.Poll(); // block 0, 2048 bytes
    QCOMPARE(download.BlocksSent(), 1);
    const auto blockDone = headerDone + 2700ms + 500ms;
    QCOMPARE(*download.Deadline(), blockDone + 205800ms);

    clock.now = blockDone + 205800ms;
    download.Poll();
    QCOMPARE(download.GetState(), State::Sending);
    clock.now += 1ms;
    download.Poll();
    QCOMPARE(download.GetState(), State::Failed);
    QCOMPARE(download.ErrorText(),
             std::string("The port did not finish sending within 205800 ms (block 1 of 3)"));
    QVERIFY(!download.Deadline());
    QCOMPARE(OpenFds(), fdsBefore);

    flag = true;
    download.Poll();
    QCOMPARE(port.writes.size(), 3u);
}

void TestDownload::failedWrite_data() {
    // Writes of a 5000-byte file: 0 opening, 1 header, 2..4 blocks, 5 "[END]",
    // 6 "b,,22", 7 "c".
    QTest::addColumn<int>("failAt");
    QTest::addColumn<int>("blocksSent");
    QTest::newRow("opening") << 0 << 0;
    QTest::newRow("header") << 1 << 0;
    QTest::newRow("middle block") << 3 << 1;
    QTest::newRow("end marker") << 5 << 3;
    QTest::newRow("last closing command") << 7 << 3;
}

void TestDownload::failedWrite() {
    QFETCH(int, failAt);
    QFETCH(int, blocksSent);
    const std::string path = WriteFile(dir_, "f.bin", Pattern(5000));
    const int fdsBefore = OpenFds();
    ScriptedPort port;
    port.failAt = failAt;
    std::atomic<bool> flag{false};
    RamDownload download(port, flag, kOutBuf);

    download.Begin(commands::DownloadKind::Overlay);
    if (download.GetState() == State::AwaitingFile)
        download.Start(path);
    DriveToEnd(download, flag);

    QCOMPARE(download.GetState(), State::Failed);
    QCOMPARE(download.ErrorText(), std::string(kWriteError));
    QCOMPARE(download.BlocksSent(), blocksSent);
    QCOMPARE(static_cast<int>(port.writes.size()), failAt);
    QCOMPARE(OpenFds(), fdsBefore); // closed although the download object lives on
    flag = true;
    download.Poll();
    QCOMPARE(static_cast<int>(port.writes.size()), failAt);
}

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
    std::atomic<bool> flag{false};
    RamDownload download(port, flag, kOutBuf);
    download.Begin(commands::DownloadKind::Overlay);
    download.Start(path);
    flag = true;
    download.Poll();
    download.Abort("device lost");
    QCOMPARE(download.GetState(), State::Failed);
    QCOMPARE(download.ErrorText(), std::string("device lost"));
    QCOMPARE(OpenFds(), fdsBefore);
    flag = true;
    download.Poll();
    QCOMPARE(port.writes.size(), 3u);
    download.Abort("again");
    QCOMPARE(download.ErrorText(), std::string("device lost"));
}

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
    const std::int64_t size = (std::int64_t{1} << 31) + 2048 + 100;
    const std::string tail = "tail-marker";
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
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
    QCOMPARE(file.Read(plan->Offset(last), tail.size()), tail);

    ScriptedPort port;
    std::atomic<bool> flag{false};
    RamDownload download(port, flag, kOutBuf);
    download.Begin(commands::DownloadKind::Overlay);
    download.Start(path);
    QCOMPARE(download.GetState(), State::Sending);
    QCOMPARE(download.BlockCount(), 1048578);
    QCOMPARE(port.writes.back(), std::string("big.bin:2147485796[BEGIN]"));
    ::unlink(path.c_str());
}

QTEST_GUILESS_MAIN(TestDownload)
#include "test_download.moc"
