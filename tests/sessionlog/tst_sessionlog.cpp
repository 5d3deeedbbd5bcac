// The session log on real files, most of it fed by the real port on a
// pseudo-terminal: every byte kept in order, written by itself, bounded,
// and a disk that fails never reaching the connection.
#include "serial/TBComPort.h"
#include "sessionlog/LogFolder.h"
#include "sessionlog/SessionLog.h"
#include "tests/sessionlog/LogFiles.h"
#include "tests/support/PtyPair.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

using sessionlog::SessionLog;
using sessionlog::SessionLogOptions;

namespace {

QByteArray AllByteValues() {
    QByteArray all;
    for (int i = 0; i < 256; ++i) {
        all += char(i);
    }
    return all;
}

SessionLogOptions Options(const QString& folder, const QString& port = "/dev/ttyUSB0") {
    SessionLogOptions options;
    options.folder = QFile::encodeName(folder).toStdString();
    options.port = port.toStdString();
    options.rate = "9600";
    return options;
}

std::shared_ptr<SessionLog> Started(SessionLogOptions options) {
    auto log = std::make_shared<SessionLog>(std::move(options));
    std::string error;
    if (!log->Start(error)) {
        qFatal("log did not start: %s", error.c_str());
    }
    return log;
}

QString Path(const std::string& path) {
    return QFile::decodeName(path.c_str());
}

// The port on the pty's slave with a tap, collecting what its worker reads.
class TappedPort {
public:
    TappedPort(const QString& device, std::shared_ptr<serial::LineTap> tap) {
        port.SetPort(device.toStdString());
        port.SetLineTap(std::move(tap));
        port.OnRxChar = [this](int count) {
            const std::string bytes = port.ReceiveText(count);
            std::lock_guard lock(mutex_);
            received_ += QByteArray::fromStdString(bytes);
        };
        port.OpenPort();
    }
    qsizetype ReceivedSize() {
        std::lock_guard lock(mutex_);
        return received_.size();
    }
    serial::TBComPort port;

private:
    std::mutex mutex_;
    QByteArray received_;
};

// Waits for a condition the port's worker makes true, without an event
// loop (the worker needs none) and at a finer grain than QTRY.
bool Soon(const std::function<bool()>& done) {
    for (int ms = 0; ms < 5000; ++ms) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// The next byte the program wrote, as the drive reads it; -1 after 5 s.
int ReadNext(int master) {
    pollfd p{master, POLLIN, 0};
    char c = 0;
    if (::poll(&p, 1, 5000) == 1 && ::read(master, &c, 1) == 1) {
        return c;
    }
    return -1;
}

// Takes its time over the bytes being sent, as a loaded machine may: the
// drive's echo must still not get into the log before them.
class SlowToSend : public serial::LineTap {
public:
    explicit SlowToSend(std::shared_ptr<SessionLog> log) : log_(std::move(log)) {}
    void Received(std::string_view bytes) noexcept override { log_->Received(bytes); }
    void Sending(std::string_view bytes) noexcept override {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        log_->Sending(bytes);
    }
    void SendFailed(std::size_t written) noexcept override { log_->SendFailed(written); }

private:
    std::shared_ptr<SessionLog> log_;
};

// A failure handler that counts its calls.
struct Failures {
    std::atomic<int> calls{0};
    std::mutex mutex;
    std::string message;
    void Attach(SessionLog& log) {
        log.SetFailureHandler([this](const std::string& text) {
            std::lock_guard lock(mutex);
            message = text;
            ++calls;
        });
    }
};

// Reads a pipe on a thread of its own until the writer closes it, after
// each read waiting pauseUs (a disk slower than the line).
class PipeReader {
public:
    explicit PipeReader(int fd, int pauseUs) : fd_(fd) {
        thread_ = std::thread([this, pauseUs] {
            char buf[4096];
            for (;;) {
                const ssize_t n = ::read(fd_, buf, sizeof buf);
                if (n <= 0) {
                    return;
                }
                {
                    std::lock_guard lock(mutex_);
                    data_.append(buf, n);
                }
                ::usleep(pauseUs);
            }
        });
    }
    ~PipeReader() { Join(); }
    // Everything, once the writer has closed the pipe.
    const QByteArray& Join() {
        if (thread_.joinable()) {
            thread_.join();
        }
        return data_;
    }
    bool Holds(const QByteArray& bytes) {
        std::lock_guard lock(mutex_);
        return data_.contains(bytes);
    }

private:
    int fd_;
    std::mutex mutex_;
    QByteArray data_;
    std::thread thread_;
};

// The raw form goes into a pipe (a disk as fast as its reader), the
// readable one nowhere.
SessionLogOptions RawIntoPipe(const QString& folder, int pipeWriteEnd) {
    SessionLogOptions options = Options(folder);
    options.openFile = [pipeWriteEnd](const std::string& path) {
        return path.ends_with(".raw") ? pipeWriteEnd : ::open("/dev/null", O_WRONLY);
    };
    return options;
}

// A raw log whose bytes went to a pipe instead of a file.
QList<RawRecord> RecordsOf(const QByteArray& raw) {
    QTemporaryDir dir;
    QFile file(dir.filePath("raw"));
    file.open(QIODevice::WriteOnly);
    file.write(raw);
    file.close();
    QList<RawRecord> records;
    QString why;
    if (!ReadRaw(file.fileName(), records, why)) {
        qWarning("%s", qPrintable(why));
    }
    return records;
}

// The closing notes are taken whatever the buffer holds.
constexpr std::size_t kNotes = 256;

void SetEnv(const char* name, const char* value) {
    if (value) {
        qputenv(name, value);
    } else {
        qunsetenv(name);
    }
}

// The rows of a readable log without their times and date rows.
QStringList RowTexts(const QString& path) {
    static const QRegularExpression date(QStringLiteral("^-- \\d{4}-\\d\\d-\\d\\d \\(UTC"));
    QStringList rows = QString::fromUtf8(ReadAll(path)).split('\n');
    rows.removeIf([](const QString& r) { return r.isEmpty() || date.match(r).hasMatch(); });
    for (QString& r : rows) {
        r = r.mid(13);
    }
    return rows;
}

// Bitwise CRC-32, apart from the log's table-driven one.
quint32 ReferenceCrc(const QByteArray& data) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char ch : data) {
        crc ^= static_cast<unsigned char>(ch);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// Every byte value, line ends and escapes among them, size bytes long.
QByteArray FileBody(qsizetype size) {
    QByteArray body(size, '\0');
    for (qsizetype i = 0; i < size; ++i) {
        body[i] = char((i * 131 + i / 256) & 0xFF);
    }
    return body;
}

} // namespace

class TestSessionLog : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;

private slots:
    void initTestCase() {
        qputenv("TZ", "UTC");
        tzset();
        // A file size limit must turn into a failed write, not end the test.
        std::signal(SIGXFSZ, SIG_IGN);
    }

