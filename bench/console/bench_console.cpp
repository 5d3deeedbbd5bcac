// The console's receive path under load, through the real windows
// (offscreen) on a pseudo-terminal, and what a connected, silent program
// costs.
//
//   bench_console                  every run below, each in its own process
//   bench_console stream MB        MB of 64-character lines ending CR LF
//   bench_console flat KB          KB without any line break
//   bench_console idle SECONDS     CPU of a connected, silent program
//   bench_console startup          time from main() to the main window shown
//
// A writer thread plays the drive as fast as the pty takes bytes; the clock
// stops when both memos hold everything. The terminal window is shown, so
// both memos are live.
#include "app/Application.h"
#include "app/TMainForm.h"
#include "windows/Tterminal_window.h"
#include "windows/base/ConsoleMemo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include <pty.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

namespace {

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

struct Pty {
    int master = -1;
    QString slave;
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
    ~Pty() { close(master); }
    void WriteAll(const std::string& bytes) const {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = write(master, bytes.data() + done,
                                    std::min<std::size_t>(4096, bytes.size() - done));
            if (n > 0) {
                done += std::size_t(n);
            } else if (errno != EINTR && errno != EAGAIN) {
                std::perror("write");
                return;
            }
        }
    }
};

// The program started on the pty and connected, the terminal window shown.
struct Program {
    QTemporaryDir noDevices;
    explicit Program(const Pty& pty) {
        StartupOptions options;
        options.sysfsTtyRoot = noDevices.path();
        options.extraPorts << pty.slave;
        CreateForms(options);
        MainForm->ShowMain();
        MainForm->NoticeShown = true;
        MainForm->btnConnectClick();
        terminal_window->show();
        QCoreApplication::processEvents();
    }
    ~Program() { DestroyForms(); }
};

std::string Lines(std::size_t bytes) {
    std::string out;
    out.reserve(bytes);
    for (std::size_t n = 0; out.size() < bytes; ++n) {
        std::string line = "LBA " + std::to_string(n) + " ";
        line.resize(62, char('A' + n % 26));
        out += line + "\r\n";
    }
    out.resize(bytes);
    return out;
}

// Runs the event loop until done() holds, looking every few ms (a timer, so
// the looking costs next to nothing itself).
void RunUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done()) {
            loop.quit();
        }
    });
    look.start(5);
    loop.exec();
}

int Stream(const std::string& label, const std::string& data) {
    Pty pty;
    Program program(pty);
    const double cpu0 = CpuSeconds();
    QElapsedTimer clock;
    clock.start();
    std::thread writer([&] { pty.WriteAll(data); });
    auto& main = *vcl::ConsoleMemo::Of(MainForm->Memo1);
    auto& term = *vcl::ConsoleMemo::Of(terminal_window->Memo1);
    RunUntil([&] {
        return main.Received().size() >= data.size() && term.Received().size() >= data.size();
    });
    const double secs = double(clock.nsecsElapsed()) / 1e9;
    const double cpu = CpuSeconds() - cpu0;
    writer.join();
    const double mb = double(data.size()) / 1e6;
    std::printf("%-24s %8.2f MB/s  %7.3f CPU s/MB  %7.3f s  peak RSS %6ld MB\n", label.c_str(),
                mb / secs, cpu / mb, secs, PeakRssKb() / 1024);
    return 0;
}

int Idle(int seconds) {
    Pty pty;
    Program program(pty);
    const double cpu0 = CpuSeconds();
    const auto wakeups0 = MainForm->BComPort1.WorkerWakeups();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    std::printf("%-24s %7.3f CPU s over %d s, worker woke %llu times\n", "connected, silent",
                CpuSeconds() - cpu0, seconds,
                static_cast<unsigned long long>(MainForm->BComPort1.WorkerWakeups() - wakeups0));
    return 0;
}

int RunAll(const char* self) {
    const char* runs[] = {"stream 1", "stream 8", "flat 256", "idle 10", "startup"};
    int failed = 0;
    for (const char* run : runs) {
        std::fflush(stdout);
        failed += std::system((std::string("\"") + self + "\" " + run).c_str()) != 0;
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
    const std::string what = argv[1];
    const long amount = argc > 2 ? std::atol(argv[2]) : 0;
    if (what == "stream") {
        return Stream("stream " + std::to_string(amount) + " MB, CR LF lines",
                      Lines(std::size_t(amount) * 1000 * 1000));
    }
    if (what == "flat") {
        return Stream(std::to_string(amount) + " KB, no line break",
                      std::string(std::size_t(amount) * 1024, 'x'));
    }
    if (what == "idle") {
        return Idle(int(amount));
    }
    if (what == "startup") {
        StartupOptions options;
        CreateForms(options);
        MainForm->ShowMain();
        QCoreApplication::processEvents();
        std::printf("%-24s %7.1f ms\n", "start to main window",
                    double(sinceMain.nsecsElapsed()) / 1e6);
        DestroyForms();
        return 0;
    }
    std::fprintf(stderr, "usage: bench_console [stream MB | flat KB | idle S | startup]\n");
    return 2;
}
