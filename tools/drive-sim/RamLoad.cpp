/*
 * Checks a RAM load as a state machine. feed moves step_ through Header, Data, End and Closing to
 * Done, passing each byte or run of bytes to the matching helper, and any helper may end the load
 * early through fail. The data itself is never stored: dataBytes only folds it into a running
 * CRC-32 and watches for a stray "[END]", so report_ holds all that is kept. Pacing is checked
 * inside feed at each kHostBlock boundary. An early block is held in pacingFault_ until the load
 * finishes or fails, where it takes the place of any later error. timeOut lets the caller end a
 * load whose line has gone idle.
 */
#include "tools/drive-sim/RamLoad.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

namespace drivesim {
namespace {

constexpr std::string_view kBegin = "[BEGIN]";
constexpr std::string_view kEnd = "[END]";
constexpr std::string_view kClosing = "b,,22\rc\r";
// Longest header allowed, counting "[BEGIN]"; it bounds header_ while no CR or LF arrives.
constexpr std::size_t kHeaderMax = 300;

// Byte table for the reflected polynomial 0xEDB88320, built at compile time: entry i is i put
// through eight shift-and-xor steps.
constexpr std::array<std::uint32_t, 256> makeTable() {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}
constexpr auto kTable = makeTable();

// "0" or digits without a leading zero: the form the host writes.
bool plainDecimal(std::string_view s, std::uint64_t& v) {
    // "0" and "1024" pass; "", "007", "12x" and "-5" fail, and so does a value above 2^64-1, which
    // from_chars reports as out of range.
    if (s.empty() || (s.size() > 1 && s[0] == '0'))
        return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc{} && end == s.data() + s.size();
}

std::string count(std::uint64_t n) {
    return std::to_string(n);
}

// Bytes as a C string literal would show them, so a stray CR can be seen.
std::string quoted(std::string_view bytes) {
    // For example, the bytes b,,22 then CR show as "b,,22\r"; other control bytes show as \xNN,
    // and bytes from 0x80 up are copied as they are.
    std::string out = "\"";
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (u < 0x20 || u == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        } else
            out += c;
    }
    return out + "\"";
}

std::string milliseconds(std::chrono::steady_clock::duration d) {
    char text[32];
    // One decimal: a gap of 2500 µs shows as "2.5 ms".
    std::snprintf(text, sizeof text, "%.1f ms",
                  std::chrono::duration<double, std::milli>(d).count());
    return text;
}

} // namespace

