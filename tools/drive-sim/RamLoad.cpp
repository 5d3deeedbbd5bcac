#include "tools/drive-sim/RamLoad.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace drivesim {
namespace {

constexpr std::string_view kBegin = "[BEGIN]";
constexpr std::string_view kEnd = "[END]";
constexpr std::size_t kHeaderMax = 300;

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
    if (s.empty() || (s.size() > 1 && s[0] == '0'))
        return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc{} && end == s.data() + s.size();
}

std::string count(std::uint64_t n) {
    return std::to_string(n);
}

} // namespace

std::uint32_t crc32(std::uint32_t crc, std::string_view bytes) {
    crc = ~crc;
    for (unsigned char b : bytes)
        crc = kTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

RamLoad::RamLoad(std::string kind) {
    report_.kind = std::move(kind);
}

std::size_t RamLoad::feed(std::string_view in) {
    std::size_t used = 0;
    while (used < in.size() && step_ != Step::Done) {
        switch (step_) {
        case Step::Header:
            headerByte(in[used++]);
            break;
        case Step::Data: {
            const auto n =
                static_cast<std::size_t>(std::min<std::uint64_t>(left_, in.size() - used));
            dataBytes(in.substr(used, n));
            used += n;
            break;
        }
        case Step::End:
            if (in[used++] != kEnd[endMatched_++]) {
                fail("no [END] after " + count(report_.received) + " bytes", true);
            } else if (endMatched_ == kEnd.size()) {
                report_.ok = true;
                step_ = Step::Done;
            }
            break;
        case Step::Done:
            break;
        }
    }
    return used;
}

void RamLoad::headerByte(char c) {
    if (c == 3 || c == 26) {
        fail("stopped by operator before the data", false);
        return;
    }
    header_ += c;
    if (c == '\r' || c == '\n' || header_.size() > kHeaderMax) {
        fail("header is not name:size[BEGIN]", true);
        return;
    }
    if (!header_.ends_with(kBegin))
        return;
    const std::string_view h = std::string_view(header_).substr(0, header_.size() - kBegin.size());
    const auto colon = h.rfind(':');
    std::uint64_t size = 0;
    if (colon == std::string_view::npos || colon == 0 || !plainDecimal(h.substr(colon + 1), size)) {
        fail("header is not name:size[BEGIN]", true);
        return;
    }
    report_.name = std::string(h.substr(0, colon));
    report_.announced = size;
    left_ = size;
    endMatched_ = 0;
    step_ = size == 0 ? Step::End : Step::Data;
}

void RamLoad::dataBytes(std::string_view bytes) {
    report_.crc32 = crc32(report_.crc32, bytes);
    for (char c : bytes) {
        ++report_.received;
        // "[END]" cannot overlap itself, so a plain running match finds it.
        endMatched_ = c == kEnd[endMatched_] ? endMatched_ + 1 : (c == '[' ? 1 : 0);
        if (endMatched_ == kEnd.size()) {
            endSeen_ = true;
            endSeenAt_ = report_.received - kEnd.size();
            endMatched_ = 0;
        }
    }
    left_ -= bytes.size();
    if (left_ == 0) {
        endMatched_ = 0;
        step_ = Step::End;
    }
}

void RamLoad::timeOut() {
    if (step_ == Step::Done)
        return;
    if (step_ == Step::Data && endSeen_)
        fail("size mismatch: header says " + count(report_.announced) +
                 " bytes, [END] came after " + count(endSeenAt_),
             false);
    else if (step_ == Step::Header)
        fail("no header came", false);
    else
        fail("line idle after " + count(report_.received) + " of " + count(report_.announced) +
                 " bytes",
             false);
}

void RamLoad::fail(std::string why, bool restFollows) {
    report_.ok = false;
    restFollows_ = restFollows;
    report_.error = std::move(why);
    step_ = Step::Done;
}

} // namespace drivesim
