// What the session log adds to a flood: drive lines pushed through the log's
// taps as fast as the port could hand them over, into real files, and the
// CPU time the whole process spends on it (the tapping thread and the log's
// writer) per MB, beside the same loop without a log.
//
// usage: bench_sessionlog [MB [FOLDER]]   (default 32 MB, a new folder in
// /var/tmp, removed afterwards; a folder on tmpfs would hide the disk)
#include "sessionlog/SessionLog.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/resource.h>

namespace {

struct Case {
    const char* name;
    std::size_t chunk;     // bytes per ReceiveText
    std::size_t sendEvery; // a short sent line after this many received bytes; 0: never
};

double CpuSeconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}

std::string Lines(std::size_t bytes) {
    std::string text;
    for (std::size_t i = 0; text.size() < bytes; ++i) {
        std::string line = "LBA " + std::to_string(i) + " read ok";
        line.resize(62, '.');
        text += line + "\r\n";
    }
    text.resize(bytes);
    return text;
}

// Keeps the loop without a log from being optimised away.
volatile unsigned char lastByte;

void Run(const Case& c, const std::string& flood, const std::string& folder, bool logged) {
    std::unique_ptr<sessionlog::SessionLog> log;
    if (logged) {
        sessionlog::SessionLogOptions options;
        options.folder = folder;
        options.port = "/dev/ttyUSB0";
        options.rate = "115200";
        log = std::make_unique<sessionlog::SessionLog>(options);
        std::string error;
        if (!log->Start(error)) {
            std::fprintf(stderr, "bench_sessionlog: %s\n", error.c_str());
            std::exit(1);
        }
    }
    const double cpu0 = CpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    std::size_t sinceSend = 0;
    for (std::size_t at = 0; at < flood.size(); at += c.chunk) {
        const std::string_view chunk = std::string_view(flood).substr(at, c.chunk);
        if (log) {
            log->Received(chunk);
        }
        lastByte = static_cast<unsigned char>(chunk.back());
        sinceSend += chunk.size();
        if (log && c.sendEvery && sinceSend >= c.sendEvery) {
            sinceSend = 0;
            log->Sending("/2\rD\r");
        }
    }
    std::uintmax_t written = 0;
    std::size_t peak = 0;
    if (log) {
        log->Close(); // everything written and synced
        written = std::filesystem::file_size(log->RawPath()) +
                  std::filesystem::file_size(log->TextPath());
        peak = log->PeakBuffered();
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    const double cpu = CpuSeconds() - cpu0;
    const double mb = double(flood.size()) / 1e6;
    std::printf("%-28s %-6s %5.1f MB %7.3f s %7.3f CPU s %7.4f CPU s/MB  files %4.2f MB/MB  "
                "peak buffer %4zu KiB\n",
                c.name, log ? "log" : "no log", mb, wall, cpu, cpu / mb, double(written) / 1e6 / mb,
                peak / 1024);
}

} // namespace

int main(int argc, char** argv) {
    const std::size_t mb = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 32;
    std::string folder;
    bool own = false;
    if (argc > 2) {
        folder = argv[2];
    } else {
        char pattern[] = "/var/tmp/bench_sessionlog.XXXXXX";
        if (!mkdtemp(pattern)) {
            std::perror("mkdtemp");
            return 1;
        }
        folder = pattern;
        own = true;
    }
    const std::string flood = Lines(mb * 1000 * 1000);
    const Case cases[] = {
        {"4096-byte reads (pty flood)", 4096, 0},
        {"62-byte reads (USB adapter)", 62, 0},
        {"4096-byte reads, sends", 4096, 2048},
    };
    for (const Case& c : cases) {
        Run(c, flood, folder, false);
        Run(c, flood, folder, true);
    }
    if (own) {
        std::filesystem::remove_all(folder);
    }
    return 0;
}
