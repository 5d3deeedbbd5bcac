// The receiving side of a RAM load: header "name:size[BEGIN]", exactly size
// bytes, "[END]", then the closing commands "b,,22" CR and "c" CR. It checks
// the framing as the bytes come and sums them with CRC-32, keeping nothing
// else, so any size costs the same memory.
//
// Pacing: the host writes the data in blocks of kHostBlock bytes (its port's
// output buffer) and may start a block only after a pause. A byte stream
// carries no block marks, so blocks are counted from the first data byte,
// and a block has started too soon when its first byte arrives less than
// minBlockGap after the byte before it (the header's last byte for block 0);
// bytes that arrive in one read count as arriving together. Such a load is
// still taken to its end, and then reported as failed.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace drivesim {

// The outcome of one load, as the drive reports it.
struct LoadReport {
    bool ok = false;
    std::string kind; // "overlay" or "CERT table"
    std::string name; // from the header; empty when the header was unreadable
    std::uint64_t announced = 0;
    std::uint64_t received = 0; // data bytes counted after "[BEGIN]"
    std::uint32_t crc32 = 0;    // of the received data bytes
    std::string error;          // empty when ok
};

// CRC-32 (IEEE, reflected, as zip uses) continued from crc; start with 0.
std::uint32_t crc32(std::uint32_t crc, std::string_view bytes);

class RamLoad {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::uint64_t kHostBlock = 2048;

    // minBlockGap 0: pacing is not checked.
    explicit RamLoad(std::string kind, Clock::duration minBlockGap = {});

    // Takes bytes that arrived at `now` from the front of in and returns
    // how many it used; it stops early once done(), leaving the rest for the
    // command line.
    std::size_t feed(std::string_view in, Clock::time_point now);

    // No byte came for the idle limit: ends the load with an explanation.
    void timeOut();

    // After "[BEGIN]": only then does an idle line count as a fault (before
    // it the operator may still be choosing the file).
    bool inData() const { return step_ != Step::Header && step_ != Step::Done; }
    bool done() const { return step_ == Step::Done; }
    // Done on a framing fault while the host is most likely still sending
    // the rest of its transfer.
    bool restFollows() const { return restFollows_; }
    const LoadReport& report() const { return report_; }

private:
    enum class Step { Header, Data, End, Closing, Done };
    void headerByte(char c);
    bool nameFault(std::string_view name);
    void checkPause(bool readStart, Clock::time_point now);
    void dataBytes(std::string_view bytes);
    void closingByte(char c);
    void fail(std::string why, bool restFollows);

    Clock::duration minBlockGap_;
    Clock::time_point lastArrival_{}; // of the bytes fed before these
    Step step_ = Step::Header;
    std::string header_;
    std::string closing_;     // received after "[END]"
    std::string pacingFault_; // the first block that came too soon
    std::uint64_t left_ = 0;
    std::size_t endMatched_ = 0;  // bytes of "[END]" matched, in Data and End
    std::uint64_t endSeenAt_ = 0; // data count where an "[END]" began inside the data
    bool endSeen_ = false;
    bool restFollows_ = false;
    LoadReport report_;
};

} // namespace drivesim
