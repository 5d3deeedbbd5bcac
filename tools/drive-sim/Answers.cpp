// The invented dialect of the simulated drive. Every text here is our own;
// numbers are made up but stay in plausible ranges so a reader can follow a
// session without hardware.
#include "tools/drive-sim/Answers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <initializer_list>

namespace drivesim {
namespace {

// Formats into a fixed 160-byte buffer and returns only what was written. A negative snprintf
// result gives an empty string. A result of 160 or more means the text was cut, so the string
// keeps the first 159 characters and drops the terminator.
std::string format(const char* fmt, auto... args) {
    std::array<char, 160> buf{};
    const int n = std::snprintf(buf.data(), buf.size(), fmt, args...);
    return std::string(buf.data(), n < 0 ? 0 : std::min<std::size_t>(n, buf.size() - 1));
}

// A whole decimal field, digits only.
std::optional<std::uint64_t> number(std::string_view s) {
    std::uint64_t v = 0;
    if (s.empty())
        return std::nullopt;
    // from_chars takes no sign or spaces and fails on overflow. The end check rejects any trailing
    // text, so "12" gives 12 while "12a", "+1" and "" all give nullopt.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

// Splits on every comma and keeps empty fields. "0,3" gives {"0","3"}, ",,22" gives {"","","22"},
// and an empty input gives one empty field. The pieces are views into the caller's text, so that
// text must outlive them.
std::vector<std::string_view> fields(std::string_view s) {
    std::vector<std::string_view> out;
    for (;;) {
        const auto comma = s.find(',');
        out.push_back(s.substr(0, comma));
        if (comma == std::string_view::npos)
            return out;
        s.remove_prefix(comma + 1);
    }
}

// Builds a plain reply: no follow-up and no new line rate.
Answer lines(std::initializer_list<std::string> l) {
    return Answer{l, Follow::None, {}};
}

// The command is a string_view and may have no terminator, so it is printed with an explicit
// length through %.*s.
Answer unknown(char level, std::string_view command) {
    return lines(
        {format("Unknown command at level %c: %.*s", level, int(command.size()), command.data())});
}

Answer badArguments(std::string_view command) {
    return lines({format("Bad arguments: %.*s", int(command.size()), command.data())});
}

// Needs an exact code match: "1152" gives 115200, while "115" or "11520" give nullopt.
std::optional<unsigned> rateOf(std::string_view code) {
    struct Row {
        std::string_view code;
        unsigned rate;
    };
    static constexpr Row rows[] = {{"1152", 115200}, {"625", 57600}, {"576", 56000}, {"384", 38400},
                                   {"192", 19200},   {"144", 14400}, {"96", 9600},   {"48", 4800}};
    for (const Row& r : rows)
        if (r.code == code)
            return r.rate;
    return std::nullopt;
}

// Commands that every level takes: loads, buffer, link check, line rate.
std::optional<Answer> anyLevel(std::string_view c, std::optional<std::uint32_t> loadedCrc) {
    // The caller runs this before any level table, so these commands answer the same at every
    // level and win over any level-specific meaning.
    if (c == "e0,0")
        return Answer{{"Ready for overlay image"}, Follow::LoadOverlay, {}};
    if (c == "h0,0")
        return Answer{{"Ready for CERT table image"}, Follow::LoadCert, {}};
    // Without a loaded image's CRC, the check reports an empty buffer instead of a checksum.
    if (c == "b,,22")
        return loadedCrc ? lines({format("Buffer 22 checked, CRC32 %08X", *loadedCrc)})
                         : lines({"Buffer 22 holds no image"});
    if (c == "c")
        return lines({"Buffer closed"});
    if (c == "j")
        return lines({"Link check ok"});
    // "B1152" answers "Line rate now 115200" and carries 115200 in the third field. An unknown
    // code such as "B7" echoes the whole command, including the B.
    if (c.starts_with('B')) {
        const auto rate = rateOf(c.substr(1));
        if (!rate)
            return lines({format("Unsupported line rate code: %.*s", int(c.size()), c.data())});
        return Answer{{format("Line rate now %u", *rate)}, Follow::None, rate};
    }
    return std::nullopt;
}

Answer levelT(std::string_view c) {
    if (c == "R")
        return lines({"Reading reserved track into buffer", "Reserved track read, 0 errors"});
    if (c == "N2,,22")
        return lines({"SelfScan armed: runs unattended from next power-up",
                      "Keep the drive powered until it reports done"});
    if (c == "W")
        return lines({"Drive type saved to reserved area"});
    // Only "YE0" to "YE3" are taken; the digit plus one is the head count, so "YE3" reports 4
    // heads.
    if (c.starts_with("YE") && c.size() == 3 && c[2] >= '0' && c[2] <= '3')
        return lines({format("Drive type set: %d head(s)", c[2] - '0' + 1)});
    // "T5" queues test 5. A bare "T" or "T5x" fails number() and gets the bad-arguments reply.
    if (c.starts_with('T')) {
        const auto n = number(c.substr(1));
        if (!n)
            return badArguments(c);
        return lines({format("Factory test %llu queued", static_cast<unsigned long long>(*n))});
    }
    return unknown('T', c);
}

Answer smart(std::string_view c) {
    if (c == "N1")
        return lines({"SMART sectors created"});
    if (c == "N2")
        return lines({"SMART attributes updated"});
    if (c == "N3")
        return lines({"SMART version updated to 12"});
    if (c == "N5")
        return lines({"Id  Name                 Value Worst Raw",
                      "01  read error rate        117    99 0000A3F1",
                      "03  spin-up time            97    97 00000000",
                      "05  reallocated sectors    100   100 00000000",
                      "07  seek error rate         78    60 000F3C2A",
                      "09  power-on hours          91    91 00001E2B",
                      "C2  temperature             36    45 00000024",
                      "C5  pending sectors        100   100 00000000"});
    if (c == "NB")
        return lines({"Short self-test started, about 2 minutes"});
    if (c == "NC")
        return lines({"Long self-test started, about 90 minutes"});
    if (c == "N7")
        return lines({"Grown defect list: 3 entries", "  LBA 0001F3A0  reallocated",
                      "  LBA 002C1B44  reallocated", "  LBA 0A0B7711  pending"});
    // Returns no text of its own, only Follow::Listing, unlike the other SMART commands here.
    if (c == "N9")
        return Answer{{}, Follow::Listing, {}};
    if (c == "N8")
        return lines({"Critical event log: 2 entries", "  hour 7723  write fault, head 1",
                      "  hour 7730  servo unsafe, head 1"});
    if (c == "NA")
        return lines({"Health log: 1 entry", "  hour 7901  temperature peak 51 C"});
    // SMART commands are reached only through level1, so unknown ones are reported at level 1.
    return unknown('1', c);
}

Answer level1(std::string_view c) {
    if (c == "M")
        return lines({"Model VSD-4000A  capacity 500 GB", "ROM 3.07.B  servo 41.2  channel 9.11",
                      "Serial 5VK0SIM1"});
    if (c == "F")
        return lines({"Jumper block: master, cable select off", "Capacity limit: none",
                      "Interface: ATA-7, UDMA 6"});
    if (c == "E")
        return lines({"System information erased", "Power the drive off and on before use"});
    if (c == "fAAAA")
        return lines({"Flash restored from backup track, 0 errors"});
    if (c == "fCCCC")
        return lines({"CERT data restored from backup track, 0 errors"});
    // Every N-prefixed command at this level goes to smart(), including ones smart() does not
    // know.
    if (c.starts_with('N'))
        return smart(c);
    return unknown('1', c);
}

Answer level2(std::string_view c) {
    if (c == "U")
        return lines({"Spindle up, 7200 rpm"});
    if (c == "Z")
        return lines({"Spindle stopped"});
    // Guards the c[0] reads below. The exact "U" and "Z" matches above are safe with an empty
    // command.
    if (c.empty())
        return unknown('2', c);
    const std::string_view rest = c.substr(1);
    if (c[0] == 'H') {
        const auto head = number(rest);
        return head ? lines({format("Head %llu selected", (unsigned long long)*head)})
                    : badArguments(c);
    }
    if (c[0] == 'S') {
        // Needs exactly two numeric fields. "S0,3" gives track 0 head 3, while "S0" or "S0,3,1"
        // give bad arguments.
        const auto f = fields(rest);
        const auto track = f.size() == 2 ? number(f[0]) : std::nullopt;
        const auto head = f.size() == 2 ? number(f[1]) : std::nullopt;
        if (!track || !head)
            return badArguments(c);
        return lines({format("On track %llu head %llu", (unsigned long long)*track,
                             (unsigned long long)*head)});
    }
    if (c[0] == 'r' || c[0] == 'w') {
        const auto sector = number(rest);
        if (!sector)
            return badArguments(c);
        if (c[0] == 'w')
            return lines({format("Long write of sector %llu done", (unsigned long long)*sector)});
        Answer a = lines({format("Long read of sector %llu, ECC ok", (unsigned long long)*sector)});
        // Dumps 64 bytes as 4 rows of 16, each byte being (sector*31 + offset) & 0xFF. For sector
        // 1, the first row starts "0000: 1F 20 21" and the second row is labelled "0010:".
        for (unsigned row = 0; row < 4; ++row) {
            std::string line = format("%04X:", row * 16);
            for (unsigned b = 0; b < 16; ++b)
                line += format(" %02X", unsigned((*sector * 31 + row * 16 + b) & 0xFF));
            a.lines.push_back(line);
        }
        return a;
    }
    return unknown('2', c);
}

Answer level7(std::string_view c) {
    if (c.empty())
        return unknown('7', c);
    // Fields are taken after the first character. For "d,,1,f" that is {"","","1","f"}, so the
    // reset covers all zones on head 1.
    const auto f = fields(c.substr(1));
    if (c.starts_with("d,") && f.size() == 4 && f[3] == "f") {
        const std::string zone = f[1].empty() ? "all zones" : "zone " + std::string(f[1]);
        const std::string head = f[2].empty() ? "all heads" : "head " + std::string(f[2]);
        return lines({"Adaptives reset: " + zone + ", " + head});
    }
    // "O1,2,deff" measures head 1 from zone start. The offsets (zone*7)%5-2 give -2, +0, +2, -1
    // for zones 0 to 3.
    if (c[0] == 'O' && f.size() == 3 && (f[2] == "deff" || f[2] == "ffde")) {
        const bool fromStart = f[2] == "deff";
        Answer a = lines({"Measuring write/read offset, head " + std::string(f[0]) +
                          (fromStart ? ", from zone start" : ", keeping zone end")});
        for (int zone = 0; zone < 4; ++zone)
            a.lines.push_back(format("  zone %d  offset %+d", zone, (zone * 7) % 5 - 2));
        a.lines.push_back("Offset measurement done");
        return a;
    }
    if (c[0] == 'H') {
        const auto head = number(c.substr(1));
        return head ? lines({format("Adaptives of head %llu selected", (unsigned long long)*head)})
                    : badArguments(c);
    }
    // "I3,4,x" sets zone 3 option 4 to x. The first two fields must be numbers and the third must
    // not be empty.
    if (c[0] == 'I' && f.size() == 3) {
        if (!number(f[0]) || !number(f[1]) || f[2].empty())
            return badArguments(c);
        return lines({"Zone " + std::string(f[0]) + " option " + std::string(f[1]) + " set to " +
                      std::string(f[2])});
    }
    return unknown('7', c);
}

Answer level9(std::string_view c) {
    // These exact matches must come before the generic F parse, which would reject "E" and "C" as
    // bad arguments.
    if (c == "F0,E")
        return lines({"Defect list re-initialised"});
    if (c == "F0,C")
        return lines({"All defects removed from the list"});
    if (c.empty())
        return unknown('9', c);
    const auto f = fields(c.substr(1));
    if (c[0] == 'F' && f.size() == 2) {
        const auto sector = number(f[0]);
        if (!sector)
            return badArguments(c);
        const auto lba = (unsigned long long)*sector;
        if (f[1] == "A")
            return lines({format("LBA %llu added to reallocation list", lba)});
        if (f[1] == "B")
            return lines({format("LBA %llu added as uncertain", lba)});
        if (f[1] == "F")
            return lines({format("LBA %llu removed from uncertain list", lba)});
        return badArguments(c);
    }
    // Needs an empty first field and an optional trailing "1". "R,100,8," reads 8 sectors from LBA
    // 100, and "W,100,8,1" writes from physical 100.
    if ((c[0] == 'R' || c[0] == 'W') && f.size() == 4 && f[0].empty() &&
        (f[3].empty() || f[3] == "1")) {
        const auto start = number(f[1]);
        const auto count = number(f[2]);
        if (!start || !count)
            return badArguments(c);
        return lines({format("%s %llu sectors from %s %llu: 0 errors",
                             c[0] == 'R' ? "Read" : "Wrote", (unsigned long long)*count,
                             f[3].empty() ? "LBA" : "physical", (unsigned long long)*start)});
    }
    return unknown('9', c);
}

} // namespace

// Accepts T and every digit 1 to 9. answer() has tables only for T, 1, 2, 7 and 9; other digits
// get just the shared commands and otherwise the unknown-command reply.
bool isLevel(char c) {
    return c == 'T' || (c >= '1' && c <= '9');
}

// The shared commands are tried first. Only when anyLevel gives nullopt does the level pick a
// table.
Answer answer(char level, std::string_view command, std::optional<std::uint32_t> loadedCrc) {
    if (auto common = anyLevel(command, loadedCrc))
        return *common;
    switch (level) {
    case 'T':
        return levelT(command);
    case '1':
        return level1(command);
    case '2':
        return level2(command);
    case '7':
        return level7(command);
    case '9':
        return level9(command);
    default:
        return unknown(level, command);
    }
}

// The head and listingTail take the same total, so both ends of a listing report the same count.
std::string listingHead(std::size_t total) {
    return format("Factory defect list: %zu entries", total);
}

// Takes a zero-based index but prints it plus one. The cylinder is i*40 plus h%40, so entry i
// falls in 40i to 40i+39 and cylinders rise with the index. The head is 0 to 3 and the sector 0 to
// 1199.
std::string listingLine(std::size_t i) {
    // A fixed scatter (splitmix64) so that the list looks like a surface map.
    std::uint64_t h = (i + 1) * 0x9E3779B97F4A7C15ull;
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
    h ^= h >> 31;
    return format("%6zu  cyl %6llu  head %llu  sector %4llu", i + 1,
                  (unsigned long long)(i * 40 + h % 40), (unsigned long long)(h >> 8) % 4,
                  (unsigned long long)(h >> 16) % 1200);
}

std::string listingTail(std::size_t total) {
    return format("End of list, %zu entries", total);
}

} // namespace drivesim
