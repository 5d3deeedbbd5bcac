// The raw form of a session log: every byte of the line, exact, with its
// direction and time. A file is the line kRawMagic followed by records:
//
//   kind      1 byte   'R' received, 'S' sent, 'G' gap, 'N' note,
//                      'T' a file transfer began, 'E' it ended
//   time      8 bytes  milliseconds since 1970-01-01 UTC, little-endian
//   length    4 bytes  payload length, little-endian
//   payload   length bytes: the line's bytes ('R', 'S') or UTF-8 text
//
// A 'T' payload is the file's size in decimal, a space and its name (the
// name's bytes as they are). The first size bytes of 'S' records after it
// are the file; what is sent after them is not. An 'E' payload says how the
// transfer ended: "done", "cancelled", "stopped", "failed: REASON" or
// "line lost"; an 'E' without a 'T' ended before any file was sent.
// Version 2 added 'T' and 'E'; a version 1 file is a version 2 file
// without them.
//
// Records of one direction are in the order of the line; 'R' and 'S'
// records are in the order the port saw them. A record holds any number of
// chunks of one direction seen within the same millisecond. Plain functions
// on strings; no thread of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sessionlog {

inline constexpr std::string_view kRawMagic = "VORNIK-RAW-2\n";

enum class Kind : char {
    Received = 'R',
    Sent = 'S',
    Gap = 'G',
    Note = 'N',
    TransferBegan = 'T',
    TransferEnded = 'E',
};

inline constexpr std::size_t kRecordHeader = 13;

struct Record {
    Kind kind;
    std::int64_t timeMs;
    std::string_view bytes;
};

// Appends one record to out.
void AppendRecord(std::string& out, Kind kind, std::int64_t timeMs, std::string_view bytes);

// Appends bytes to the payload of the record at offset, which must be the
// last record in out. False (out unchanged) when the length would not fit.
bool ExtendRecord(std::string& out, std::size_t offset, std::string_view bytes);

// Takes the first record off the front of block. False at the end of the
// block, or when what is left is not a whole record (then block is left).
bool TakeRecord(std::string_view& block, Record& record);

} // namespace sessionlog
