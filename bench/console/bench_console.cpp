// The console under load, through the real windows on a pseudo-terminal,
// and what a connected, silent program costs.
//
//   bench_console                  every run below, each in its own process
//   bench_console flood MB         MB of 64-character lines ending CR LF
//   bench_console cr MB            MB of bare CR (a drive at the wrong rate)
//   bench_console flat KB          KB without any line break
//   bench_console linerate S       S seconds of lines paced at 115200 bit/s
//   bench_console idle S           S seconds connected and silent, on a port
//                                  whose (scripted) modem lines are read
//   bench_console startup          time from main() to the main window shown
//   bench_console ring             heap and time for 100,000 lines of 64 bytes
//                                  in the scrollback ring (and 8 MB more)
//
// A child process plays the drive on the pty's master, so the CPU figures are
// the program's own. A flood ends with a marker line; the clock stops when
// both memos show it. Meanwhile a 10 ms timer on the UI thread records how
// late it fires: the longest time the window did not answer. The terminal
// window is shown, so both memos are live.
#include "app/Application.h"
#include "app/TMainForm.h"
#include "console/ConsoleBuffer.h"
#include "serial/ComPortTypes.h"
#include "serial/ScriptedModemLines.h"
#include "windows/Tterminal_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>

#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

const char* const kEndMarker = "END OF FLOOD";

double CpuSeconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    auto secs = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return secs(use.ru_utime) + secs(use.ru_stime);
}

long PeakRssKb() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return use.ru_maxrss;
}

long RssKb() {
    long pages = 0;
    long resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Voluntary and involuntary context switches of every thread of the process:
// each is a wake-up after a sleep or a preemption.
long ContextSwitches() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return use.ru_nvcsw + use.ru_nivcsw;
}

// CPU seconds of each thread of the process: the UI thread as "UI", the
// others by name ("comm") and id.
std::map<std::string, double> ThreadCpu() {
    std::map<std::string, double> cpu;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        FILE* f = std::fopen(qPrintable(tasks.filePath(tid) + "/stat"), "r");
        if (!f) {
            continue;
        }
        char line[1024] = {};
        const bool got = std::fgets(line, sizeof line, f) != nullptr;
        std::fclose(f);
        const char* open = std::strchr(line, '(');
        const char* close = std::strrchr(line, ')');
        unsigned long user = 0;
        unsigned long system = 0;
        if (!got || !open || !close ||
            std::sscanf(close + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user,
                        &system) != 2) {
            continue;
        }
        const std::string name = tid.toLong() == getpid()
                                     ? std::string("UI")
                                     : std::string(open + 1, close) + "/" + tid.toStdString();
        cpu[name] += double(user + system) / double(sysconf(_SC_CLK_TCK));
    }
    return cpu;
}

double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct Pty {
    int master = -1;
    QString slave;
    pid_t writer = -1;
    Pty() {
        int slaveFd = -1;
        char name[256] = {};
        if (openpty(&master, &slaveFd, name, nullptr, nullptr) != 0) {
            std::perror("openpty");
            std::exit(1);
        }
        termios raw{};
        tcgetattr(slaveFd, &raw);
        cfmakeraw(&raw);
        tcsetattr(slaveFd, TCSANOW, &raw);
        close(slaveFd);
        slave = QString::fromLocal8Bit(name);
    }
    ~Pty() {
        if (writer > 0) {
            kill(writer, SIGKILL);
            waitpid(writer, nullptr, 0);
        }
        close(master);
    }

    // A child process writes bytes: bytesPerSecond 0 as fast as the pty
    // takes them, else in pieces of `piece` bytes at that average rate.
    // The bytes are made in the writer, so that a flood's payload does not
    // count in the program's memory.
    void StartWriter(const std::function<std::string()>& make, double bytesPerSecond = 0,
                     std::size_t piece = 64) {
        writer = fork();
        if (writer != 0) {
            return;
        }
        const std::string bytes = make();
        const double start = Now();
        std::size_t done = 0;
        while (done < bytes.size()) {
            const std::size_t n = std::min(bytesPerSecond > 0 ? piece : 4096, bytes.size() - done);
            if (bytesPerSecond > 0) {
                const double due = start + double(done) / bytesPerSecond;
                const double wait = due - Now();
                if (wait > 0) {
                    timespec t{time_t(wait), long((wait - double(time_t(wait))) * 1e9)};
                    nanosleep(&t, nullptr);
                }
            }
            const ssize_t w = write(master, bytes.data() + done, n);
            if (w > 0) {
                done += std::size_t(w);
            } else if (errno != EINTR && errno != EAGAIN) {
                _exit(1);
            }
        }
        // Stay until killed: closing the master would be a lost device.
        pause();
        _exit(0);
    }
};