    // Every byte value both ways, first strictly taking turns (one byte out,
    // one back), then all 256 in one chunk each way: the raw form holds each
    // byte exactly, in the order the port saw them.
    void rawFormKeepsEveryByteInOrder() {
        QTemporaryDir folder;
        auto log = Started(Options(folder.path()));
        PtyPair drive;
        TappedPort tapped(drive.SlavePath(), log);
        const QByteArray all = AllByteValues();
        for (int i = 0; i < 256; ++i) {
            tapped.port.SendText(std::string(1, all[i]));
            QCOMPARE(ReadNext(drive.MasterFd()), all[i]);
            drive.Write(all.mid(255 - i, 1));
            QVERIFY(Soon([&] { return tapped.ReceivedSize() == i + 1; }));
        }
        tapped.port.SendText(all.toStdString());
        QCOMPARE(drive.ReadAtLeast(256), all);
        drive.Write(all);
        QTRY_COMPARE(tapped.ReceivedSize(), qsizetype(512));
        tapped.port.ClosePort();
        log->Close();

        QList<RawRecord> records;
        QString why;
        QVERIFY2(ReadRaw(Path(log->RawPath()), records, why), qPrintable(why));
        QVERIFY(records.size() >= 1 + 512 + 2 + 1);
        for (int i = 0; i < 256; ++i) {
            const RawRecord& sent = records[1 + 2 * i];
            const RawRecord& back = records[2 + 2 * i];
            QCOMPARE(sent.kind, 'S');
            QCOMPARE(sent.bytes, all.mid(i, 1));
            QCOMPARE(back.kind, 'R');
            QCOMPARE(back.bytes, all.mid(255 - i, 1));
        }
        QByteArray reversed = all;
        std::reverse(reversed.begin(), reversed.end());
        QCOMPARE(Payloads(records, 'S'), all + all);
        QCOMPARE(Payloads(records, 'R'), reversed + all);
        QCOMPARE(records.last().kind, 'N');

        // And the readable form of all that is still plain text.
        QString unsafe;
        QVERIFY2(SafeText(ReadAll(Path(log->TextPath())), unsafe), qPrintable(unsafe));
    }

    // A drive that echoes at once: its echo can never be logged before the
    // bytes it echoes, however the port's two threads are scheduled.
    void echoNeverPrecedesWhatWasSent() {
        QTemporaryDir folder;
        auto log = Started(Options(folder.path()));
        PtyPair drive;
        std::atomic<bool> stop{false};
        std::thread echo([&] {
            char buf[4096];
            while (!stop) {
                pollfd p{drive.MasterFd(), POLLIN, 0};
                if (::poll(&p, 1, 10) > 0) {
                    const ssize_t n = ::read(drive.MasterFd(), buf, sizeof buf);
                    if (n > 0) {
                        (void)!::write(drive.MasterFd(), buf, static_cast<size_t>(n));
                    }
                }
            }
        });
        TappedPort tapped(drive.SlavePath(), std::make_shared<SlowToSend>(log));
        QByteArray sent;
        for (int i = 0; i < 300; ++i) {
            const QByteArray line = "line " + QByteArray::number(i) + "\r";
            tapped.port.SendText(line.toStdString());
            sent += line;
        }
        QTRY_COMPARE(tapped.ReceivedSize(), sent.size());
        stop = true;
        echo.join();
        tapped.port.ClosePort();
        log->Close();

        QList<RawRecord> records;
        QString why;
        QVERIFY2(ReadRaw(Path(log->RawPath()), records, why), qPrintable(why));
        qsizetype out = 0;
        qsizetype in = 0;
        for (const RawRecord& r : records) {
            out += r.kind == 'S' ? r.bytes.size() : 0;
            in += r.kind == 'R' ? r.bytes.size() : 0;
            QVERIFY2(in <= out, "an echo was logged before what it echoes");
        }
        QCOMPARE(Payloads(records, 'S'), sent);
        QCOMPARE(Payloads(records, 'R'), sent);
    }

