/*
 * Turns records into rows of escaped text, keeping state between calls so a record split into
 * slices, or a CR LF split across records, gives the same rows. Each direction has its own
 * Escaper, which holds a partial UTF-8 sequence until it completes, plus its own CR and cut flags.
 * open_ names the direction whose row is unfinished at the end of out. A row of the other
 * direction, a note or the start of a transfer cuts that row first. While a transfer is open, the
 * first size bytes of sent records feed a CRC instead of rows, and the result appears in one note
 * when the transfer ends.
 */
#include "sessionlog/ReadableForm.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <utility>

namespace sessionlog {

namespace {

constexpr std::string_view kCutMark = "\xE2\x80\xA6"; // "…"
constexpr int kReceived = 0;
constexpr int kSent = 1;

// Always four characters: byte 0x1B gives "\x1B".
void PutHex(unsigned char byte, std::string& out) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xF];
}

// Characters that would hide or rearrange text in an editor: C1 controls,
// format characters (Unicode 15, general category Cf) and the line and
// paragraph separators; and the cut mark, which must only ever mean a cut.
bool Disguising(char32_t c) {
    static constexpr std::pair<char32_t, char32_t> kRanges[] = {
        {0x80, 0x9F},       {0xAD, 0xAD},       {0x600, 0x605},     {0x61C, 0x61C},
        {0x6DD, 0x6DD},     {0x70F, 0x70F},     {0x890, 0x891},     {0x8E2, 0x8E2},
        {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2026, 0x2026},   {0x2028, 0x202E},
        {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},
        {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3},
        {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
    };
    for (const auto& [first, last] : kRanges) {
        if (c >= first && c <= last) {
            return true;
        }
    }
    return false;
}

// Length of the UTF-8 sequence that byte starts, 0 when it starts none.
int SequenceLength(unsigned char byte) {
    // Lead bytes 0xC0 and 0xC1 could only start overlong two-byte forms, and bytes above 0xF4
    // would pass U+10FFFF, so they start nothing and show as hex. Overlong three- and four-byte
    // forms are caught in Complete.
    if (byte >= 0xC2 && byte <= 0xDF) {
        return 2;
    }
    if (byte >= 0xE0 && byte <= 0xEF) {
        return 3;
    }
    if (byte >= 0xF0 && byte <= 0xF4) {
        return 4;
    }
    return 0;
}

// CRC-32 as in zip and Ethernet (reflected, polynomial EDB88320).
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) {
            // 0u - (c & 1u) is all ones when the low bit is set and zero otherwise. The polynomial
            // is therefore XORed in only for odd values, without a branch.
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        table[i] = c;
    }
    return table;
}();

std::uint32_t UpdateCrc(std::uint32_t crc, std::string_view bytes) {
    for (const char c : bytes) {
        // The caller starts the register at 0xFFFFFFFF and inverts it at the end, in EndTransfer.
        crc = kCrcTable[(crc ^ static_cast<unsigned char>(c)) & 0xFF] ^ (crc >> 8);
    }
    return crc;
}

} // namespace

void ReadableForm::Escaper::Put(unsigned char byte, std::string& out) {
    // Inside a sequence, a continuation byte (10xxxxxx) is stored. Any other byte leaves the
    // sequence unfinished: its stored bytes show as hex, and then the new byte is handled on its
    // own.
    if (have_ > 0) {
        if ((byte & 0xC0) == 0x80) {
            sequence_[have_++] = byte;
            if (have_ == need_) {
                Complete(out);
            }
            return;
        }
        Flush(out);
    }
    // Only the backslash is doubled, so the \t and \xNN forms written here cannot be confused with
    // text.
    if (byte >= 0x20 && byte < 0x7F) {
        if (byte == '\\') {
            out += '\\';
        }
        out += static_cast<char>(byte);
    } else if (byte == '\t') {
        out += "\\t";
    } else if (const int length = SequenceLength(byte)) {
        sequence_[0] = byte;
        have_ = 1;
        need_ = length;
    } else {
        // Reached by controls other than TAB, DEL, stray continuation bytes and the lead bytes
        // SequenceLength rejects.
        PutHex(byte, out);
    }
}

void ReadableForm::Escaper::Complete(std::string& out) {
    // The lead byte keeps 5, 4 or 3 payload bits for 2-, 3- or 4-byte sequences. For example, C3
    // A9 gives (0x03 << 6) | 0x29 = 0xE9.
    char32_t c = sequence_[0] & (need_ == 2 ? 0x1F : need_ == 3 ? 0x0F : 0x07);
    for (int i = 1; i < have_; ++i) {
        c = (c << 6) | (sequence_[i] & 0x3F);
    }
    // Two-byte overlongs never get here. This rejects three- and four-byte overlongs, surrogates
    // and values past 0x10FFFF, and Flush shows a rejected sequence byte by byte.
    const bool overlong = (need_ == 3 && c < 0x800) || (need_ == 4 && c < 0x10000);
    const bool valid = !overlong && !(c >= 0xD800 && c <= 0xDFFF) && c <= 0x10FFFF;
    if (valid && !Disguising(c)) {
        out.append(reinterpret_cast<const char*>(sequence_), have_);
        have_ = 0;
    } else {
        Flush(out);
    }
}

