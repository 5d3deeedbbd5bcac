// What a connected, silent port costs in wake-ups when the device has modem
// lines. The port is opened on a pseudo-terminal with a scripted modem-line
// device that never changes, once as a driver that can wait for the lines
// and once as one that cannot (they are then read at an interval); the
// program then sleeps. Two counts: the port's own wake-up counter, and the
// context switches of every thread but the sleeping main one, read from
// /proc, which need no help from the port.
//
//   bench_wakeups [SECONDS]     default 10
#include "serial/ComPortTypes.h"
#include "serial/ModemLineProbe.h"
#include "serial/ScriptedModemLines.h"
#include "serial/TBComPort.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <mutex>
#include <pty.h>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

// Context switches of every thread of this process except `skip`.
long long SwitchesExcept(pid_t skip) {
    long long total = 0;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return -1;
    while (const dirent* e = readdir(tasks)) {
        const long tid = std::atol(e->d_name);
        if (tid <= 0 || tid == skip)
            continue;
        std::ifstream status(std::string("/proc/self/task/") + e->d_name + "/status");
        std::string key;
        long long value = 0;
        while (status >> key) {
            if (key == "voluntary_ctxt_switches:" || key == "nonvoluntary_ctxt_switches:") {
                status >> value;
                total += value;
            }
        }
    }
    closedir(tasks);
    return total;
}

// Lines that are there and never change; they can only be read, as on a
// driver without TIOCMIWAIT.
class SteadyLines : public serial::ModemLineProbe {
public:
    bool Read(int, int& lines) override {
        lines = serial::MS_CTS_ON | serial::MS_DSR_ON;
        return true;
    }
};

struct Figures {
    double counted;
    double switches;
};

Figures Idle(std::shared_ptr<serial::ModemLineProbe> lines, int seconds) {
    int master = -1;
    int slave = -1;
    char name[256] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        std::perror("openpty");
        std::exit(1);
    }
    close(slave);
    serial::TBComPort port;
    port.SetModemLineProbe(std::move(lines));
    port.SetPort(name);
    port.OpenPort();
    // Let the threads settle into their wait before counting.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const pid_t self = static_cast<pid_t>(syscall(SYS_gettid));
    const auto counted0 = port.WorkerWakeups();
    const long long switches0 = SwitchesExcept(self);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const auto counted = port.WorkerWakeups() - counted0;
    const long long switches = SwitchesExcept(self) - switches0;
    port.ClosePort();
    close(master);
    return {double(counted) / seconds, double(switches) / seconds};
}

void Print(const char* label, const Figures& f) {
    std::printf("%-44s %8.2f wake-ups/s counted  %8.2f context switches/s\n", label, f.counted,
                f.switches);
}

} // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: %s [SECONDS]\n", argv[0]);
        return 2;
    }
    const int lines = serial::MS_CTS_ON | serial::MS_DSR_ON;
    Print("connected, silent, modem lines waited for",
          Idle(std::make_shared<serial::ScriptedModemLines>(lines), seconds));
    Print("connected, silent, modem lines read only",
          Idle(std::make_shared<SteadyLines>(), seconds));
    return 0;
}
