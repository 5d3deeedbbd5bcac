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
//
// One thread at a time.
#pragma once

#include "sessionlog/RawRecords.h"

#include <cstdint>
#include <limits>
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

    std::int64_t second_ = std::numeric_limits<std::int64_t>::min();
    std::string clock_; // "HH:MM:SS" of second_
    std::string date_;  // "YYYY-MM-DD (UTC+hh:mm)" of second_
    std::string shownDate_;
};

} // namespace sessionlog
