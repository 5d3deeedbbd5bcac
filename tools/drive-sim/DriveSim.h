// A simulated drive on a pseudo-terminal, for training and for tests: the
// host opens slavePath() (or the symlink) as it would a serial port and
// talks to a drive terminal that answers in an invented but plausible
// dialect (see Terminal.h for the line rule, Answers.cpp for the texts).
//
// Thread contract
// - start, stop, unplug, plugIn and the destructor: one controlling thread.
// - running, slavePath, transcript, clearTranscript, loadReports: any thread.
// - The drive keeps a descriptor of the slave open, so the host may close and
//   reopen its port at will: the drive never sees a hang-up, and what it
//   sends meanwhile waits for the next opener (a real line would lose it).
// - The drive itself runs on a thread of its own between start (or plugIn)
//   and stop (or unplug); nothing of it is reachable except the calls above.
#pragma once

#include "tools/drive-sim/RamLoad.h"
#include "tools/drive-sim/Terminal.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace drivesim {

struct SimOptions {
    std::string symlinkPath;     // a stable name for the slave; empty: none
    unsigned lineRate = 0;       // bit/s to pace at, changed by rate commands; 0: no pacing
    bool followHostRate = false; // pace at the rate the host set on the slave instead
    bool keepTranscript = false; // keep every received byte for transcript()
    std::string transcriptFile;  // append every received byte here; empty: none
    // terminal.minBlockGap wants an unpaced line: a paced drive reads behind
    // the host, whose blocks then wait in the pseudo-terminal and run
    // together (the host cannot see that: its output queue reads empty).
    TerminalSettings terminal;
};

class DriveSim {
public:
    explicit DriveSim(SimOptions options = {});
    // Stops the drive and removes the symlink.
    ~DriveSim();
    DriveSim(const DriveSim&) = delete;
    DriveSim& operator=(const DriveSim&) = delete;

    // Opens the pseudo-terminal, places the symlink, opens the transcript
    // file and starts the drive's thread. On failure returns false with
    // error set and leaves nothing open. False also when already started.
    bool start(std::string& error);
    // Ends the thread, closes the pseudo-terminal and the transcript file,
    // removes the symlink. Does nothing when not started. Never fails.
    void stop();
    bool running() const { return running_; }

    // The slave's path; empty while stopped or unplugged.
    std::string slavePath() const;

    // Every byte received since start or the last clear, in order.
    std::string transcript() const;
    void clearTranscript();
    // Every RAM load finished since start, oldest first.
    std::vector<LoadReport> loadReports() const;

    // Pulls the cable: the thread ends, the master closes (the host's slave
    // reads fail or hang up) and the symlink is removed. The drive keeps its
    // level and transcript. Does nothing when not running.
    void unplug();
    // Plugs back in on a new pseudo-terminal, usually under a new path, and
    // points the symlink at it. False with error set when that fails, and
    // then the drive stays unplugged. Only after unplug.
    bool plugIn(std::string& error);

private:
    bool connect(std::string& error);
    void disconnect();
    void run(int master, int wake);
    void record(std::string_view bytes);

    SimOptions options_;
    Terminal terminal_; // only the drive's thread touches it while it runs
    int master_ = -1;
    int slave_ = -1;
    int wake_[2] = {-1, -1};
    std::thread thread_;
    std::atomic<bool> running_{false};
    bool started_ = false;
    std::FILE* transcriptFile_ = nullptr;

    mutable std::mutex mutex_; // guards the three below
    std::string path_;
    std::string transcript_;
    std::vector<LoadReport> reports_;
};

} // namespace drivesim