// The program started on the pty and connected, the terminal window shown.
struct Program {
    QTemporaryDir noDevices;
    explicit Program(const Pty& pty, bool modemLines = false) {
        StartupOptions options;
        options.sysfsTtyRoot = noDevices.path();
        options.extraPorts << pty.slave;
        CreateForms(options);
        MainForm->ShowMain();
        MainForm->NoticeShown = true;
        if (modemLines) {
            // A device with modem lines that stay as they are: no line
            // event, so every wake-up counted is the program's own.
            MainForm->BComPort1.SetModemLineProbe(std::make_shared<serial::ScriptedModemLines>(
                serial::MS_CTS_ON | serial::MS_DSR_ON));
        }
        MainForm->btnConnectClick();
        terminal_window->show();
        QCoreApplication::processEvents();
    }
    ~Program() { DestroyForms(); }
};

// Records the longest lateness of a 10 ms timer on the UI thread.
class Lateness {
public:
    Lateness() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(kIntervalMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const double now = Now();
            worst_ = std::max(worst_, now - last_ - kIntervalMs / 1000.0);
            last_ = now;
        });
        last_ = Now();
        timer_.start();
    }
    double WorstSeconds() const { return std::max(worst_, Now() - last_ - kIntervalMs / 1000.0); }

private:
    static constexpr int kIntervalMs = 10;
    QTimer timer_;
    double last_ = 0;
    double worst_ = 0;
};

std::string Lines(std::size_t bytes) {
    std::string out;
    out.reserve(bytes + 64);
    for (std::size_t n = 0; out.size() < bytes; ++n) {
        std::string line = "LBA " + std::to_string(n) + " ";
        line.resize(62, char('A' + n % 26));
        out += line + "\r\n";
    }
    out.resize(bytes);
    return out;
}

// The last line with text that memo shows.
QString LastShownLine(console::ConsoleView* memo) {
    for (int line = memo->LineCount() - 1; line >= 0; --line) {
        const QString text = memo->LineText(line);
        if (!text.isEmpty()) {
            return text;
        }
    }
    return {};
}

// Runs the event loop until done() holds or the limit passes; false then.
bool RunUntil(const std::function<bool()>& done, double limitSeconds) {
    QEventLoop loop;
    QTimer look;
    const double end = Now() + limitSeconds;
    bool met = false;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        met = done();
        if (met || Now() > end) {
            loop.quit();
        }
    });
    look.start(5);
    loop.exec();
    return met;
}