std::uint32_t crc32(std::uint32_t crc, std::string_view bytes) {
    // Inverting before and after lets calls chain: crc32(crc32(0, a), b) equals crc32(0, a + b),
    // which dataBytes relies on as data arrives in pieces.
    crc = ~crc;
    for (unsigned char b : bytes)
        crc = kTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

RamLoad::RamLoad(std::string kind, Clock::duration minBlockGap) : minBlockGap_(minBlockGap) {
    report_.kind = std::move(kind);
}

// Header, End and Closing take one byte per pass; Data takes as many bytes as the announced size
// allows and, when pacing is checked, as many as the current block allows. lastArrival_ is set
// only after the whole call, so all bytes of one feed share its time.
std::size_t RamLoad::feed(std::string_view in, Clock::time_point now) {
    std::size_t used = 0;
    while (used < in.size() && step_ != Step::Done) {
        switch (step_) {
        case Step::Header:
            headerByte(in[used++]);
            break;
        case Step::Data: {
            auto n = static_cast<std::size_t>(std::min<std::uint64_t>(left_, in.size() - used));
            if (minBlockGap_ != Clock::duration::zero()) {
                // Cutting n at the block boundary puts every block start at the top of a pass. For
                // example, with 2000 bytes received and 100 in hand, 48 are taken; the next pass
                // starts block 1 with used at 48, so that block counts as arriving together with
                // the bytes before it.
                const std::uint64_t intoBlock = report_.received % kHostBlock;
                if (intoBlock == 0)
                    checkPause(used == 0, now);
                n = static_cast<std::size_t>(std::min<std::uint64_t>(n, kHostBlock - intoBlock));
            }
            dataBytes(in.substr(used, n));
            used += n;
            break;
        }
        case Step::End:
            // endMatched_ was reset when the data ran out, so matching starts at the "[". The
            // first wrong byte fails the load, with more of the transfer expected.
            if (in[used++] != kEnd[endMatched_++])
                fail("no [END] after " + count(report_.received) + " bytes", true);
            else if (endMatched_ == kEnd.size())
                step_ = Step::Closing;
            break;
        case Step::Closing:
            closingByte(in[used++]);
            break;
        case Step::Done:
            break;
        }
    }
    lastArrival_ = now;
    return used;
}

// A block starts with the next data byte, which arrived at now, first in
// its read or after other bytes of it. One that starts too soon fails the
// load, but only at its end: the bytes still to come are the file's, and
// they are counted off rather than run as commands.
void RamLoad::checkPause(bool readStart, Clock::time_point now) {
    // Records only the first early block and lets the load go on. For example, 4096 bytes received
    // makes this block 2, and the message names block 1.
    const std::uint64_t block = report_.received / kHostBlock;
    // A block that starts inside a read came together with the bytes before.
    const Clock::duration gap = readStart ? now - lastArrival_ : Clock::duration::zero();
    if (gap >= minBlockGap_ || !pacingFault_.empty())
        return;
    pacingFault_ = "block " + count(block) + " began " + milliseconds(gap) + " after " +
                   (block == 0 ? std::string("the header") : "block " + count(block - 1)) +
                   " (at least " + milliseconds(minBlockGap_) + " wanted)";
}

// Each byte is checked against the same position of kClosing as it arrives, so a wrong byte fails
// at once. On the last byte the load is ok only if no block came too soon.
void RamLoad::closingByte(char c) {
    closing_ += c;
    if (c != kClosing[closing_.size() - 1]) {
        fail("closing commands wrong after [END]: wanted " + quoted(kClosing) + ", got " +
                 quoted(closing_),
             true);
    } else if (closing_.size() == kClosing.size()) {
        report_.ok = pacingFault_.empty();
        report_.error = pacingFault_;
        step_ = Step::Done;
    }
}

void RamLoad::headerByte(char c) {
    // Either of these bytes ends the load before "[BEGIN]" with no more of the transfer expected.
    if (c == 3 || c == 26) {
        fail("stopped by operator before the data", false);
        return;
    }
    header_ += c;
    // CR, LF or a 301st byte means no valid header can follow. The size check runs before
    // "[BEGIN]" is looked for, so the limit includes it.
    if (c == '\r' || c == '\n' || header_.size() > kHeaderMax) {
        fail("header is not name:size[BEGIN]", true);
        return;
    }
    if (!header_.ends_with(kBegin))
        return;
    const std::string_view h = std::string_view(header_).substr(0, header_.size() - kBegin.size());
    // The size follows the last colon: "fw.bin:1024[BEGIN]" gives name "fw.bin" and size 1024. A
    // colon in first place (an empty name) fails here; a name that still holds a colon, as from
    // "a:b:12[BEGIN]", fails in nameFault.
    const auto colon = h.rfind(':');
    std::uint64_t size = 0;
    if (colon == std::string_view::npos || colon == 0 || !plainDecimal(h.substr(colon + 1), size)) {
        fail("header is not name:size[BEGIN]", true);
        return;
    }
    report_.name = std::string(h.substr(0, colon));
    if (nameFault(report_.name))
        return;
    report_.announced = size;
    left_ = size;
    endMatched_ = 0;
    // A size of 0 skips Data and expects "[END]" straight away.
    step_ = size == 0 ? Step::End : Step::Data;
}

// The host sends the file's own name, without its folder.
bool RamLoad::nameFault(std::string_view name) {
    // Path separators and ':' are refused, and so are control bytes; both faults expect the rest
    // of the transfer to follow.
    if (name.find_first_of("/\\:") != std::string_view::npos) {
        fail("header name holds a path: " + quoted(name), true);
        return true;
    }
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            fail("header name holds a control byte: " + quoted(name), true);
            return true;
        }
    }
    return false;
}

void RamLoad::dataBytes(std::string_view bytes) {
    report_.crc32 = crc32(report_.crc32, bytes);
    for (char c : bytes) {
        ++report_.received;
        // "[END]" cannot overlap itself, so a plain running match finds it.
        endMatched_ = c == kEnd[endMatched_] ? endMatched_ + 1 : (c == '[' ? 1 : 0);
        if (endMatched_ == kEnd.size()) {
            endSeen_ = true;
            // endSeenAt_ is the data count before the match began: data "ab[END]" gives 2. A later
            // "[END]" in the data replaces it.
            endSeenAt_ = report_.received - kEnd.size();
            endMatched_ = 0;
        }
    }
    // feed never passes more than left_ bytes, so this cannot wrap below zero.
    left_ -= bytes.size();
    if (left_ == 0) {
        // Reset so that a partial "[EN" at the end of the data does not carry into the End step.
        endMatched_ = 0;
        step_ = Step::End;
    }
}

void RamLoad::timeOut() {
    // Every case passes restFollows false. A load in Data that held an "[END]" is reported as a
    // size mismatch at the last such "[END]"; the End step falls into the final, idle-line case.
    if (step_ == Step::Done)
        return;
    if (step_ == Step::Data && endSeen_)
        fail("size mismatch: header says " + count(report_.announced) +
                 " bytes, [END] came after " + count(endSeenAt_),
             false);
    else if (step_ == Step::Header)
        fail("no header came", false);
    else if (step_ == Step::Closing)
        fail("closing commands missing after [END]" +
                 (closing_.empty() ? std::string() : ", got only " + quoted(closing_)),
             false);
    else
        fail("line idle after " + count(report_.received) + " of " + count(report_.announced) +
                 " bytes",
             false);
}

// The first fault is the one reported.
void RamLoad::fail(std::string why, bool restFollows) {
    // pacingFault_ was always recorded before any fault passed in here, so it takes the place of
    // why. Either way the load is Done, and feed takes no more bytes.
    report_.ok = false;
    restFollows_ = restFollows;
    report_.error = pacingFault_.empty() ? std::move(why) : pacingFault_;
    step_ = Step::Done;
}

} // namespace drivesim