void ReadableForm::Escaper::Flush(std::string& out) {
    for (int i = 0; i < have_; ++i) {
        PutHex(sequence_[i], out);
    }
    have_ = 0;
}

void ReadableForm::Add(const Record& record, std::string& out) {
    switch (record.kind) {
    case Kind::Received:
        AddBytes(kReceived, record.timeMs, record.bytes, out);
        break;
    case Kind::Sent:
        AddSent(record.timeMs, record.bytes, out);
        break;
    case Kind::TransferBegan:
        BeginTransfer(record.timeMs, record.bytes, out);
        break;
    case Kind::TransferEnded:
        EndTransfer(record.timeMs, record.bytes, out);
        break;
    case Kind::Note:
        AddNote("--", record.timeMs, record.bytes, out);
        break;
    case Kind::Gap:
        AddNote("==", record.timeMs, "GAP: " + std::string(record.bytes), out);
        // The line broke: what follows is a new stream, not the end of a CR LF.
        dirs_[kReceived].afterCr = dirs_[kSent].afterCr = false;
        break;
    }
}

void ReadableForm::AddSent(std::int64_t timeMs, std::string_view bytes, std::string& out) {
    if (transfer_) {
        // Only the bytes still owed to the file are taken. With size 100, sent 90 and a 25-byte
        // record, 10 bytes go to the CRC and the last 15 show as a TX row.
        const std::uint64_t left = transfer_->size - transfer_->sent;
        const auto body = static_cast<std::size_t>(std::min<std::uint64_t>(left, bytes.size()));
        transfer_->crc = UpdateCrc(transfer_->crc, bytes.substr(0, body));
        transfer_->sent += body;
        bytes.remove_prefix(body);
    }
    AddBytes(kSent, timeMs, bytes, out);
}

void ReadableForm::BeginTransfer(std::int64_t timeMs, std::string_view payload, std::string& out) {
    if (transfer_) {
        // A second 'T' before an 'E' closes the first transfer with a failure note, so its counts
        // still appear.
        EndTransfer(timeMs, "failed: its end is missing from the log", out);
    }
    Direction& sent = dirs_[kSent];
    // A partial UTF-8 sequence left in the sent escaper is shown as hex on the row before the
    // file, so it cannot join with bytes sent after the file.
    if (sent.text.Pending()) {
        OpenRow(kSent, timeMs, out);
        sent.text.Flush(out);
    }
    if (open_ == kSent) {
        CutRow(out);
    }
    // What is sent after the file does not go on with the row before it.
    sent.continued = false;
    sent.afterCr = false;

    Transfer transfer;
    const std::size_t space = payload.find(' ');
    const char* sizeEnd = payload.data() + std::min(space, payload.size());
    // The size must be the whole text before the first space. "102400 a.bin" gives size 102400 and
    // name "a.bin". "12x a.bin", or a payload without a space, counts as damaged.
    const auto [end, error] = std::from_chars(payload.data(), sizeEnd, transfer.size);
    if (space == std::string_view::npos || error != std::errc() || end != sizeEnd) {
        transfer.size = 0; // a damaged record: show what it holds, count nothing
        transfer.name = payload;
    } else {
        transfer.name = payload.substr(space + 1);
    }
    transfer_ = std::move(transfer);
}

void ReadableForm::EndTransfer(std::int64_t timeMs, std::string_view how, std::string& out) {
    std::string text;
    if (!transfer_) {
        text = "download, no file sent: " + std::string(how);
    } else {
        char crc[16];
        // The register is inverted only here, giving the CRC-32 of the bytes counted. With nothing
        // counted, 0xFFFFFFFF inverts to 00000000.
        std::snprintf(crc, sizeof crc, "%08X", static_cast<unsigned>(~transfer_->crc));
        text = "download of \"" + transfer_->name + "\" (" + std::to_string(transfer_->size) +
               " bytes): " + std::string(how) + "; " + std::to_string(transfer_->sent) +
               " bytes sent, CRC-32 " + crc;
        transfer_.reset();
    }
    AddNote("--", timeMs, text, out);
}

