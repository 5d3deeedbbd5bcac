// A pseudo-terminal pair for the port tests: the port opens the slave by its
// path, the test plays the drive on the master.
#pragma once

#include <string>

class PtyFixture {
public:
    PtyFixture();  // QFAIL-free: check ok() in the test
    ~PtyFixture(); // closes the master unless the test already did
    PtyFixture(const PtyFixture&) = delete;
    PtyFixture& operator=(const PtyFixture&) = delete;

    bool ok() const { return master_ >= 0; }
    int master() const { return master_; }
    const std::string& slavePath() const { return slavePath_; }

    // Writes all of data to the master (to the port's receive side).
    bool Write(const std::string& data);
    // Reads from the master until n bytes came or timeoutMs passed.
    std::string Read(std::size_t n, int timeoutMs = 3000);
    // The drive goes away: the slave side sees a hang-up.
    void CloseMaster();

private:
    int master_ = -1;
    std::string slavePath_;
};

// Whether the tty at path refuses other opens (TIOCEXCL). Root is not
// refused, so the flag itself is asked where the open succeeds.
bool TtyExclusive(const std::string& path);
