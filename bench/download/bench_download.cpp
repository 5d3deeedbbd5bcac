// Throughput of a RAM download over a simulated line.
//
// The line drains written bytes at 10 bits per byte. When it runs dry, a
// worker thread (standing in for the port's event thread) sets the
// transmit-empty flag and posts a queued call to the Qt event loop, where the
// engine is polled exactly as the main window does it, with a timer at the
// engine's WakeAt (the pause between blocks, the drain limit). Reports the
// bytes per second achieved as a share of the line rate and the idle gap of
// the line between blocks (at least the pause).
//
//   bench_download [--size BYTES] [--probe-ms N] [RATE...]
// --probe-ms N: the worker notices an empty queue only by looking every N ms
// (a driver without a drain notification); default 0 = told at once.
#include "download/RamDownload.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using download::RamDownload;

// A line that sends queued bytes at a fixed rate; one thread drains it.
class SimulatedLine {
public:
    explicit SimulatedLine(int bitsPerSecond)
        : byteTime_(std::chrono::duration<double>(10.0 / bitsPerSecond)),
          drainer_([this] { Drain(); }) {}

    ~SimulatedLine() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        drainer_.join();
    }

    // Takes bytes at once (the driver buffer holds a whole block). Returns
    // how long the line had been idle, when it was.
    std::optional<Clock::duration> Accept(std::size_t bytes) {
        std::lock_guard lock(mutex_);
        const auto now = Clock::now();
        std::optional<Clock::duration> idle;
        if (pending_ == 0 && drains_ > 0)
            idle = now - lastDrain_;
        if (bytes > 0) {
            busyUntil_ = std::max(busyUntil_, now) +
                         std::chrono::duration_cast<Clock::duration>(byteTime_ * double(bytes));
            pending_ += bytes;
            changed_.notify_all();
        }
        return idle;
    }

    // Waits until everything accepted has gone out; returns when it had.
    Clock::time_point WaitIdle() {
        std::unique_lock lock(mutex_);
        drained_.wait(lock, [&] { return pending_ == 0; });
        return lastDrain_;
    }

    std::uint64_t Drains() const {
        std::lock_guard lock(mutex_);
        return drains_;
    }

    // Waits until the drain count passes seen (or stop); returns it.
    std::uint64_t WaitDrainAfter(std::uint64_t seen, const std::atomic<bool>& stop) {
        std::unique_lock lock(mutex_);
        drained_.wait(lock, [&] { return drains_ > seen || stop.load(); });
        return drains_;
    }

    void WakeWaiters() {
        std::lock_guard lock(mutex_);
        drained_.notify_all();
    }

private:
    void Drain() {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            if (pending_ == 0) {
                changed_.wait(lock);
            } else if (Clock::now() < busyUntil_) {
                changed_.wait_until(lock, busyUntil_);
            } else {
                pending_ = 0;
                lastDrain_ = busyUntil_;
                ++drains_;
                drained_.notify_all();
            }
        }
    }

    const std::chrono::duration<double> byteTime_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::condition_variable drained_;
    std::size_t pending_ = 0;
    Clock::time_point busyUntil_{};
    Clock::time_point lastDrain_{};
    std::uint64_t drains_ = 0;
    bool stop_ = false;
    std::thread drainer_;
};

// Counts from the first data block (write 2, after the opening command and
// the header): bytes handed over and the line's idle time before each later
// block.
class LinePort : public download::DownloadPort {
public:
    explicit LinePort(SimulatedLine& line) : line_(line) {}
    void Write(std::string_view bytes) override {
        const auto idle = line_.Accept(bytes.size());
        const int index = writes_++;
        if (index == 2)
            firstBlock_ = Clock::now();
        if (index >= 2)
            bytes_ += bytes.size();
        if (index >= 3 && idle)
            gaps_.push_back(*idle);
    }
    Clock::time_point FirstBlock() const { return firstBlock_; }
    std::size_t Bytes() const { return bytes_; }
    const std::vector<Clock::duration>& Gaps() const { return gaps_; }

private:
    SimulatedLine& line_;
    int writes_ = 0;
    Clock::time_point firstBlock_{};
    std::size_t bytes_ = 0;
    std::vector<Clock::duration> gaps_;
};

struct Result {
    double bytesPerSecond = 0;
    double share = 0;
    std::vector<double> gapsMs;
    int blocks = 0;
    bool ok = false;
    std::string error;
};

