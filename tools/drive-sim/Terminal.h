// The simulated drive's terminal: turns received bytes into the bytes the
// drive sends back. No I/O and no threads of its own; the caller feeds it,
// drains its output and calls tick() when nextWake() comes due. Used by one
// thread at a time.
//
// Line rule: a line runs at CR. It is cut before every '/', and each piece
// that starts with '/' changes the level to its next character and runs the
// rest of the piece, if any, as a command at the new level. So "/7O0,,deff"
// and "/2H2" then "/T" are read as the host meant them.
//
// While the long list runs only Ctrl+C is heard; while a RAM load runs every
// byte belongs to it (Ctrl+Z and Ctrl+C too, once its data has begun). A
// load's opening command must be a line of its own: with a level prefix or
// more commands on its line it is refused as a failed load.
#pragma once

#include "tools/drive-sim/RamLoad.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drivesim {

struct TerminalSettings {
    bool startAwake = false; // else only Ctrl+Z is heard until it comes
    std::size_t listingLines = 3000;
    std::chrono::milliseconds loadIdleLimit{10000}; // 0: wait for ever
    // A RAM load's block that starts sooner after the bytes before it fails
    // the load (see RamLoad.h); 0: not checked.
    std::chrono::microseconds minBlockGap{0};
};

class Terminal {
public:
    using Clock = std::chrono::steady_clock;

    explicit Terminal(TerminalSettings settings);

    void receive(std::string_view bytes, Clock::time_point now);
    // Advances a running listing and the load's idle limit.
    void tick(Clock::time_point now);
    // When tick() has work; nullopt while output waits to be drained.
    std::optional<Clock::time_point> nextWake() const;

    // Bytes to send, oldest first; consumeOutput(n) drops the first n once
    // they are on the line. Unsent bytes hold a listing back.
    std::string_view output() const { return out_; }
    void consumeOutput(std::size_t n) { out_.erase(0, n); }
    // The rate named by the last rate command, once.
    std::optional<unsigned> takeRateChange();
    // Reports of loads finished since the last call.
    std::vector<LoadReport> takeReports();

    char level() const { return level_; }

private:
    // Discarding: the rest of a broken load, dropped until the line has been
    // quiet for a moment or Ctrl+Z comes, so its bytes never run as commands.
    enum class Mode { Asleep, Command, Listing, Loading, Discarding };
    void commandByte(char c);
    void runLine(std::string_view line);
    // false when the line must stop; wholeLine: command is all of its line.
    bool runCommand(std::string_view command, bool wholeLine);
    void refuseLoad(const char* kind, std::string why);
    void endLoad();
    void prompt();
    void say(std::string_view line);

    TerminalSettings settings_;
    Mode mode_;
    char level_ = 'T';
    std::string line_;
    std::string out_;
    std::size_t listed_ = 0;
    Clock::time_point listingDue_{};
    std::optional<RamLoad> load_;
    Clock::time_point lastByte_{};
    std::optional<std::uint32_t> loadedCrc_;
    std::optional<unsigned> rateChange_;
    std::vector<LoadReport> reports_;
};

} // namespace drivesim