    // Nothing closes the log here: the bytes reach the disk by themselves.
    void writesWithoutBeingClosed() {
        QTemporaryDir folder;
        auto log = Started(Options(folder.path()));
        log->Received("T>");
        log->Sending("/1\r");
        log->Received("/1\r\n1>");
        QTRY_VERIFY_WITH_TIMEOUT(ReadAll(Path(log->RawPath())).endsWith("/1\r\n1>"), 5000);
        // The prompt's row is there too, still open: more may come on it.
        QTRY_VERIFY_WITH_TIMEOUT(ReadAll(Path(log->TextPath())).endsWith(" RX 1>"), 5000);
        QVERIFY(ReadAll(Path(log->TextPath())).contains(" TX /1\n"));
    }

    void closeWritesEverythingWithItsNotes() {
        QTemporaryDir folder;
        SessionLogOptions options = Options(folder.path());
        options.flushInterval = std::chrono::hours(1);
        auto log = Started(options);
        log->Received("OK\r\n");
        log->Sending("ABCDEF");
        log->SendFailed(2);
        log->Close();
        QVERIFY(!log->Logging());

        QList<RawRecord> records;
        QString why;
        QVERIFY2(ReadRaw(Path(log->RawPath()), records, why), qPrintable(why));
        QCOMPARE(records.size(), 5);
        QCOMPARE(records[0].kind, 'N');
        QCOMPARE(records[0].timeMs, std::chrono::duration_cast<std::chrono::milliseconds>(
                                        options.start.time_since_epoch())
                                        .count());
        QCOMPARE(records[0].bytes, QByteArray("session started: port /dev/ttyUSB0, 9600 bit/s"));
        QCOMPARE(records[1].bytes, QByteArray("OK\r\n"));
        QCOMPARE(records[2].kind, 'S');
        QCOMPARE(records[2].bytes, QByteArray("ABCDEF"));
        QCOMPARE(records[3].bytes,
                 QByteArray("send failed: 2 of the 6 bytes above reached the port"));
        QCOMPARE(records[4].bytes, QByteArray("session ended"));

        static const QRegularExpression date(
            QStringLiteral("^-- \\d{4}-\\d\\d-\\d\\d \\(UTC\\+00:00\\)$"));
        static const QRegularExpression row(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d "));
        QStringList rows = QString::fromUtf8(ReadAll(Path(log->TextPath()))).split('\n');
        QCOMPARE(rows.takeLast(), QString());
        QVERIFY(date.match(rows.takeFirst()).hasMatch());
        rows.removeIf([](const QString& r) { return date.match(r).hasMatch(); }); // midnight
        for (QString& r : rows) {
            QVERIFY2(row.match(r).hasMatch(), qPrintable(r));
            r = r.mid(13);
        }
        QCOMPARE(rows, QStringList({"-- session started: port /dev/ttyUSB0, 9600 bit/s", "RX OK",
                                    "TX ABCDEF …",
                                    "-- send failed: 2 of the 6 bytes above reached the port",
                                    "-- session ended"}));
    }

    // A download as its driver tells the log about it: the raw form keeps
    // every byte sent and says where the file was and how it ended; the
    // readable form has one note for it, also when the log itself must end
    // a transfer left open.
    void transfers_data() {
        QTest::addColumn<bool>("began");
        QTest::addColumn<int>("fileBytesSent");
        QTest::addColumn<bool>("gap");
        QTest::addColumn<int>("how"); // a TransferEnd, or -1: no end before Close
        QTest::addColumn<QByteArray>("reason");
        QTest::addColumn<QByteArray>("rawEnd");
        QTest::addColumn<QString>("note");
        using sessionlog::TransferEnd;
        const QString file = QStringLiteral("download of \"a.bin\" (9 bytes): ");

        QTest::newRow("done") << true << 9 << false << int(TransferEnd::Done) << QByteArray()
                              << QByteArray("done") << file + "done; 9 bytes sent, CRC-32 CBF43926";
        QTest::newRow("cancelled before the file")
            << false << 0 << false << int(TransferEnd::Cancelled) << QByteArray("ignored")
            << QByteArray("cancelled") << QStringLiteral("download, no file sent: cancelled");
        QTest::newRow("stopped mid-file")
            << true << 4 << false << int(TransferEnd::Stopped) << QByteArray()
            << QByteArray("stopped") << file + "stopped; 4 bytes sent, CRC-32 9BE3E0A3";
        QTest::newRow("failed, with its reason")
            << true << 0 << false << int(TransferEnd::Failed) << QByteArray("读取文件失败")
            << QByteArray("failed: 读取文件失败")
            << file + "failed: 读取文件失败; 0 bytes sent, CRC-32 00000000";
        QTest::newRow("line lost")
            << true << 5 << true << int(TransferEnd::LineLost) << QByteArray()
            << QByteArray("line lost") << file + "line lost; 5 bytes sent, CRC-32 CBF53A1C";
        QTest::newRow("left open: ended by Close")
            << true << 5 << false << -1 << QByteArray()
            << QByteArray("failed: the session ended first")
            << file + "failed: the session ended first; 5 bytes sent, CRC-32 CBF53A1C";
        QTest::newRow("left open after a gap: ended by Close as lost")
            << true << 5 << true << -1 << QByteArray() << QByteArray("line lost")
            << file + "line lost; 5 bytes sent, CRC-32 CBF53A1C";
    }

    void transfers() {
        QFETCH(bool, began);
        QFETCH(int, fileBytesSent);
        QFETCH(bool, gap);
        QFETCH(int, how);
        QFETCH(QByteArray, reason);
        QFETCH(QByteArray, rawEnd);
        QFETCH(QString, note);
        QTemporaryDir folder;
        auto log = Started(Options(folder.path()));
        QByteArray sent = "e0,0\r";
        log->Sending("e0,0\r");
        if (began) {
            sent += "a.bin:9[BEGIN]";
            log->Sending("a.bin:9[BEGIN]");
            log->TransferBegan("a.bin", 9);
        }
        const QByteArray part = QByteArray("123456789").left(fileBytesSent);
        for (const char c : part) {
            log->Sending(std::string_view(&c, 1));
        }
        sent += part;
        if (gap) {
            log->MarkGap("device lost");
        }
        if (how >= 0) {
            log->TransferEnded(static_cast<sessionlog::TransferEnd>(how), reason.toStdString());
        }
        log->Close();

        QList<RawRecord> records;
        QString why;
        QVERIFY2(ReadRaw(Path(log->RawPath()), records, why), qPrintable(why));
        QCOMPARE(Payloads(records, 'S'), sent);
        QCOMPARE(Payloads(records, 'T'), began ? QByteArray("9 a.bin") : QByteArray());
        QCOMPARE(Payloads(records, 'E'), rawEnd);
        QByteArray kinds;
        for (const RawRecord& r : records) {
            // Writes within one millisecond may share a record.
            if (!(r.kind == 'S' && kinds.endsWith('S'))) {
                kinds += r.kind;
            }
        }
        // Where the file starts and ends among the bytes.
        const QByteArray order = QByteArray("NS") + (began ? "T" : "") +
                                 (fileBytesSent ? "S" : "") + (gap ? "G" : "") + "EN";
        QCOMPARE(kinds, order);

        const QStringList rows = RowTexts(Path(log->TextPath()));
        QVERIFY2(rows.contains("-- " + note), qPrintable(rows.join('\n')));
        QCOMPARE(rows.filter(QStringLiteral("download")).size(), 1);
        QCOMPARE(rows.filter(QStringLiteral("TX")),
                 began ? QStringList({"TX e0,0", "TX a.bin:9[BEGIN] …"})
                       : QStringList({"TX e0,0"}));
    }

    // 100 KiB once gave a readable log of 285 KB: now its size does not
    // depend on the file's, while the raw form still holds every byte.
    void readableFormDoesNotGrowWithTheFile() {
        qint64 readableSize[2] = {};
        const qsizetype sizes[2] = {100 * 1024, 1024 * 1024};
        for (int i = 0; i < 2; ++i) {
            QTemporaryDir folder;
            SessionLogOptions options = Options(folder.path());
            options.roomWait = std::chrono::seconds(30); // never drop, however loaded
            auto log = Started(options);
            const QByteArray body = FileBody(sizes[i]);
            const QByteArray header = "big.bin:" + QByteArray::number(sizes[i]) + "[BEGIN]";
            log->Sending("e0,0\r");
            log->Sending(header.toStdString());
            log->TransferBegan("big.bin", static_cast<std::uint64_t>(body.size()));
            for (qsizetype at = 0; at < body.size(); at += 4096) {
                log->Sending(body.mid(at, 4096).toStdString());
            }
            log->Sending("[END]");
            log->TransferEnded(sessionlog::TransferEnd::Done);
            log->Close();

            QList<RawRecord> records;
            QString why;
            QVERIFY2(ReadRaw(Path(log->RawPath()), records, why), qPrintable(why));
            QCOMPARE(Payloads(records, 'S'), "e0,0\r" + header + body + "[END]");
            const QByteArray text = ReadAll(Path(log->TextPath()));
            readableSize[i] = text.size();
            QVERIFY2(text.size() < 1024, text.constData());
            const QString crc =
                QString::number(ReferenceCrc(body), 16).toUpper().rightJustified(8, '0');
            QVERIFY(RowTexts(Path(log->TextPath()))
                        .contains(QStringLiteral("-- download of \"big.bin\" (%1 bytes): done; %1 "
                                                 "bytes sent, CRC-32 %2")
                                      .arg(sizes[i])
                                      .arg(crc)));
            QVERIFY(RowTexts(Path(log->TextPath())).contains("TX [END] …"));
        }
        // Only the sizes' digits differ (header row, size and count in the note).
        QCOMPARE(readableSize[1] - readableSize[0], qint64(3));
    }

    // The header's rate stops being true once the line is retuned; the
    // program's own stops are said too. Both in the order of the line.
    void lineSettingsAndStopsAreNotes() {
        QTemporaryDir folder;
        auto log = Started(Options(folder.path()));
        log->Sending("/1\r");
        log->LineSettingsChanged("115200", true, false);
        log->Received("1>\r\n");
        log->LineSettingsChanged("115200", false, true);
        log->Note("stopped: SIGTERM");
        log->Close();

        QCOMPARE(RowTexts(Path(log->TextPath())),
                 QStringList({"-- session started: port /dev/ttyUSB0, 9600 bit/s", "TX /1",
                              "-- line: 115200 bit/s, DTR on, RTS off", "RX 1>",
                              "-- line: 115200 bit/s, DTR off, RTS on", "-- stopped: SIGTERM",
                              "-- session ended"}));
        QList<RawRecord> records;
        QString why;
        QVERIFY2(ReadRaw(Path(log->RawPath()), records, why), qPrintable(why));
        QCOMPARE(Payloads(records, 'N'), QByteArray("session started: port /dev/ttyUSB0, 9600 bit/s"
                                                    "line: 115200 bit/s, DTR on, RTS off"
                                                    "line: 115200 bit/s, DTR off, RTS on"
                                                    "stopped: SIGTERM"
                                                    "session ended"));
    }

    // Other programs at the drive: each note names the client by its number,
    // and a write's note follows the bytes it stands for.
    void remoteClientsAreNotes() {
        QTemporaryDir folder;
        auto log = Started(Options(folder.path()));
        log->RemoteArrived(2, "pid 4711");
        log->Sending("/1\r");
        log->RemoteWrote(2, 3);
        log->Received("1>");
        log->RemoteNote(2, "left mid-line: 4 bytes not sent");
        log->RemoteLeft(2, "disconnected");
        log->RemoteLeft(3, ""); // a note said why
        log->Close();

        QCOMPARE(RowTexts(Path(log->TextPath())),
                 QStringList({"-- session started: port /dev/ttyUSB0, 9600 bit/s",
                              "-- remote 2 attached: pid 4711", "TX /1",
                              "-- remote 2 sent the 3 bytes above", "RX 1> …",
                              "-- remote 2: left mid-line: 4 bytes not sent",
                              "-- remote 2 left: disconnected", "-- remote 3 left",
                              "-- session ended"}));
    }

    // As a reconnect after a cable pull will: the port closes, the log marks
    // the gap and stays, the port opens again with the same tap, and the log
    // goes on in the same files.
    void gapAndResumeGoOnInTheSameFiles() {
        QTemporaryDir folder;
        SessionLogOptions options = Options(folder.path());
        options.flushInterval = std::chrono::hours(1);
        auto log = Started(options);
        PtyPair drive;
        TappedPort tapped(drive.SlavePath(), log);
        drive.Write("before\r\n");
        QTRY_COMPARE(tapped.ReceivedSize(), qsizetype(8));
        tapped.port.ClosePort();
        log->MarkGap("Устройство отключено");
        // Marked at once, with what came before it.
        QTRY_VERIFY_WITH_TIMEOUT(ReadAll(Path(log->RawPath())).contains("Устройство отключено"),
                                 5000);
        QVERIFY(ReadAll(Path(log->RawPath())).contains("before\r\n"));

        tapped.port.OpenPort();
        log->Resume("reconnected");
        tapped.port.SendText("/1\r");
        QCOMPARE(drive.ReadAtLeast(3), QByteArray("/1\r"));
        tapped.port.ClosePort();
        log->Close();

        QCOMPARE(FilesIn(folder.path()).size(), 2);
        QList<RawRecord> records;
        QString why;
        QVERIFY2(ReadRaw(Path(log->RawPath()), records, why), qPrintable(why));
        QByteArray kinds;
        for (const RawRecord& r : records) {
            kinds += r.kind;
        }
        QCOMPARE(kinds, QByteArray("NRGNSN"));
        QCOMPARE(records[2].bytes, QByteArray("Устройство отключено"));
        QCOMPARE(records[3].bytes, QByteArray("resumed: reconnected"));
        const QByteArray text = ReadAll(Path(log->TextPath()));
        QVERIFY(text.contains(" RX before\n"));
        QVERIFY(text.contains(" == GAP: Устройство отключено\n"));
        QVERIFY(text.contains(" -- resumed: reconnected\n"));
        QVERIFY(text.indexOf("GAP") < text.indexOf(" TX /1\n"));
    }

    void fullDiskStopsLoggingOnce() {
        QTemporaryDir folder;
        SessionLogOptions options = Options(folder.path());
        options.openFile = [](const std::string&) { return ::open("/dev/full", O_WRONLY); };
        auto log = Started(options);
        Failures failures;
        failures.Attach(*log);
        log->Received("drive text\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(failures.calls.load(), 1, 5000);
        QVERIFY(!log->Logging());
        {
            std::lock_guard lock(failures.mutex);
            QVERIFY2(QString::fromStdString(failures.message).contains("No space left on device"),
                     failures.message.c_str());
        }
        // A log that stopped neither holds on to bytes nor waits for room.
        const std::string chunk(4096, 'x');
        for (int i = 0; i < 1000; ++i) {
            log->Received(chunk);
            log->Sending(chunk);
        }
        log->MarkGap("lost");
        log->Close();
        QCOMPARE(failures.calls.load(), 1);
        QVERIFY(log->PeakBuffered() < 4096);
    }

    // A file system that fills up while the log is being written (a file
    // size limit stands for it): one failure, and what was written before
    // it is intact.
    void fileSystemFillsMidway() {
        QTemporaryDir folder;
        auto log = Started(Options(folder.path()));
        Failures failures;
        failures.Attach(*log);
        FileSizeLimit full(64 * 1024);
        QVERIFY(full.Set());
        QByteArray data;
        for (int i = 0; i < 64; ++i) {
            const QByteArray chunk = QByteArray::number(i).rightJustified(4096, '.');
            log->Received(chunk.toStdString());
            data += chunk;
        }
        const bool failed = QTest::qWaitFor([&] { return failures.calls == 1; }, 5000);
        full.Lift();
        QVERIFY(failed);
        log->Close();
        QCOMPARE(failures.calls.load(), 1);
        {
            std::lock_guard lock(failures.mutex);
            QVERIFY2(QString::fromStdString(failures.message).contains("File too large"),
                     failures.message.c_str());
        }
        QList<RawRecord> records;
        QString why;
        QVERIFY2(ReadRaw(Path(log->RawPath()), records, why, true), qPrintable(why));
        const QByteArray kept = Payloads(records, 'R');
        QVERIFY(!kept.isEmpty());
        QVERIFY(data.startsWith(kept));
    }

    // A folder the log cannot use, or must not: the log stays off, nothing
    // is made, and the error names the folder and why.
    void unusableFolder_data() {
        QTest::addColumn<QString>("blocker"); // a file made in the way
        QTest::addColumn<QString>("folder");  // the log's folder, under tmp
        QTest::addColumn<int>("mode");        // of a folder made there first; 0: none
        QTest::addColumn<bool>("givenAway");  // that folder belongs to another user
        QTest::addColumn<QString>("why");
        QTest::newRow("a file where a parent folder should be")
            << "state"
            << "state/vornik/sessions" << 0 << false << "Not a directory";
        QTest::newRow("the folder is a file") << "sessions"
                                              << "sessions" << 0 << false << "Not a directory";
        QTest::newRow("a folder without write permission")
            << ""
            << "locked" << 0500 << false << "Permission denied";
        QTest::newRow("a folder others may write")
            << ""
            << "shared" << 0777 << false << "can be written by others (mode 0777)";
        QTest::newRow("a folder the group may write")
            << ""
            << "shared" << 0770 << false << "can be written by others (mode 0770)";
        QTest::newRow("another user's folder")
            << ""
            << "theirs" << 0700 << true << "belongs to another user (uid 65534)";
        QTest::newRow("another user's open folder")
            << ""
            << "theirs" << 0777 << true << "belongs to another user (uid 65534)";
    }

    void unusableFolder() {
        QFETCH(QString, blocker);
        QFETCH(QString, folder);
        QFETCH(int, mode);
        QFETCH(bool, givenAway);
        QFETCH(QString, why);
        if (mode == 0500 && ::geteuid() == 0) {
            QSKIP("root writes into any folder");
        }
        if (givenAway && ::geteuid() != 0) {
            QSKIP("only root can give a folder to another user");
        }
        QTemporaryDir root;
        if (!blocker.isEmpty()) {
            QFile file(root.filePath(blocker));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QByteArray made = QFile::encodeName(root.filePath(folder));
        if (mode != 0) {
            QVERIFY(QDir(root.path()).mkdir(folder));
            QVERIFY(::chmod(made.constData(), mode) == 0);
        }
        if (givenAway) {
            QVERIFY(::chown(made.constData(), 65534, 65534) == 0);
        }
        const QStringList before =
            QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        SessionLog log(Options(root.filePath(folder)));
        log.Received("before the start\r\n");
        std::string error;
        QVERIFY(!log.Start(error));
        QVERIFY2(QString::fromStdString(error).contains(root.path()), error.c_str());
        QVERIFY2(QString::fromStdString(error).contains(why), error.c_str());
        QVERIFY(!log.Logging());
        log.Received(std::string(1 << 20, 'x'));
        log.Close();
        QVERIFY(log.RawPath().empty());
        QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        if (mode != 0) {
            QVERIFY(QDir(root.filePath(folder)).isEmpty());
            ::chmod(made.constData(), 0700);
        }
    }

    // Whatever the umask, no one but the user reads a log.
    void filesAreTheUsersAlone() {
        const mode_t oldMask = ::umask(0);
        auto log = Started(Options(tmp.filePath("private")));
        ::umask(oldMask);
        log->Close();
        for (const std::string& path : {log->RawPath(), log->TextPath()}) {
            struct stat st {};
            QCOMPARE(::stat(path.c_str(), &st), 0);
            QCOMPARE(st.st_mode & 0777, 0600u);
        }
    }

    void namesForOddPorts_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("name");
        QTest::newRow("USB adapter") << "/dev/ttyUSB0"
                                     << "ttyUSB0";
        QTest::newRow("bare name") << "ttyS0"
                                   << "ttyS0";
        QTest::newRow("pseudo-terminal") << "/dev/pts/3"
                                         << "pts_3";
        QTest::newRow("socat link with a blank") << "/tmp/socat link"
                                                 << "tmp_socat_link";
        QTest::newRow("climbing out") << "../../etc/passwd"
                                      << ".._.._etc_passwd";
        QTest::newRow("by-id link")
            << "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"
            << "serial_by-id_usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
        QTest::newRow("very long, keeps its end")
            << "/tmp/" + QString(100, 'a') + "/ttyV0" << QString(58, 'a') + "_ttyV0";
        QTest::newRow("not ASCII") << "/tmp/端口"
                                   << "tmp_______";
        QTest::newRow("empty") << ""
                               << "port";
        QTest::newRow("only a slash") << "/"
                                      << "port";
        QTest::newRow("only dots") << ".."
                                   << "..";
    }

    void namesForOddPorts() {
        QFETCH(QString, port);
        QFETCH(QString, name);
        const auto noon =
            std::chrono::system_clock::time_point(std::chrono::milliseconds(1746100800000));
        const QString stem = "2025-05-01_12-00-00_" + name;
        QCOMPARE(QString::fromStdString(sessionlog::FileStem(noon, port.toStdString())), stem);
        QTemporaryDir folder;
        SessionLogOptions options = Options(folder.path(), port);
        options.start = noon;
        auto log = Started(options);
        log->Close();
        QCOMPARE(FilesIn(folder.path()), QStringList({stem + ".log", stem + ".raw"}));
    }

    // Two connections within the same second keep two pairs of files.
    void takenNameGetsANumber() {
        QTemporaryDir folder;
        SessionLogOptions options = Options(folder.path(), "/dev/pts/3");
        options.start =
            std::chrono::system_clock::time_point(std::chrono::milliseconds(1746100800000));
        for (const char* text : {"first\r", "second\r", "third\r"}) {
            auto log = Started(options);
            log->Received(text);
        }
        const QString stem = folder.filePath("2025-05-01_12-00-00_pts_3");
        QCOMPARE(FilesIn(folder.path()).size(), 6);
        QVERIFY(ReadAll(stem + ".log").contains("RX first"));
        QVERIFY(ReadAll(stem + "-2.log").contains("RX second"));
        QVERIFY(ReadAll(stem + "-3.raw").contains("third\r"));
    }

    // A disk slower than the flood: the taps wait for room, nothing is lost,
    // and the buffer never grows past its limit.
    void slowDiskHoldsTheTapsBack() {
        int pipeFds[2];
        QCOMPARE(::pipe(pipeFds), 0);
        PipeReader reader(pipeFds[0], 200);
        QTemporaryDir folder;
        SessionLogOptions options = RawIntoPipe(folder.path(), pipeFds[1]);
        options.bufferLimit = 64 * 1024;
        options.roomWait = std::chrono::minutes(1);
        auto log = Started(options);
        QByteArray received;
        QByteArray sent;
        for (int i = 0; i < 2048; ++i) {
            const QByteArray chunk = QByteArray::number(i).rightJustified(1024, '-');
            if (i % 8 == 0) {
                log->Sending(chunk.toStdString());
                sent += chunk;
            } else {
                log->Received(chunk.toStdString());
                received += chunk;
            }
        }
        log->Close();
        const QList<RawRecord> records = RecordsOf(reader.Join());
        ::close(pipeFds[0]);
        QCOMPARE(Payloads(records, 'R'), received);
        QCOMPARE(Payloads(records, 'S'), sent);
        QVERIFY(!reader.Holds("not logged"));
        QVERIFY2(log->PeakBuffered() <= options.bufferLimit + kNotes,
                 qPrintable(QString::number(log->PeakBuffered())));
    }

    // A disk that takes nothing for a while: after waiting for room the taps
    // let bytes go, and a note says exactly how many, where they are missing.
    void stalledDiskDropsWithANote() {
        int pipeFds[2];
        QCOMPARE(::pipe(pipeFds), 0);
        ::fcntl(pipeFds[1], F_SETPIPE_SZ, 4096);
        QTemporaryDir folder;
        SessionLogOptions options = RawIntoPipe(folder.path(), pipeFds[1]);
        options.bufferLimit = 16 * 1024;
        options.roomWait = std::chrono::milliseconds(20);
        auto log = Started(options);
        constexpr int kChunk = 1024;
        int chunks = 0;
        auto tap = [&] {
            log->Received(QByteArray::number(chunks++).rightJustified(kChunk, '-').toStdString());
        };
        while (chunks < 60) {
            tap();
        }
        // Once the disk takes data again, so does the log, first saying what
        // is missing.
        PipeReader reader(pipeFds[0], 0);
        QVERIFY(Soon([&] {
            tap();
            return reader.Holds("not logged: ");
        }));
        tap();
        log->Close();
        const QByteArray raw = reader.Join();
        ::close(pipeFds[0]);

        // Walk the log: chunks in order, each gap announced by its size.
        static const QRegularExpression note(
            QStringLiteral("^not logged: (\\d+) received and 0 sent bytes; "));
        int next = 0;
        int dropped = 0;
        for (const RawRecord& r : RecordsOf(raw)) {
            if (r.kind == 'R') {
                for (qsizetype at = 0; at < r.bytes.size(); at += kChunk) {
                    QCOMPARE(r.bytes.mid(at, kChunk).replace('-', "").toInt(), next++);
                }
            } else if (const auto m = note.match(QString::fromUtf8(r.bytes)); m.hasMatch()) {
                const int n = m.captured(1).toInt();
                QCOMPARE(n % kChunk, 0);
                next += n / kChunk;
                dropped += n / kChunk;
            }
        }
        QCOMPARE(next, chunks);
        QVERIFY(dropped > 0);
        QVERIFY(log->PeakBuffered() <= options.bufferLimit + kNotes);
    }

    void defaultFolder_data() {
        QTest::addColumn<QByteArray>("xdg"); // null: unset
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QString>("folder");
        QTest::newRow("XDG_STATE_HOME")
            << QByteArray("/x/state") << QByteArray("/home/u") << "/x/state/vornik/sessions";
        QTest::newRow("unset") << QByteArray() << QByteArray("/home/u")
                               << "/home/u/.local/state/vornik/sessions";
        QTest::newRow("empty") << QByteArray("") << QByteArray("/home/u")
                               << "/home/u/.local/state/vornik/sessions";
        QTest::newRow("relative, so not used") << QByteArray("state") << QByteArray("/home/u")
                                               << "/home/u/.local/state/vornik/sessions";
        QTest::newRow("neither") << QByteArray() << QByteArray() << "";
    }

    void defaultFolder() {
        QFETCH(QByteArray, xdg);
        QFETCH(QByteArray, home);
        QFETCH(QString, folder);
        const QByteArray oldXdg = qgetenv("XDG_STATE_HOME");
        const bool hadXdg = qEnvironmentVariableIsSet("XDG_STATE_HOME");
        const QByteArray oldHome = qgetenv("HOME");
        SetEnv("XDG_STATE_HOME", xdg.isNull() ? nullptr : xdg.constData());
        SetEnv("HOME", home.isNull() ? nullptr : home.constData());
        const std::string found = sessionlog::DefaultFolder();
        SetEnv("XDG_STATE_HOME", hadXdg ? oldXdg.constData() : nullptr);
        SetEnv("HOME", oldHome.constData());
        QCOMPARE(QString::fromStdString(found), folder);
    }

    void makeFolderCreatesParentsPrivately() {
        QTemporaryDir root;
        const QString deep = root.filePath("a/b/c");
        std::string error;
        QVERIFY(sessionlog::MakeFolder(QFile::encodeName(deep).toStdString(), error));
        for (const QString& level : {root.filePath("a"), root.filePath("a/b"), deep}) {
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(level).constData(), &st), 0);
            QCOMPARE(st.st_mode & 0777, 0700u);
        }
        QVERIFY(sessionlog::MakeFolder(QFile::encodeName(deep).toStdString(), error));
        QVERIFY(!sessionlog::MakeFolder("", error));
    }

