// Closing the port while the drive is sending. The worker may be inside the
// receive handler (ReceiveText) at the moment of the close, or just ending on
// a lost device; nothing it uses may be cleared or closed before it is
// joined, and the lock file goes on every path. Races need many cycles:
// VORNIK_STRESS_CYCLES sets how many (also under the thread sanitizer:
// tools/setup.sh tsan).
#include "serial/ComPortTypes.h"
#include "serial/ModemLineWatcher.h"
#include "serial/ScriptedModemLines.h"
#include "serial/TBComPort.h"
#include "tests/support/PtyPair.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <poll.h>
#include <random>
#include <thread>
#include <unistd.h>

using namespace serial;
using namespace std::chrono_literals;

namespace {

// Bytes of the drive's stream: a counter modulo a prime, so that a byte lost,
// doubled or reordered inside one connection breaks the sequence.
constexpr int kPatternPeriod = 251;

// Where the ports look for other holders: no processes to scan (that costs
// tens of ms a connect and is not what these tests are about), and a lock
// folder of their own, which must be empty again after every close.
struct Claims {
    QTemporaryDir noProcesses;
    QTemporaryDir locks;
    HolderSearch Search() const {
        return {noProcesses.path().toStdString(), locks.path().toStdString()};
    }
    bool LocksLeft() const { return !QDir(locks.path()).isEmpty(QDir::Files | QDir::Hidden); }
};

int Cycles(int fallback) {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("VORNIK_STRESS_CYCLES", &ok);
    return ok && n > 0 ? n : fallback;
}

// Plays the drive on the master: the pattern in chunks of chunkBytes every
// gap (zero: as fast as the pty takes them). A chunk the pty refuses is sent
// again, so the stream itself has no gaps.
class Feeder {
public:
    Feeder(int master, int chunkBytes, std::chrono::microseconds gap)
        : thread_([=, this] { Run(master, chunkBytes, gap); }) {}
    ~Feeder() {
        stop_ = true;
        thread_.join();
    }

private:
    void Run(int master, int chunkBytes, std::chrono::microseconds gap) {
        std::string chunk(static_cast<std::size_t>(chunkBytes), '\0');
        int next = 0;
        auto due = std::chrono::steady_clock::now();
        while (!stop_) {
            for (char& c : chunk) {
                c = static_cast<char>(next);
                next = (next + 1) % kPatternPeriod;
            }
            std::size_t done = 0;
            while (done < chunk.size() && !stop_) {
                const ssize_t w = ::write(master, chunk.data() + done, chunk.size() - done);
                if (w > 0)
                    done += static_cast<std::size_t>(w);
                else
                    std::this_thread::sleep_for(200us); // full, or no slave open
            }
            if (gap.count() > 0) {
                due += gap;
                std::this_thread::sleep_until(due);
            }
        }
    }

    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// What one connection received, written by the worker, read by the test.
struct Session {
    std::mutex lock;
    std::string bytes;
    bool broken = false; // a byte out of sequence

