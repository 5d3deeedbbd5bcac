// The readable form of a session log: UTF-8 text that any editor opens
// safely, one row per line of text on the wire, for a customer to read or
// for comparing two runs:
//
//   -- 2025-05-01 (UTC+03:00)
//   14:03:22.100 -- session started: port /dev/ttyUSB0, 115200 bit/s
//   14:03:22.125 TX /1
//   14:03:22.140 RX 1> …
//   14:03:25.002 TX M
//   14:03:25.010 RX …M
//   14:04:10.300 TX e0,0
//   14:04:12.015 TX a.bin:102400[BEGIN] …
//   14:04:21.870 TX [END]b,,22
//   14:04:21.871 TX c
//   14:04:21.905 -- download of "a.bin" (102400 bytes): done; 102400 bytes sent, CRC-32 1A2B3C4D
//   14:05:00.000 == GAP: device lost
//
// - A row starts with the local time of the chunk its first byte came in;
//   a date row comes first and whenever the date changes.
// - RX: bytes the drive sent; TX: bytes the program sent; --: a note;
//   ==: a gap in the line.
// - CR LF, a lone CR and a lone LF end a row and are not shown (also when a
//   CR LF pair is split between chunks).
// - A row that stops without a line end (the other direction spoke, a note,
//   or 4096 bytes without a line end) ends with " …"; the next row of that
//   direction starts with "…".
// - Printable ASCII shows as it is, a backslash as \\, TAB as \t, every other
//   control byte as \xNN. Valid UTF-8 passes, except characters that hide or
//   rearrange the text around them (C1 controls, format characters such as
//   zero-width and bidi controls, line separators) and "…" itself: those,
//   and every byte that is not part of valid UTF-8, show as \xNN each.
// - A file transfer is one note, at its end: the file's name and size, how
//   it ended, the bytes of it sent and their CRC-32 (the file's own when all
//   of it went). The file's bytes show nowhere else, whatever its size; what
//   was sent before them (the opening command, the header) and after them,
//   and everything received meanwhile, shows as rows.
//
// One thread at a time.
#pragma once

#include "sessionlog/RawRecords.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace sessionlog {

class ReadableForm {
public:
    // Appends the text of one record to out. A record may come in slices
    // (the same kind and time, its bytes in pieces): rows come out the same.
    void Add(const Record& record, std::string& out);

    static constexpr std::size_t kMaxRowBytes = 4096;

private:
    // Bytes of one direction on their way to text; holds a UTF-8 sequence
    // until it is complete.
    class Escaper {
    public:
        void Put(unsigned char byte, std::string& out);
        // Shows an unfinished sequence byte by byte.
        void Flush(std::string& out);
        bool Pending() const { return have_ > 0; }

    private:
        void Complete(std::string& out);
        unsigned char sequence_[4] = {};
        int have_ = 0;
        int need_ = 0;
    };

    struct Direction {
        Escaper text;
        bool afterCr = false;   // an LF now completes CR LF
        bool continued = false; // its last row was cut
        std::size_t rowBytes = 0;
    };

    // A file on its way: the sent bytes that are the file's are counted and
    // checked, not shown.
    struct Transfer {
        std::string name;
        std::uint64_t size = 0;
        std::uint64_t sent = 0;
        std::uint32_t crc = 0xFFFFFFFF; // CRC-32 register, not yet inverted
    };

    void AddSent(std::int64_t timeMs, std::string_view bytes, std::string& out);
    void BeginTransfer(std::int64_t timeMs, std::string_view payload, std::string& out);
    void EndTransfer(std::int64_t timeMs, std::string_view how, std::string& out);
    void AddBytes(int dir, std::int64_t timeMs, std::string_view bytes, std::string& out);
    void AddNote(std::string_view tag, std::int64_t timeMs, std::string_view text,
                 std::string& out);
    void OpenRow(int dir, std::int64_t timeMs, std::string& out);
    void EndRow(int dir, std::int64_t timeMs, std::string& out);
    void CutRow(std::string& out);
    // Date row when needed, then the time and the tag.
    void RowHead(std::int64_t timeMs, std::string_view tag, std::string& out);
    void SetClock(std::int64_t timeMs);

    Direction dirs_[2];
    int open_ = -1; // direction of the row still open at the end of out
    std::optional<Transfer> transfer_;

    std::int64_t second_ = std::numeric_limits<std::int64_t>::min();
    std::string clock_; // "HH:MM:SS" of second_
    std::string date_;  // "YYYY-MM-DD (UTC+hh:mm)" of second_
    std::string shownDate_;
};

} // namespace sessionlog
