// How the window answers while a RAM download crawls over a slow line: the
// real windows (offscreen) download a file through the menu item to the
// simulated drive paced at a line rate, while a timer on the UI thread that
// should fire every 10 ms notes how late each tick comes. Then "停止" is
// pressed: how long until the window shows the end, and how much more the
// program wrote, and the drive received, after it.
//
//   bench_downloadui [--rate BIT/S] [--size BYTES] [--seconds S]
#include "app/TMainForm.h"
#include "session/LineFanout.h"
#include "tests/support/Session.h"
#include "tests/support/SimSession.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kTickMs = 10;

// The bytes the program handed to the port, counted by a line observer.
class SentCounter final : public session::LineObserver {
public:
    void Seen(const session::LineEvent& event) noexcept override {
        if (event.kind == session::LineEvent::Kind::Sending) {
            sent_ += static_cast<long long>(event.bytes.size());
        }
    }
    long long Sent() const { return sent_.load(); }

private:
    std::atomic<long long> sent_{0};
};

struct Tick {
    double at;   // s since the probe started
    double late; // ms past the 10 ms
};

// Lateness of a 10 ms timer on the UI thread, one entry a tick.
class LatenessProbe {
public:
    explicit LatenessProbe(const QElapsedTimer& clock) : clock_(clock) {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(kTickMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            ticks_.push_back(
                {static_cast<double>(now) / 1e9, static_cast<double>(now - last_) / 1e6 - kTickMs});
            last_ = now;
        });
    }
    void Start() {
        last_ = clock_.nsecsElapsed();
        timer_.start();
    }
    void Stop() { timer_.stop(); }
    // The ticks that came within [from, to] s.
    std::vector<Tick> Between(double from, double to) const {
        std::vector<Tick> some;
        for (const Tick& tick : ticks_) {
            if (tick.at >= from && tick.at <= to) {
                some.push_back(tick);
            }
        }
        return some;
    }

private:
    const QElapsedTimer& clock_;
    QTimer timer_;
    qint64 last_ = 0;
    std::vector<Tick> ticks_;
};

void PrintLateness(const char* when, std::vector<Tick> ticks) {
    if (ticks.empty()) {
        std::printf("UI-thread lateness %s: no ticks\n", when);
        return;
    }
    std::sort(ticks.begin(), ticks.end(),
              [](const Tick& a, const Tick& b) { return a.late < b.late; });
    const auto at = [&](double p) {
        return ticks[static_cast<std::size_t>(p * static_cast<double>(ticks.size() - 1))].late;
    };
    std::printf("UI-thread lateness %s, %zu ticks of %d ms: median %.1f ms, 95th %.1f ms, "
                "99th %.1f ms, max %.1f ms (at %.2f s)\n",
                when, ticks.size(), kTickMs, at(0.5), at(0.95), at(0.99), ticks.back().late,
                ticks.back().at);
}