    void Add(const std::string& got) {
        std::lock_guard g(lock);
        for (char c : got) {
            const int v = static_cast<unsigned char>(c);
            if (!bytes.empty()) {
                const int prev = static_cast<unsigned char>(bytes.back());
                broken = broken || v != (prev + 1) % kPatternPeriod;
            }
            bytes.push_back(c);
        }
    }
    std::size_t Size() {
        std::lock_guard g(lock);
        return bytes.size();
    }
    void Reset() {
        std::lock_guard g(lock);
        bytes.clear();
        broken = false;
    }
};

// Reads the wake-up counter from a thread of its own the whole time, as a
// benchmark or a status display would.
class CounterReader {
public:
    explicit CounterReader(const TBComPort& port)
        : thread_([this, &port] {
              while (!stop_) {
                  last_ = port.WorkerWakeups();
                  std::this_thread::yield();
              }
          }) {}
    ~CounterReader() {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> last_{0};
    std::thread thread_;
};

// Turns CTS on and off every half millisecond: the modem-line waiter and the
// worker are busy with changes when the close comes.
class LineToggler {
public:
    explicit LineToggler(ScriptedModemLines& lines)
        : thread_([this, &lines] {
              for (int i = 0; !stop_; ++i) {
                  lines.Set(i % 2 ? MS_CTS_ON : 0);
                  std::this_thread::sleep_for(500us);
              }
          }) {}
    ~LineToggler() {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Modem lines whose wait takes a moment to begin, as a driver's does on its
// way into the kernel: a stop signal that comes in that moment is spent
// before the wait could be cut short by it.
class SlowToWait : public ModemLineProbe {
public:
    bool Read(int, int& lines) override {
        lines = 0;
        return true;
    }
    LineWait WaitForChange(int) override {
        const auto begin =
            std::chrono::steady_clock::now() + std::chrono::microseconds(next_.fetch_add(7) % 200);
        while (std::chrono::steady_clock::now() < begin) {
        }
        if (::poll(nullptr, 0, -1) < 0 && errno == EINTR)
            return LineWait::Interrupted;
        return LineWait::Changed;
    }

private:
    std::atomic<unsigned> next_{0};
};

void Wire(TBComPort& port, Session& session) {
    port.OnRxChar = [&port, &session](int count) { session.Add(port.ReceiveText(count)); };
}

// Waits until the connection has received something (the worker is busy),
// then a little longer at random so that the close meets the worker at any
// point of its work.
void LetBytesArrive(Session& session, std::mt19937& random) {
    const auto deadline = std::chrono::steady_clock::now() + 500ms;
    while (session.Size() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50us);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 1500));
}

} // namespace

class CloseStressTest : public QObject {
    Q_OBJECT

private slots:
    // Thousands of connect/disconnect cycles while the drive streams, as a
    // flood and at line rate (16 bytes every 1.4 ms is 115200 baud). Each
    // connection gets its bytes in sequence; the program neither crashes
    // nor (under the thread sanitizer) races.
    void closeWhileReceiving_data() {
        QTest::addColumn<int>("chunkBytes");
        QTest::addColumn<int>("gapMicroseconds");
        QTest::addColumn<bool>("destroy");
        QTest::addColumn<bool>("modemLines");
        QTest::newRow("flood, ClosePort") << 4096 << 0 << false << false;
        QTest::newRow("line rate, ClosePort") << 16 << 1400 << false << false;
        QTest::newRow("line rate, port destroyed") << 16 << 1400 << true << false;
        QTest::newRow("line rate, modem lines changing") << 16 << 1400 << false << true;
    }
    void closeWhileReceiving() {
        QFETCH(int, chunkBytes);
        QFETCH(int, gapMicroseconds);
        QFETCH(bool, destroy);
        QFETCH(bool, modemLines);
        PtyPair pty;
        Feeder feeder(pty.MasterFd(), chunkBytes, std::chrono::microseconds(gapMicroseconds));
        auto lines = std::make_shared<ScriptedModemLines>(0);
        std::optional<LineToggler> toggler;
        if (modemLines)
            toggler.emplace(*lines);
        std::mt19937 random(12345);
        Claims claims;
        Session session;
        auto port = std::make_unique<TBComPort>();
        // A destroyed port cannot be watched; a kept one is, all the time.
        std::optional<CounterReader> reader;
        if (!destroy)
            reader.emplace(*port);
        const int cycles = Cycles(1000);
        int withBytes = 0;
        for (int i = 0; i < cycles; ++i) {
            if (!port)
                port = std::make_unique<TBComPort>();
            Wire(*port, session);
            port->SetHolderSearch(claims.Search());
            if (modemLines)
                port->SetModemLineProbe(lines);
            port->SetPort(pty.SlavePath().toStdString());
            QVERIFY(port->OpenPort());
            LetBytesArrive(session, random);
            if (destroy)
                port.reset();
            else
                QVERIFY(port->ClosePort());
            withBytes += session.Size() > 0;
            QVERIFY2(!session.broken, qPrintable(QStringLiteral("cycle %1").arg(i)));
            QVERIFY(!claims.LocksLeft());
            session.Reset();
        }
        // Most connections saw the stream, or the race was not exercised.
        QVERIFY2(withBytes > cycles * 9 / 10, qPrintable(QString::number(withBytes)));
    }

    // The device goes away (the master closes) at a random moment while the
    // flood runs and the port is being closed: the worker's own end and the
    // close meet.
    void closeWhileDeviceGoes() {
        std::mt19937 random(54321);
        Claims claims;
        const int cycles = Cycles(1000) / 3;
        std::atomic<int> lost{0};
        for (int i = 0; i < cycles; ++i) {
            PtyPair pty;
            Session session;
            TBComPort port;
            Wire(port, session);
            port.OnDeviceLost = [&lost](PortError, const std::string&) { ++lost; };
            port.SetHolderSearch(claims.Search());
            port.SetPort(pty.SlavePath().toStdString());
            QVERIFY(port.OpenPort());
            auto feeder = std::make_unique<Feeder>(pty.MasterFd(), 4096, 0us);
            LetBytesArrive(session, random);
            const auto pullAfter = std::chrono::microseconds(random() % 300);
            std::jthread pull([&] {
                std::this_thread::sleep_for(pullAfter);
                feeder.reset();
                pty.CloseMaster();
            });
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 300));
            QVERIFY(port.ClosePort());
            pull.join();
            QVERIFY(!port.IsOpen());
            QVERIFY(!session.broken);
            QVERIFY(!claims.LocksLeft());
        }
        qInfo("device lost before the close in %d of %d cycles", lost.load(), cycles);
    }

    // The modem-line waiter is stopped at random points around its wait: a
    // stop signal that comes just before the wait begins must not leave the
    // wait running. An interrupted wait is no change.
    void stopEndsEveryModemLineWait() {
        std::mt19937 random(777);
        auto lines = std::make_shared<SlowToWait>();
        std::atomic<std::uint64_t> wakeups{0};
        std::atomic<int> changes{0};
        const int cycles = Cycles(1000) * 2;
        for (int i = 0; i < cycles; ++i) {
            ModemLineWatcher watcher(-1, lines, 0, wakeups, [&](std::exception_ptr) { ++changes; });
            watcher.Start();
            const auto until =
                std::chrono::steady_clock::now() + std::chrono::microseconds(random() % 300);
            while (std::chrono::steady_clock::now() < until) {
            }
            watcher.Stop();
        }
        QCOMPARE(changes.load(), 0);
        // Some stops met the thread inside its wait, or the signal was not
        // exercised.
        QVERIFY(wakeups.load() > 0);
    }
};

QObject* NewCloseStressTest() {
    return new CloseStressTest;
}

#include "tst_closestress.moc"
