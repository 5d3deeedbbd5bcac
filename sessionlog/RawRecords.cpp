/*
 * Encodes and decodes the 13-byte record header: the kind byte at offset 0, the time at offsets 1
 * to 8 and the payload length at offsets 9 to 12. Both numbers are little-endian whatever the
 * host's byte order. AppendRecord writes a header and payload, ExtendRecord grows the last
 * record's payload in place, and TakeRecord reads records back off the front of a view.
 */
#include "sessionlog/RawRecords.h"

#include <limits>

namespace sessionlog {

namespace {

void PutLittleEndian(char* at, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

std::uint64_t GetLittleEndian(const char* at, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        value |= std::uint64_t(static_cast<unsigned char>(at[i])) << (8 * i);
    }
    return value;
}

bool KnownKind(char c) {
    return c == 'R' || c == 'S' || c == 'G' || c == 'N' || c == 'T' || c == 'E';
}

} // namespace

void AppendRecord(std::string& out, Kind kind, std::int64_t timeMs, std::string_view bytes) {
    char header[kRecordHeader];
    header[0] = static_cast<char>(kind);
    PutLittleEndian(header + 1, static_cast<std::uint64_t>(timeMs), 8);
    PutLittleEndian(header + 9, bytes.size(), 4);
    out.append(header, kRecordHeader);
    out.append(bytes);
}

bool ExtendRecord(std::string& out, std::size_t offset, std::string_view bytes) {
    char* length = out.data() + offset + 9;
    const std::uint64_t now = GetLittleEndian(length, 4);
    // The sum is taken in 64 bits, so the check itself cannot wrap. The 4-byte field caps a
    // payload at 4294967295 bytes.
    if (now + bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
        return false;
    }
    PutLittleEndian(length, now + bytes.size(), 4);
    out.append(bytes);
    return true;
}

bool TakeRecord(std::string_view& block, Record& record) {
    // An unknown kind byte ends reading as if the block were over.
    if (block.size() < kRecordHeader || !KnownKind(block[0])) {
        return false;
    }
    const std::uint64_t length = GetLittleEndian(block.data() + 9, 4);
    // Comparing what is left after the header with length needs no addition, so it cannot
    // overflow. A length claiming more than is left leaves block untouched.
    if (block.size() - kRecordHeader < length) {
        return false;
    }
    record.kind = static_cast<Kind>(block[0]);
    record.timeMs = static_cast<std::int64_t>(GetLittleEndian(block.data() + 1, 8));
    record.bytes = block.substr(kRecordHeader, length);
    block.remove_prefix(kRecordHeader + length);
    return true;
}

} // namespace sessionlog