int Run(unsigned rate, int size, int seconds) {
    drivesim::SimOptions options;
    options.lineRate = rate;
    SimSession session(options);
    session.Connect();
    auto counter = std::make_shared<SentCounter>();
    MainForm->Session().Tap().Add(counter);
    QTest::keyClick(MainForm->Edit1, Qt::Key_Z, Qt::ControlModifier); // wakes the drive
    if (!WaitUntil([&] { return session.Heard() == "\x1a"; })) {
        std::printf("the drive did not wake\n");
        return 1;
    }
    WaitUntil([] { return false; }, 300); // its prompt
    session.Drive().clearTranscript();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("image.bin"));
    QFile file(path);
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i) {
        data[i] = static_cast<char>(i * 31 + i / 251);
    }
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
        std::printf("cannot write %s\n", qPrintable(path));
        return 1;
    }
    file.close();

    QElapsedTimer clock;
    QString firstEstimate;
    double firstEstimateAt = 0;
    double firstReportAt = -1;
    int blocksShown = 0;
    QObject::connect(&MainForm->Session(), &session::DriveSession::DownloadProgress,
                     [&](int blocksSent, int, const download::TransferProgress& progress) {
                         blocksShown = blocksSent;
                         if (firstReportAt < 0) {
                             firstReportAt = clock.elapsed() / 1000.0;
                         }
                         if (firstEstimate.isEmpty() && progress.bytesPerSecond) {
                             firstEstimate = MainForm->ProgressBar1->format();
                             firstEstimateAt = clock.elapsed() / 1000.0;
                         }
                     });
    LatenessProbe probe(clock);
    clock.start();
    probe.Start();
    // The same probe with the line idle: what the machine itself adds.
    constexpr double kIdleSeconds = 5;
    WaitUntil([] { return false; }, static_cast<int>(kIdleSeconds * 1000));
    PickFile(path);
    MainForm->overley1->trigger();
    WaitUntil([] { return false; }, seconds * 1000);
    if (!MainForm->btnStop->isEnabled()) {
        std::printf("no download running after %d s\n", seconds);
        return 1;
    }

    const long long sentAtStop = counter->Sent();
    const auto heardAtStop = static_cast<long long>(session.Drive().transcript().size());
    const int blocksAtStop = blocksShown;
    const double stopAt = clock.elapsed() / 1000.0;
    QElapsedTimer stop;
    stop.start();
    QTest::mouseClick(MainForm->btnStop, Qt::LeftButton);
    const bool ended = WaitUntil([] { return !MainForm->DownloadRunning(); }, 30000);
    const double stopMs = stop.nsecsElapsed() / 1e6;
    probe.Stop();
    // The drive reads what the line still holds at the line's pace.
    long long heard = -1;
    while (heard != static_cast<long long>(session.Drive().transcript().size())) {
        heard = static_cast<long long>(session.Drive().transcript().size());
        WaitUntil([] { return false; }, 2000);
    }
    const int block = MainForm->BComPort1.OutBufSize();
    std::printf("line %u bit/s, file %d bytes, %d s of download, %d blocks shown at the stop\n",
                rate, size, seconds, blocksAtStop);
    PrintLateness("connected and idle", probe.Between(0, kIdleSeconds));
    // The file dialog comes and goes before the first report.
    PrintLateness("from the menu item to the end", probe.Between(kIdleSeconds, 1e9));
    PrintLateness("while blocks went out", probe.Between(firstReportAt, stopAt));
    std::printf("first estimate %.2f s after the first report: \"%s\"; the drive took %.0f B/s "
                "up to the stop\n",
                firstEstimateAt - firstReportAt,
                firstEstimate.isEmpty() ? "(none)" : qPrintable(firstEstimate),
                static_cast<double>(heardAtStop) / (stopAt - firstReportAt));
    std::printf("stop: end shown after %.1f ms%s; written after the stop %lld bytes (%.2f "
                "blocks); the drive received %lld bytes (%.2f blocks) after the stop\n",
                stopMs, ended ? "" : " (NOT ENDED)", counter->Sent() - sentAtStop,
                double(counter->Sent() - sentAtStop) / block, heard - heardAtStop,
                double(heard - heardAtStop) / block);
    std::printf("boxes: %s\n", session.Boxes().Boxes().empty()
                                   ? "none"
                                   : qPrintable(session.Boxes().Texts().join(" | ")));
    return ended ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    unsigned rate = 9600;
    int size = 2 * 1024 * 1024;
    int seconds = 30;
    for (int i = 1; i < argc; ++i) {
        const bool value = i + 1 < argc;
        if (std::strcmp(argv[i], "--rate") == 0 && value) {
            rate = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (std::strcmp(argv[i], "--size") == 0 && value) {
            size = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--seconds") == 0 && value) {
            seconds = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr,
                         "usage: bench_downloadui [--rate BIT/S] [--size BYTES] [--seconds S]\n");
            return 2;
        }
    }
    return Run(rate, size, seconds);
}