    // Root with a user's HOME or XDG_STATE_HOME (sudo -E) logs in root's own
    // state folder or nowhere, and says which; users are not second-guessed.
    // {user}: a folder a user other than root owns; {root}: one root owns.
    void placeAsRoot_data() {
        QTest::addColumn<QString>("xdg"); // empty: unset
        QTest::addColumn<QString>("home");
        QTest::addColumn<uint>("user");
        QTest::addColumn<QString>("ownHome");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("note");
        const QString sessions = "/.local/state/vornik/sessions";
        QTest::newRow("root with its own HOME") << ""
                                                << "{root}" << 0u << "/nowhere"
                                                << "{root}" + sessions << "";
        QTest::newRow("root with a user's HOME")
            << ""
            << "{user}" << 0u << "{root}"
            << "{root}" + sessions
            << "running as root with the folder {user}/.local/state of another user: session "
               "logs go to root's own folder {root}" +
                   sessions;
        QTest::newRow("root with a user's XDG_STATE_HOME")
            << "{user}/state"
            << "{root}" << 0u << "{root}"
            << "{root}" + sessions << "of another user: session logs go to root's own folder";
        QTest::newRow("root without a home of its own")
            << ""
            << "{user}" << 0u << ""
            << ""
            << "and no home of root's own: no session log is kept";
        QTest::newRow("root whose home is a user's")
            << ""
            << "{user}" << 0u << "{user}"
            << ""
            << "and no home of root's own: no session log is kept";
        QTest::newRow("a user with a home root owns") << ""
                                                      << "{root}" << 1000u << "{user}"
                                                      << "{root}" + sessions << "";
    }