void ReadableForm::AddBytes(int dir, std::int64_t timeMs, std::string_view bytes,
                            std::string& out) {
    Direction& d = dirs_[dir];
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // afterCr lives in the direction, so an LF right after a CR is swallowed even when the CR
        // ended the previous chunk. Each later byte sets afterCr anew, so CR CR LF ends two rows.
        if (byte == '\n' && d.afterCr) {
            d.afterCr = false;
            continue;
        }
        d.afterCr = byte == '\r';
        if (byte == '\r' || byte == '\n') {
            EndRow(dir, timeMs, out);
            continue;
        }
        OpenRow(dir, timeMs, out);
        d.text.Put(byte, out);
        // No cut happens while a UTF-8 sequence is pending, so a character is never split across
        // rows. rowBytes counts raw bytes, not shown characters.
        if (++d.rowBytes >= kMaxRowBytes && !d.text.Pending()) {
            CutRow(out);
        }
    }
}

void ReadableForm::AddNote(std::string_view tag, std::int64_t timeMs, std::string_view text,
                           std::string& out) {
    // Pending sequences of both directions are first shown on rows of their own, and any open row
    // is cut, so the note always starts a line.
    for (int dir : {kReceived, kSent}) {
        if (dirs_[dir].text.Pending()) {
            OpenRow(dir, timeMs, out);
            dirs_[dir].text.Flush(out);
        }
    }
    if (open_ >= 0) {
        CutRow(out);
    }
    RowHead(timeMs, tag, out);
    out += ' ';
    // The note gets a fresh escaper: the same escaping rules, but its text never joins with line
    // bytes. Its unfinished tail is flushed as hex.
    Escaper escaper;
    for (const char c : text) {
        escaper.Put(static_cast<unsigned char>(c), out);
    }
    escaper.Flush(out);
    out += '\n';
}

void ReadableForm::OpenRow(int dir, std::int64_t timeMs, std::string& out) {
    // Continuing the open row of the same direction writes no head, so a row keeps the time of its
    // first byte.
    if (open_ == dir) {
        return;
    }
    if (open_ >= 0) {
        CutRow(out);
    }
    Direction& d = dirs_[dir];
    RowHead(timeMs, dir == kReceived ? "RX" : "TX", out);
    out += ' ';
    // A row that follows a cut of the same direction starts with the cut mark, as "RX …M" after
    // "RX 1> …".
    if (d.continued) {
        out += kCutMark;
    }
    d.continued = false;
    d.rowBytes = 0;
    open_ = dir;
}

void ReadableForm::EndRow(int dir, std::int64_t timeMs, std::string& out) {
    Direction& d = dirs_[dir];
    if (d.text.Pending()) {
        OpenRow(dir, timeMs, out);
        d.text.Flush(out);
    }
    // The line end came with no open row of this direction, as for an empty line or a line end
    // right after a cut. A head is written, with the cut mark when continuing, so every line end
    // gives a row.
    if (open_ != dir) {
        // A row with nothing on it.
        if (open_ >= 0) {
            CutRow(out);
        }
        RowHead(timeMs, dir == kReceived ? "RX" : "TX", out);
        if (d.continued) {
            out += ' ';
            out += kCutMark;
        }
    }
    out += '\n';
    d.continued = false;
    open_ = -1;
}

void ReadableForm::CutRow(std::string& out) {
    out += ' ';
    out += kCutMark;
    out += '\n';
    // Needs an open row. The direction it belonged to starts its next row with the cut mark.
    dirs_[open_].continued = true;
    open_ = -1;
}

void ReadableForm::RowHead(std::int64_t timeMs, std::string_view tag, std::string& out) {
    SetClock(timeMs);
    // date_ includes the UTC offset, so a change of offset also writes a new date row.
    if (date_ != shownDate_) {
        out += "-- ";
        out += date_;
        out += '\n';
        shownDate_ = date_;
    }
    char millis[8];
    // Milliseconds as three digits: 14:03:22 plus 100 ms gives "14:03:22.100 ".
    std::snprintf(millis, sizeof millis, ".%03d ", static_cast<int>(timeMs % 1000));
    out += clock_;
    out += millis;
    out += tag;
}

void ReadableForm::SetClock(std::int64_t timeMs) {
    const std::int64_t second = timeMs / 1000;
    // Within one second the cached clock and date are reused. second_ starts at the lowest int64,
    // so the first call always computes them.
    if (second == second_) {
        return;
    }
    second_ = second;
    const std::time_t t = static_cast<std::time_t>(second);
    std::tm local{};
    localtime_r(&t, &local);
    char text[48];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    clock_ = text;
    // tm_gmtoff is in seconds east of UTC. 10800 gives 180 minutes, printed as "UTC+03:00".
    const int offset = static_cast<int>(local.tm_gmtoff / 60);
    const int minutes = offset < 0 ? -offset : offset;
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    char zone[32];
    std::snprintf(zone, sizeof zone, " (UTC%c%02d:%02d)", offset < 0 ? '-' : '+',
                  (minutes / 60) % 100, minutes % 60);
    date_ = std::string(text) + zone;
}

} // namespace sessionlog