Result Run(const std::string& path, int rate, int probeMs) {
    SimulatedLine line(rate);
    LinePort port(line);
    std::atomic<bool> txEmptySeen{false};
    RamDownload engine(port, txEmptySeen, 2048);
    QObject window;
    QEventLoop loop;
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);

    // As the main window arms its timer: one millisecond past WakeAt.
    auto poll = [&] {
        engine.Poll();
        if (!engine.Running()) {
            loop.quit();
            return;
        }
        if (const auto at = engine.WakeAt()) {
            using std::chrono::milliseconds;
            const auto left = std::chrono::ceil<milliseconds>(*at - Clock::now()) + milliseconds(1);
            wake.start(std::max<milliseconds>(left, milliseconds(0)));
        }
    };
    QObject::connect(&wake, &QTimer::timeout, &window, poll);

    // The port's event thread: raises transmit-empty once per drain.
    std::atomic<bool> stopWorker{false};
    std::thread worker([&] {
        std::uint64_t seen = 0;
        while (!stopWorker) {
            std::uint64_t now;
            if (probeMs > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(probeMs));
                now = line.Drains();
            } else {
                now = line.WaitDrainAfter(seen, stopWorker);
            }
            if (now == seen)
                continue;
            seen = now;
            txEmptySeen = true;
            QMetaObject::invokeMethod(&window, poll, Qt::QueuedConnection);
        }
    });

    engine.Begin(commands::DownloadKind::Overlay);
    engine.Start(path);
    if (engine.Running())
        loop.exec();

    stopWorker = true;
    line.WakeWaiters();
    worker.join();
    QCoreApplication::processEvents(); // calls queued after the end find nothing to do

    Result result;
    result.ok = engine.GetState() == RamDownload::State::Done;
    result.error = engine.ErrorText();
    result.blocks = engine.BlocksSent();
    if (!result.ok)
        return result;
    const std::chrono::duration<double> elapsed = line.WaitIdle() - port.FirstBlock();
    result.bytesPerSecond = double(port.Bytes()) / elapsed.count();
    result.share = result.bytesPerSecond / (rate / 10.0);
    for (const auto gap : port.Gaps())
        result.gapsMs.push_back(std::chrono::duration<double, std::milli>(gap).count());
    return result;
}

void Print(std::size_t size, int rate, int probeMs, const Result& r) {
    if (!r.ok) {
        std::printf("%d bit/s: failed: %s\n", rate, r.error.c_str());
        return;
    }
    std::vector<double> gaps = r.gapsMs;
    std::sort(gaps.begin(), gaps.end());
    const double mean =
        gaps.empty() ? 0 : std::accumulate(gaps.begin(), gaps.end(), 0.0) / double(gaps.size());
    const double p99 = gaps.empty() ? 0 : gaps[std::size_t(double(gaps.size() - 1) * 0.99)];
    const double min = gaps.empty() ? 0 : gaps.front();
    const double max = gaps.empty() ? 0 : gaps.back();
    std::printf("%zu bytes at %d bit/s, hand-over %s: %.0f B/s = %.1f %% of %.0f B/s; "
                "%d blocks, idle gap between blocks min %.3f ms, mean %.3f ms, p99 %.3f ms, "
                "max %.3f ms\n",
                size, rate,
                probeMs > 0 ? (std::to_string(probeMs) + " ms probe").c_str() : "at once",
                r.bytesPerSecond, 100.0 * r.share, rate / 10.0, r.blocks, min, mean, p99, max);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::size_t size = 1 << 20;
    int probeMs = 0;
    std::vector<int> rates;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc)
            size = std::strtoull(argv[++i], nullptr, 10);
        else if (std::strcmp(argv[i], "--probe-ms") == 0 && i + 1 < argc)
            probeMs = std::atoi(argv[++i]);
        else
            rates.push_back(std::atoi(argv[i]));
    }
    if (rates.empty())
        rates = {115200, 256000};

    QTemporaryDir dir;
    const std::string path = dir.filePath("image.bin").toStdString();
    {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = char(i * 31);
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f || std::fwrite(bytes.data(), 1, size, f) != size) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::fclose(f);
    }
    for (int rate : rates)
        Print(size, rate, probeMs, Run(path, rate, probeMs));
    return 0;
}
