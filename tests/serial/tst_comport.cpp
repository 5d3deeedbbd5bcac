// TBComPort against pseudo-terminal pairs: the master plays the drive.
#include "PtyFixture.h"

#include "serial/EComPort.h"
#include "serial/ModemLineProbe.h"
#include "serial/PosixTty.h"
#include "serial/ScriptedModemLines.h"
#include "serial/TBComPort.h"
#include "serial/TtyRate.h"
#include "serial/TxQueueProbe.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace serial;

Q_DECLARE_METATYPE(serial::TBaudRate)
Q_DECLARE_METATYPE(serial::PortError)

namespace {

// What the worker delivered, read from the test thread.
struct Received {
    std::mutex lock;
    std::string bytes;
    std::vector<int> counts;
    int txEmpty = 0;
    int lost = 0;
    PortError lostKind = PortError::Setup;
    std::string lostMessage;
    std::vector<std::string> lines;

    std::string Bytes() {
        std::lock_guard g(lock);
        return bytes;
    }
    int TxEmpty() {
        std::lock_guard g(lock);
        return txEmpty;
    }
    int Lost() {
        std::lock_guard g(lock);
        return lost;
    }
    std::vector<std::string> LineEvents() {
        std::lock_guard g(lock);
        return lines;
    }
};

// Wires every handler of port into rx, as the main window would.
void Attach(TBComPort& port, Received& rx) {
    port.OnRxChar = [&port, &rx](int count) {
        const std::string got = port.ReceiveText(count);
        std::lock_guard g(rx.lock);
        rx.counts.push_back(count);
        rx.bytes += got;
    };
    port.OnTxEmpty = [&rx] {
        std::lock_guard g(rx.lock);
        ++rx.txEmpty;
    };
    auto signal = [&rx](const char* name) {
        return [&rx, name](bool state) {
            std::lock_guard g(rx.lock);
            rx.lines.push_back(std::string(name) + (state ? "+" : "-"));
        };
    };
    port.OnCTSChange = signal("CTS");
    port.OnDSRChange = signal("DSR");
    port.OnRLSDChange = signal("RLSD");
    port.OnDeviceLost = [&rx](PortError kind, const std::string& message) {
        std::lock_guard g(rx.lock);
        ++rx.lost;
        rx.lostKind = kind;
        rx.lostMessage = message;
    };
}

// Answers from a script, then 0 for ever; counts the questions.
class ScriptedProbe : public TxQueueProbe {
public:
    explicit ScriptedProbe(std::deque<int> script) : script_(std::move(script)) {}
    int PendingBytes(int) override {
        std::lock_guard g(lock_);
        ++calls_;
        if (script_.empty())
            return 0;
        const int n = script_.front();
        script_.pop_front();
        return n;
    }
    int Calls() {
        std::lock_guard g(lock_);
        return calls_;
    }

private:
    std::mutex lock_;
    std::deque<int> script_;
    int calls_ = 0;
};

// Modem lines the test sets at will, on a device that cannot wait for them
// (they are read at an interval).
class ScriptedLines : public ModemLineProbe {
public:
    explicit ScriptedLines(int lines) : lines_(lines) {}
    bool Read(int, int& lines) override {
        std::lock_guard g(lock_);
        lines = lines_;
        return true;
    }
    void Set(int lines) {
        std::lock_guard g(lock_);
        lines_ = lines;
    }

private:
    std::mutex lock_;
    int lines_;
};

// Lines whose wait fails: the device went away, or the driver refused.
class FailingWait : public ModemLineProbe {
public:
    explicit FailingWait(bool gone) : gone_(gone) {}
    bool Read(int, int& lines) override {
        lines = MS_CTS_ON;
        return true;
    }
    LineWait WaitForChange(int) override {
        if (gone_)
            throw tty::DeviceGone(texts::kModemStatus);
        throw EComPort(PortError::ModemStatus, texts::kModemStatus);
    }

private:
    bool gone_;
};

std::string AllByteValues() {
    std::string s;
    for (int i = 0; i < 256; ++i)
        s.push_back(static_cast<char>(i));
    return s;
}

QString Text(const char* s) {
    return QString::fromUtf8(s);
}
QString Text(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

#define EXPECT_ECOMPORT(call, kind, text)                                                          \
    do {                                                                                           \
        try {                                                                                      \
            call;                                                                                  \
            QFAIL("no EComPort raised by " #call);                                                 \
        } catch (const EComPort& e) {                                                              \
            QCOMPARE(e.Kind(), kind);                                                              \
            QCOMPARE(Text(e.what()), Text(text));                                                  \
        }                                                                                          \
    } while (false)

class ComPortTest : public QObject {
    Q_OBJECT

private slots:
    void bytesBothWaysExactly() {
        PtyFixture pty;
        QVERIFY(pty.ok());
        TBComPort port;
        Received rx;
        Attach(port, rx);
        port.SetPort(pty.slavePath());
        QVERIFY(port.OpenPort());

        // Every byte value, CR, LF, XON/XOFF and NUL among them, unchanged.
        const std::string all = AllByteValues();
        QCOMPARE(port.SendText(all), 256);
        QCOMPARE(pty.Read(257, 500), all);

        QVERIFY(pty.Write(all));
        QTRY_COMPARE(rx.Bytes(), all);
        std::lock_guard g(rx.lock);
        for (int count : rx.counts)
            QVERIFY(count > 0);
    }

    // Far more than the pty buffers hold: SendText must wait for room and
    // still deliver every byte in order.
    void largeWriteWaitsForRoom() {
        PtyFixture pty;
        QVERIFY(pty.ok());
        TBComPort port;
        port.SetPort(pty.slavePath());
        QVERIFY(port.OpenPort());
        std::string big;
        for (int i = 0; i < 300000; ++i)
            big.push_back(static_cast<char>((i * 7) & 0xff));
        std::string got;
        std::thread drive([&] { got = pty.Read(big.size(), 10000); });
        QCOMPARE(port.SendText(big), static_cast<int>(big.size()));
        drive.join();
        QVERIFY(got == big);
    }

    // Nobody reads the line: the write time limit passes and SendText raises
    // instead of returning a short count.
    void writeCutShortRaises() {
        PtyFixture pty;
        QVERIFY(pty.ok());
        TBComPort port;
        port.SetPort(pty.slavePath());
        QVERIFY(port.OpenPort());
        std::size_t accepted = 0;
        bool raised = false;
        while (!raised && accepted < 10'000'000) {
            try {
                port.SendText("x"); // limit 1100 ms
                ++accepted;
            } catch (const EComPort& e) {
                QCOMPARE(e.Kind(), PortError::Write);
                QCOMPARE(Text(e.what()), Text(texts::kWriteFailed));
                raised = true;
            }
        }
        QVERIFY(raised);
        QVERIFY(accepted > 0);
        // Once the drive reads again the port works as before.
        QCOMPARE(pty.Read(accepted, 5000).size(), accepted);
        QCOMPARE(port.SendText("ok"), 2);
        QCOMPARE(pty.Read(2), std::string("ok"));
    }

    void openErrors_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<PortError>("kind");
        QTest::addColumn<QString>("text");
        const QString noSuch = Text(texts::kNoSuchPort);
        const QString other = Text(texts::kSetupComm);
        const PortError none = PortError::NoSuchPort;
        const PortError setup = PortError::Setup;
        QTest::newRow("unknown bare name") << "ttyVornikNoSuch0" << none << noSuch;
        QTest::newRow("unknown path") << "/dev/vornik/no/such" << none << noSuch;
        QTest::newRow("empty name") << "" << none << noSuch;
        QTest::newRow("not a tty: /dev/null") << "/dev/null" << setup << other;
        QTest::newRow("not a tty: regular file") << "@file" << setup << other;
        QTest::newRow("not a tty: directory") << "/tmp" << setup << other;
    }
    void openErrors() {
        QFETCH(QString, name);
        QFETCH(PortError, kind);
        QFETCH(QString, text);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        if (name == "@file") {
            name = dir.filePath("plain");
            QFile f(name);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        TBComPort port;
        port.SetPort(name.toStdString());
        EXPECT_ECOMPORT(port.OpenPort(), kind, text.toStdString());
        QVERIFY(!port.IsOpen());
        QCOMPARE(port.WorkerWakeups(), std::uint64_t{0});
        QVERIFY(port.ClosePort());
    }

    void openPortInUse() {
        PtyFixture pty;
        QVERIFY(pty.ok());
        TBComPort first;
        TBComPort second;
        first.SetPort(pty.slavePath());
        second.SetPort(pty.slavePath());
        QVERIFY(first.OpenPort());
        QVERIFY(TtyExclusive(pty.slavePath()));
        EXPECT_ECOMPORT(second.OpenPort(), PortError::Busy, texts::kPortBusy);
        QVERIFY(!second.IsOpen());
        // The holder is undisturbed, and the port is free again once closed.
        QVERIFY(TtyExclusive(pty.slavePath()));
        QCOMPARE(first.SendText("A"), 1);
        QCOMPARE(pty.Read(1), std::string("A"));
        QVERIFY(first.ClosePort());
        QVERIFY(!TtyExclusive(pty.slavePath()));
        QVERIFY(second.OpenPort());
    }

    void openAccessDenied() {
        if (geteuid() == 0)
            QSKIP("root may open any device");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("ttyLocked");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(f.setPermissions(QFileDevice::Permissions()));
        TBComPort port;
        port.SetPort(path.toStdString());
        EXPECT_ECOMPORT(port.OpenPort(), PortError::AccessDenied,
                        AccessDeniedText(path.toStdString()));
        QVERIFY(Text(AccessDeniedText("/dev/ttyUSB0")).contains("dialout"));
    }

    void openAndCloseAreIdempotent() {
        PtyFixture pty;
        QVERIFY(pty.ok());
        TBComPort port;
        Received rx;
        Attach(port, rx);
        QVERIFY(port.ClosePort()); // never opened
        port.SetPort(pty.slavePath());
        QVERIFY(port.OpenPort());
        QVERIFY(port.OpenPort());
        QVERIFY(port.IsOpen());
        // One worker only: each byte arrives once.
        QVERIFY(pty.Write("abc"));
        QTRY_COMPARE(rx.Bytes(), std::string("abc"));
        QVERIFY(port.ClosePort());
        QVERIFY(!port.IsOpen());
        QVERIFY(port.ClosePort());
        QVERIFY(!port.IsOpen());
        QCOMPARE(port.WorkerWakeups(), std::uint64_t{0});
    }

    void everyRateIsSetExactly_data() {
        QTest::addColumn<TBaudRate>("rate");
        for (TBaudRate r : AllBaudRates())
            QTest::newRow(std::to_string(BaudRateValue(r)).c_str()) << r;
    }
    void everyRateIsSetExactly() {
        QFETCH(TBaudRate, rate);
        PtyFixture pty;
        QVERIFY(pty.ok());
        TBComPort port;
        port.SetBaudRate(rate);
        port.SetPort(pty.slavePath());
        QVERIFY(port.OpenPort());
        QCOMPARE(tty::LineOutputRate(pty.master()), BaudRateValue(rate));
        QCOMPARE(tty::LineInputRate(pty.master()), BaudRateValue(rate));
    }

    void lineIsRaw8N1AndRestoredAtClose() {
        PtyFixture pty;
        QVERIFY(pty.ok());
        termios before{};
        QCOMPARE(tcgetattr(pty.master(), &before), 0);
        QVERIFY(before.c_lflag & ICANON); // a fresh pty is cooked
        const int rateBefore = tty::LineOutputRate(pty.master());

        TBComPort port;
        port.SetPort(pty.slavePath());
        QVERIFY(port.OpenPort());
        termios t{};
        QCOMPARE(tcgetattr(pty.master(), &t), 0);
        QCOMPARE(t.c_cflag & CSIZE, tcflag_t(CS8));
        QCOMPARE(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
        QVERIFY(t.c_cflag & CREAD);
        QCOMPARE(t.c_iflag & (IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | INPCK), tcflag_t(0));
        QCOMPARE(t.c_oflag & OPOST, tcflag_t(0));
        QCOMPARE(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), tcflag_t(0));

        QVERIFY(port.ClosePort());
        termios after{};
        QCOMPARE(tcgetattr(pty.master(), &after), 0);
        QCOMPARE(after.c_lflag, before.c_lflag);
        QCOMPARE(after.c_iflag, before.c_iflag);
        QCOMPARE(after.c_cflag, before.c_cflag);
        QCOMPARE(tty::LineOutputRate(pty.master()), rateBefore);
    }

    void baudRateChange() {
        PtyFixture pty;
        QVERIFY(pty.ok());
        TBComPort port;
        port.SetPort(pty.slavePath());
        QVERIFY(port.OpenPort());
        QCOMPARE(tty::LineOutputRate(pty.master()), 9600);
        port.SetBaudRate(TBaudRate::br256000);
        QCOMPARE(tty::LineOutputRate(pty.master()), 256000);
        QCOMPARE(port.BaudRate(), TBaudRate::br256000);

        // While closed it is only stored, for the next open.
        QVERIFY(port.ClosePort());
        const int restored = tty::LineOutputRate(pty.master());
        port.SetBaudRate(TBaudRate::br110);
        QCOMPARE(tty::LineOutputRate(pty.master()), restored);
        QVERIFY(port.OpenPort());
        QCOMPARE(tty::LineOutputRate(pty.master()), 110);
    }

    void setPortWhileOpenFails() {
        PtyFixture pty;
        QVERIFY(pty.ok());
        TBComPort port;
        port.SetPort(pty.slavePath());
        QVERIFY(port.OpenPort());
        EXPECT_ECOMPORT(port.SetPort(pty.slavePath()), PortError::PropertyWhileOpen,
                        texts::kPropertyWhileOpen);
        EXPECT_ECOMPORT(port.SetPort("ttyS0"), PortError::PropertyWhileOpen,
                        texts::kPropertyWhileOpen);
        QCOMPARE(port.Port(), pty.slavePath());
        QVERIFY(port.IsOpen());
        QCOMPARE(port.SendText("z"), 1);
        QCOMPARE(pty.Read(1), std::string("z"));
    }

    void sendTextOnClosedPort() {
        TBComPort port;
        QCOMPARE(port.SendText(""), 0);
        EXPECT_ECOMPORT(port.SendText("/1\r"), PortError::Write, texts::kWriteFailed);
        EXPECT_ECOMPORT(port.SendText(std::string(1, '\0')), PortError::Write, texts::kWriteFailed);
    }

    // A pty has no modem lines: reads give all lines off and setting them
    // is accepted. A closed port has no lines to read or set.
    void modemLinesOnDeviceWithout() {
        PtyFixture pty;
        QVERIFY(pty.ok());
        TBComPort port;
        EXPECT_ECOMPORT(port.ModemLines(), PortError::ModemStatus, texts::kModemStatus);
        EXPECT_ECOMPORT(port.SetDTRLine(true), PortError::EscapeComm, texts::kEscapeComm);
        EXPECT_ECOMPORT(port.SetRTSLine(true), PortError::EscapeComm, texts::kEscapeComm);
        port.SetPort(pty.slavePath());
        QVERIFY(port.OpenPort());
        QCOMPARE(port.ModemLines(), 0);
        port.SetDTRLine(false);
        port.SetRTSLine(false);
        port.SetDTRLine(true);
        port.SetRTSLine(true);
        QVERIFY(port.ClosePort());
    }

    // Each change of CTS, DSR and RLSD is raised once, in that order, with the
    // state read at delivery; the ring line has no event here. The same on a
    // device whose lines are waited for and on one where they are read at an
    // interval, also once that interval has grown in a quiet time.
    void modemLineChanges_data() {
        QTest::addColumn<bool>("waits");
        QTest::addColumn<int>("quietMs");
        QTest::newRow("waited for") << true << 100;
        QTest::newRow("read at an interval") << false << 100;
        QTest::newRow("read at an interval, after a quiet time") << false << 1500;
    }
    void modemLineChanges() {
        QFETCH(bool, waits);
        QFETCH(int, quietMs);
        PtyFixture pty;
        QVERIFY(pty.ok());
        const int initial = MS_CTS_ON | MS_DSR_ON;
        std::shared_ptr<ModemLineProbe> probe;
        std::function<void(int)> set;
        if (waits) {
            auto lines = std::make_shared<ScriptedModemLines>(initial);
            set = [lines](int l) { lines->Set(l); };
            probe = lines;
        } else {
            auto lines = std::make_shared<ScriptedLines>(initial);
            set = [lines](int l) { lines->Set(l); };
            probe = lines;
        }
        TBComPort port;
        Received rx;
        Attach(port, rx);
        port.SetModemLineProbe(probe);
        port.SetPort(pty.slavePath());
        QVERIFY(port.OpenPort());
        QCOMPARE(port.ModemLines(), initial);
        QTest::qWait(quietMs);
        QVERIFY(rx.LineEvents().empty()); // the state at open is no change

        set(MS_DSR_ON | MS_RLSD_ON | MS_RING_ON);
        const std::vector<std::string> first{"CTS-", "RLSD+"};
        QTRY_COMPARE(rx.LineEvents(), first);
        set(0);
        const std::vector<std::string> second{"CTS-", "RLSD+", "DSR-", "RLSD-"};
        QTRY_COMPARE(rx.LineEvents(), second);
        QTest::qWait(100);
        QCOMPARE(rx.LineEvents(), second);
        QCOMPARE(port.ModemLines(), 0);
        QVERIFY(port.ClosePort()); // ends the wait
    }

    // A connected port whose modem lines stay as they are sleeps: nobody
    // reads them at an interval.
    void silentModemLinesDoNotWake() {
        PtyFixture pty;
        QVERIFY(pty.ok());
        TBComPort port;
        port.SetModemLineProbe(std::make_shared<ScriptedModemLines>(MS_CTS_ON));
        port.SetPort(pty.slavePath());
        QVERIFY(port.OpenPort());
        QTest::qWait(200); // past the second look after the start
        const std::uint64_t before = port.WorkerWakeups();
        QTest::qWait(1500);
        const std::uint64_t woke = port.WorkerWakeups() - before;
        QVERIFY2(woke <= 1, qPrintable(QString::number(woke)));
        QVERIFY(port.ClosePort());
        QCOMPARE(port.WorkerWakeups(), std::uint64_t{0});
    }

    // A change the driver's wait cannot see, because it came before the
    // wait began: right after the open, and while the previous change was
    // being delivered. The port looks at the lines once more shortly after
    // each, and reports them.
    void changesTheWaitMissesAreReadAgain() {
        PtyFixture pty;
        QVERIFY(pty.ok());
        auto lines = std::make_shared<ScriptedModemLines>(MS_CTS_ON);
        TBComPort port;
        Received rx;
        Attach(port, rx);
        std::atomic<bool> missedOnce{false};
        auto dsr = port.OnDSRChange;
        port.OnDSRChange = [&, dsr](bool state) {
            dsr(state);
            // On the worker, after it read the lines and the wait returned.
            if (state && !missedOnce.exchange(true))
                lines->SetMissed(MS_CTS_ON | MS_DSR_ON | MS_RLSD_ON);
        };
        port.SetModemLineProbe(lines);
        port.SetPort(pty.slavePath());
        QVERIFY(port.OpenPort());
        lines->SetMissed(0);
        QTRY_COMPARE(rx.LineEvents(), std::vector<std::string>{"CTS-"});
        lines->Set(MS_CTS_ON | MS_DSR_ON);
        const std::vector<std::string> all{"CTS-", "CTS+", "DSR+", "RLSD+"};
        QTRY_COMPARE(rx.LineEvents(), all);
    }

    // The wait fails: the worker ends and reports it as it does its own
    // failures, and the port closes as after any loss.
    void modemLineWaitFailureEndsWorker_data() {
        QTest::addColumn<bool>("gone");
        QTest::newRow("device gone") << true;
        QTest::newRow("driver refused") << false;
    }
    void modemLineWaitFailureEndsWorker() {
        QFETCH(bool, gone);
        PtyFixture pty;
        QVERIFY(pty.ok());
        TBComPort port;
        Received rx;
        Attach(port, rx);
        port.SetModemLineProbe(std::make_shared<FailingWait>(gone));
        port.SetPort(pty.slavePath());
        QVERIFY(port.OpenPort());
        QTRY_COMPARE(rx.Lost(), 1);
        const std::string expected = gone ? DeviceLostText(pty.slavePath())
                                          : WorkerFailedText(pty.slavePath(), texts::kModemStatus);
        {
            std::lock_guard g(rx.lock);
            QCOMPARE(rx.lostKind, gone ? PortError::DeviceLost : PortError::WorkerFailed);
            QCOMPARE(Text(rx.lostMessage), Text(expected));
        }
        const std::uint64_t wakeups = port.WorkerWakeups();
        QVERIFY(pty.Write("x"));
        QTest::qWait(100);
        QCOMPARE(port.WorkerWakeups(), wakeups);
        QVERIFY(port.IsOpen());
        QVERIFY(port.ClosePort());
        QVERIFY(!port.IsOpen());
    }

    void txEmptyOnceAfterQueueDrains() {
        PtyFixture pty;
        QVERIFY(pty.ok());
        auto probe = std::make_shared<ScriptedProbe>(std::deque<int>{3, 2, 1});
        TBComPort port;
        Received rx;
        Attach(port, rx);
        port.SetTxQueueProbe(probe);
        port.SetPort(pty.slavePath());
        QVERIFY(port.OpenPort());
        QTest::qWait(50);
        QCOMPARE(probe->Calls(), 0); // nothing written, nothing asked

        QCOMPARE(port.SendText("AT\r"), 3);
        QTRY_COMPARE(rx.TxEmpty(), 1);
        QVERIFY(probe->Calls() >= 4); // waited through 3, 2, 1 before 0
        const int calls = probe->Calls();
        QTest::qWait(100);
        QCOMPARE(rx.TxEmpty(), 1);
        QCOMPARE(probe->Calls(), calls); // stops asking once drained

        QCOMPARE(port.SendText("B"), 1);
        QTRY_COMPARE(rx.TxEmpty(), 2);
    }

    void txEmptyFromDriver() {
        PtyFixture pty;
        QVERIFY(pty.ok());
        TBComPort port;
        Received rx;
        Attach(port, rx);
        port.SetPort(pty.slavePath());
        QVERIFY(port.OpenPort());
        QCOMPARE(port.SendText("M\r"), 2);
        QTRY_COMPARE(rx.TxEmpty(), 1);
        QTest::qWait(50);
        QCOMPARE(rx.TxEmpty(), 1);
    }

    // A pseudo-terminal keeps no count of its output: with 4 KiB unread by
    // the far end the driver still says 0, so a download counts what the
    // far end took. Closed, nothing is queued.
    void outputQueuedOnPseudoTerminal() {
        PtyFixture pty;
        QVERIFY(pty.ok());
        TBComPort port;
        QCOMPARE(port.OutputQueued(), 0);
        port.SetPort(pty.slavePath());
        QVERIFY(port.OpenPort());
        QCOMPARE(port.SendText(std::string(4096, 'x')), 4096);
        QCOMPARE(port.OutputQueued(), 0);
        QCOMPARE(pty.Read(4096, 5000).size(), std::size_t(4096));
        port.ClosePort();
        QCOMPARE(port.OutputQueued(), 0);
    }

    // A connected, silent port leaves the worker asleep in poll.
    void silentPortDoesNotWake() {
        PtyFixture pty;
        QVERIFY(pty.ok());
        TBComPort port;
        port.SetPort(pty.slavePath());
        QVERIFY(port.OpenPort());
        QTest::qWait(200);
        QVERIFY2(port.WorkerWakeups() <= 2, qPrintable(QString::number(port.WorkerWakeups())));
    }

    // Received bytes nobody reads must not keep the worker awake.
    void unreadBytesDoNotSpin() {
        PtyFixture pty;
        QVERIFY(pty.ok());
        TBComPort port; // no OnRxChar
        port.SetPort(pty.slavePath());
        QVERIFY(port.OpenPort());
        QVERIFY(pty.Write(std::string(100, 'q')));
        QTRY_VERIFY(port.WorkerWakeups() >= 1);
        QTest::qWait(200);
        QVERIFY2(port.WorkerWakeups() <= 10, qPrintable(QString::number(port.WorkerWakeups())));
    }

    // A handler that takes less than it was told: the rest of that batch is
    // dropped, later bytes still come.
    void partlyReadBatchIsDropped() {
        PtyFixture pty;
        QVERIFY(pty.ok());
        TBComPort port;
        Received rx;
        port.OnRxChar = [&](int) {
            const std::string got = port.ReceiveText(1);
            std::lock_guard g(rx.lock);
            rx.bytes += got;
        };
        port.SetPort(pty.slavePath());
        QVERIFY(port.OpenPort());
        QVERIFY(pty.Write("abc"));
        QTRY_COMPARE(rx.Bytes(), std::string("a"));
        QTest::qWait(50);
        QVERIFY(pty.Write("d"));
        QTRY_COMPARE(rx.Bytes(), std::string("ad"));
        QVERIFY(port.WorkerWakeups() <= 10);
    }

    void deviceLost() {
        PtyFixture pty;
        QVERIFY(pty.ok());
        TBComPort port;
        Received rx;
        Attach(port, rx);
        port.SetPort(pty.slavePath());
        QVERIFY(port.OpenPort());
        pty.CloseMaster();
        QTRY_COMPARE(rx.Lost(), 1);
        {
            std::lock_guard g(rx.lock);
            QCOMPARE(rx.lostKind, PortError::DeviceLost);
            QCOMPARE(Text(rx.lostMessage), Text(DeviceLostText(pty.slavePath())));
        }
        // The worker has stopped: no further wake-ups, no more reports.
        const std::uint64_t wakeups = port.WorkerWakeups();
        QVERIFY2(wakeups <= 3, qPrintable(QString::number(wakeups)));
        QTest::qWait(200);
        QCOMPARE(port.WorkerWakeups(), wakeups);
        QCOMPARE(rx.Lost(), 1);

        QVERIFY(port.IsOpen());
        // The write's own text; the kind says why.
        EXPECT_ECOMPORT(port.SendText("x"), PortError::DeviceLost, texts::kWriteFailed);
        QVERIFY(port.ClosePort());
        QVERIFY(!port.IsOpen());
    }

    void handlerFailureEndsWorker() {
        PtyFixture pty;
        QVERIFY(pty.ok());
        TBComPort port;
        Received rx;
        Attach(port, rx);
        port.OnRxChar = [](int) { throw std::runtime_error("boom"); };
        port.SetPort(pty.slavePath());
        QVERIFY(port.OpenPort());
        QVERIFY(pty.Write("x"));
        QTRY_COMPARE(rx.Lost(), 1);
        {
            std::lock_guard g(rx.lock);
            QCOMPARE(rx.lostKind, PortError::WorkerFailed);
            QCOMPARE(Text(rx.lostMessage), Text(WorkerFailedText(pty.slavePath(), "boom")));
        }
        const std::uint64_t wakeups = port.WorkerWakeups();
        QVERIFY(pty.Write("y"));
        QTest::qWait(100);
        QCOMPARE(port.WorkerWakeups(), wakeups);
        QVERIFY(port.ClosePort());
    }

    // Destroying an open port closes it: the device is free for the next.
    void destructorClosesPort() {
        PtyFixture pty;
        QVERIFY(pty.ok());
        {
            TBComPort port;
            port.SetPort(pty.slavePath());
            QVERIFY(port.OpenPort());
        }
        TBComPort next;
        next.SetPort(pty.slavePath());
        QVERIFY(next.OpenPort());
    }
};

QObject* NewComPortTest() {
    return new ComPortTest;
}

#include "tst_comport.moc"