    void placeAsRoot() {
        QFETCH(QString, xdg);
        QFETCH(QString, home);
        QFETCH(uint, user);
        QFETCH(QString, ownHome);
        QFETCH(QString, folder);
        QFETCH(QString, note);
        if (::geteuid() != 0) {
            QSKIP("only root can make folders of both owners");
        }
        QTemporaryDir rootOwned;
        QTemporaryDir userOwned;
        QVERIFY(::chown(QFile::encodeName(userOwned.path()).constData(), 65534, 65534) == 0);
        auto expand = [&](QString text) {
            return text.replace("{root}", rootOwned.path()).replace("{user}", userOwned.path());
        };
        const QByteArray xdgValue = QFile::encodeName(expand(xdg));
        const sessionlog::LogPlace place =
            sessionlog::PlaceFor(xdg.isEmpty() ? nullptr : xdgValue.constData(),
                                 QFile::encodeName(expand(home)).constData(), user,
                                 QFile::encodeName(expand(ownHome)).toStdString());
        QCOMPARE(QString::fromStdString(place.folder), expand(folder));
        if (note.isEmpty()) {
            QVERIFY2(place.note.empty(), place.note.c_str());
        } else {
            QVERIFY2(QString::fromStdString(place.note).contains(expand(note)), place.note.c_str());
        }
    }

    // Root never makes a folder inside one it does not own: a user's home
    // keeps no root-owned .local behind.
    void rootMakesNothingInAUsersHome() {
        if (::geteuid() != 0) {
            QSKIP("only root can give a folder to another user");
        }
        QTemporaryDir home;
        const QByteArray path = QFile::encodeName(home.path());
        QVERIFY(::chown(path.constData(), 65534, 65534) == 0);
        std::string error;
        QVERIFY(
            !sessionlog::MakeFolder(path.toStdString() + "/.local/state/vornik/sessions", error));
        QVERIFY2(QString::fromStdString(error).contains("which root does not own"), error.c_str());
        QVERIFY(QDir(home.path()).isEmpty());
    }
};

QObject* NewSessionLogTest() {
    return new TestSessionLog;
}

#include "tst_sessionlog.moc"