// Runs the event loop for that long with nothing of its own to do.
void Wait(double seconds) {
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

void PrintFigure(const char* key, double value) {
    std::printf("@%s %.6f\n", key, value);
}

// Floods the program with bytes of payload (made by make) and the marker.
int Flood(const std::string& label, const std::string& key, std::size_t bytes,
          const std::function<std::string()>& make) {
    Pty pty;
    Program program(pty);
    Lateness lateness;
    const double cpu0 = CpuSeconds();
    const double t0 = Now();
    pty.StartWriter([&make] { return make() + "\r\n" + kEndMarker + "\r\n"; });
    const QString marker = QString::fromLatin1(kEndMarker);
    const bool shown = RunUntil(
        [&] {
            return LastShownLine(terminal_window->Memo1) == marker &&
                   LastShownLine(MainForm->Memo1) == marker;
        },
        120);
    const double secs = Now() - t0;
    const double cpu = CpuSeconds() - cpu0;
    const double mb = double(bytes) / 1e6;
    std::printf("%-28s %7.2f s%s  %6.3f CPU s/MB  not answering %6.3f s  peak RSS %5ld MB  "
                "RSS %5ld MB\n",
                label.c_str(), secs, shown ? "" : " (NOT SHOWN, gave up)", cpu / mb,
                lateness.WorstSeconds(), PeakRssKb() / 1024, RssKb() / 1024);
    PrintFigure((key + "_rss_kb").c_str(), double(RssKb()));
    return shown ? 0 : 1;
}

int LineRate(int seconds) {
    // 115200 bit/s, 8N1: 11520 bytes a second, a 64-byte line at a time.
    const double rate = 11520;
    Pty pty;
    Program program(pty);
    pty.StartWriter([&] { return Lines(std::size_t(rate * (seconds + 5))); }, rate);
    // Let the first lines settle in before measuring.
    Wait(1.0);
    const double cpu0 = CpuSeconds();
    const auto threads0 = ThreadCpu();
    const double t0 = Now();
    Wait(seconds);
    const double cpu = CpuSeconds() - cpu0;
    const double secs = Now() - t0;
    std::string split;
    for (const auto& [name, used] : ThreadCpu()) {
        const auto before = threads0.find(name);
        const double share = 100 * (used - (before == threads0.end() ? 0 : before->second)) / secs;
        if (share >= 0.05) {
            split += " " + name + " " + std::to_string(share).substr(0, 4) + "%";
        }
    }
    std::printf("%-28s %6.2f %% of a core (over %d s;%s)\n", "115200 bit/s, terminal shown",
                100 * cpu / secs, seconds, split.c_str());
    return 0;
}

int Idle(int seconds) {
    Pty pty;
    Program program(pty, true);
    Wait(1.0);
    const double cpu0 = CpuSeconds();
    const long switches0 = ContextSwitches();
    const auto wakeups0 = MainForm->BComPort1.WorkerWakeups();
    const double t0 = Now();
    Wait(seconds);
    const double secs = Now() - t0;
    std::printf("%-28s %6.1f wake-ups/s (worker %.1f/s), %.4f CPU s over %d s\n",
                "connected, silent, modem", double(ContextSwitches() - switches0) / secs,
                double(MainForm->BComPort1.WorkerWakeups() - wakeups0) / secs, CpuSeconds() - cpu0,
                seconds);
    return 0;
}

int Ring() {
    const std::string line = Lines(64).substr(0, 62) + "\n";
    const std::size_t before = mallinfo2().uordblks;
    console::ConsoleBuffer buffer;
    buffer.SetLineLimit(100000);
    const double t0 = Now();
    for (int i = 0; i < 100000; ++i) {
        buffer.Append(line, console::LineKind::Received, 0);
    }
    const double fill = Now() - t0;
    const double heap = double(mallinfo2().uordblks - before) / 1e6;
    // As the receive path hands text over: 512-line slices, the oldest dropping.
    std::string slice;
    for (int i = 0; i < 512; ++i) {
        slice += line;
    }
    const double t1 = Now();
    for (std::size_t done = 0; done < 8000000; done += slice.size()) {
        buffer.Append(slice, console::LineKind::Received, 0);
    }
    const double more = Now() - t1;
    std::printf("%-28s %7.2f MB heap for 100,000 lines of 64 bytes (%.1f MB counted); "
                "%.3f s to fill, %.3f s for 8 MB more (full ring)\n",
                "scrollback ring", heap, double(buffer.MemoryBytes()) / 1e6, fill, more);
    return 0;
}

// Runs each case in a process of its own and prints what it prints; returns
// the failures. Figures a case prints as "@key value" are collected.
int RunAll(const char* self) {
    const char* runs[] = {"flood 1",     "flood 8", "flood 32", "cr 8", "flat 256",
                          "linerate 20", "idle 10", "startup",  "ring"};
    std::map<std::string, double> figures;
    int failed = 0;
    for (const char* run : runs) {
        std::fflush(stdout);
        FILE* child = popen((std::string("\"") + self + "\" " + run).c_str(), "r");
        char line[512];
        while (child && std::fgets(line, sizeof line, child)) {
            char key[128];
            double value = 0;
            if (std::sscanf(line, "@%127s %lf", key, &value) == 2) {
                figures[key] = value;
            } else {
                std::fputs(line, stdout);
            }
        }
        failed += !child || pclose(child) != 0;
    }
    if (figures.count("flood8_rss_kb") && figures.count("flood32_rss_kb")) {
        std::printf("%-28s %7.3f MB per MB received\n", "RSS growth, 8 -> 32 MB",
                    (figures["flood32_rss_kb"] - figures["flood8_rss_kb"]) / 1024 / 24);
    }
    return failed;
}

} // namespace

int main(int argc, char** argv) {
    QElapsedTimer sinceMain;
    sinceMain.start();
    if (argc < 2) {
        return RunAll(argv[0]);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    TApplication app(argc, argv);
    // The terminal window keeps its place in the settings: not the user's.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    const std::string what = argv[1];
    const long amount = argc > 2 ? std::atol(argv[2]) : 0;
    const std::size_t mb = std::size_t(amount) * 1000 * 1000;
    if (what == "flood") {
        return Flood("flood " + std::to_string(amount) + " MB, CR LF lines",
                     "flood" + std::to_string(amount), mb, [mb] { return Lines(mb); });
    }
    if (what == "cr") {
        return Flood(std::to_string(amount) + " MB of bare CR", "cr", mb,
                     [mb] { return std::string(mb, '\r'); });
    }
    if (what == "flat") {
        const std::size_t kb = std::size_t(amount) * 1024;
        return Flood(std::to_string(amount) + " KB, no line break", "flat", kb,
                     [kb] { return std::string(kb, 'x'); });
    }
    if (what == "linerate") {
        return LineRate(int(amount));
    }
    if (what == "idle") {
        return Idle(int(amount));
    }
    if (what == "ring") {
        return Ring();
    }
    if (what == "startup") {
        StartupOptions options;
        CreateForms(options);
        MainForm->ShowMain();
        QCoreApplication::processEvents();
        std::printf("%-28s %7.1f ms\n", "start to main window",
                    double(sinceMain.nsecsElapsed()) / 1e6);
        DestroyForms();
        return 0;
    }
    std::fprintf(stderr, "usage: bench_console [flood MB | cr MB | flat KB | linerate S | idle S "
                         "| startup | ring]\n");
    return 2;
}
