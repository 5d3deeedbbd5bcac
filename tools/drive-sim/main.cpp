// vornik-drive-sim: a simulated drive terminal on a pseudo-terminal, for
// trying the program without hardware. Prints the slave's path, then runs
// until SIGINT or SIGTERM.
#include "tools/drive-sim/DriveSim.h"

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

constexpr const char* kUsage =
    "usage: vornik-drive-sim [options]\n"
    "  --link PATH         also make PATH a symbolic link to the slave\n"
    "  --rate N            pace the line at N bit/s (rate commands change it)\n"
    "  --follow-rate       pace at the rate the host sets on the slave\n"
    "  --transcript FILE   append every received byte to FILE\n"
    "  --awake             answer at once, without waiting for Ctrl+Z\n"
    "  --list-lines N      entries in the long defect list (default 3000)\n"
    "  --load-idle MS      give up a RAM load after MS quiet ms (default 10000, 0: never)\n"
    "  --min-block-gap MS  fail a RAM load whose 2048-byte block starts sooner than MS ms\n"
    "                      after the bytes before it (default 0: not checked; unpaced only)\n"
    "  --help              this text\n";

// Parses the whole text as a decimal number; empty text, a sign, trailing characters or overflow
// fail, so "12ms" and "-1" are refused.
bool unsignedArg(const char* s, unsigned long long& v) {
    const std::string_view sv(s);
    const auto [end, ec] = std::from_chars(sv.data(), sv.data() + sv.size(), v);
    return !sv.empty() && ec == std::errc{} && end == sv.data() + sv.size();
}

int usageError(const char* what) {
    std::fprintf(stderr, "vornik-drive-sim: %s\n%s", what, kUsage);
    // Exit status 2 marks bad usage; a failed start returns 1.
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    drivesim::SimOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // An option that needs a value but comes last falls through to the unknown-or-incomplete
        // error.
        const bool hasValue = i + 1 < argc;
        unsigned long long n = 0;
        if (a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--awake") {
            options.terminal.startAwake = true;
        } else if (a == "--follow-rate") {
            options.followHostRate = true;
        } else if (a == "--link" && hasValue) {
            options.symlinkPath = argv[++i];
        } else if (a == "--transcript" && hasValue) {
            options.transcriptFile = argv[++i];
        } else if (a == "--rate" && hasValue) {
            // Zero is refused because a lineRate of 0 stands for "no --rate" in the checks after
            // the loop.
            if (!unsignedArg(argv[++i], n) || n == 0 || n > 4'000'000)
                return usageError("--rate wants a rate in bit/s");
            options.lineRate = static_cast<unsigned>(n);
        } else if (a == "--list-lines" && hasValue) {
            // Zero is accepted here.
            if (!unsignedArg(argv[++i], n) || n > 100'000'000)
                return usageError("--list-lines wants a count");
            options.terminal.listingLines = static_cast<std::size_t>(n);
        } else if (a == "--load-idle" && hasValue) {
            // 86,400,000 ms is one day; 0 disables the idle limit.
            if (!unsignedArg(argv[++i], n) || n > 86'400'000)
                return usageError("--load-idle wants milliseconds");
            options.terminal.loadIdleLimit = std::chrono::milliseconds(n);
        } else if (a == "--min-block-gap" && hasValue) {
            if (!unsignedArg(argv[++i], n) || n > 60'000)
                return usageError("--min-block-gap wants milliseconds");
            // Milliseconds convert to the microseconds field, so 5 becomes 5000.
            options.terminal.minBlockGap = std::chrono::milliseconds(n);
        } else {
            // The temporary string lives until usageError returns, which is long enough for its
            // fprintf.
            return usageError(("unknown or incomplete option " + std::string(a)).c_str());
        }
    }
    // These checks run after the loop, so the order of options on the command line does not
    // matter.
    if (options.followHostRate && options.lineRate != 0)
        return usageError("--rate and --follow-rate exclude each other");
    if (options.terminal.minBlockGap.count() != 0 && (options.followHostRate || options.lineRate))
        return usageError("--min-block-gap needs an unpaced line (no --rate, no --follow-rate)");

    // Blocked before the drive's thread starts, so only sigwait sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    drivesim::DriveSim sim(options);
    std::string error;
    if (!sim.start(error)) {
        std::fprintf(stderr, "vornik-drive-sim: %s\n", error.c_str());
        return 1;
    }
    // Flushed at once so a script reading the first line of output gets the path while the program
    // keeps running.
    std::printf("%s\n", sim.slavePath().c_str());
    std::fflush(stdout);

    int signal = 0;
    // Blocks until SIGINT or SIGTERM arrives; which of the two came is not used.
    sigwait(&stopSignals, &signal);
    sim.stop();
    return 0;
}
