// The console's reading of the received bytes for display. Both memos show
// the same stream, so one reading serves both; emptying a memo does not
// restart it, so a character or a CR LF pair that a chunk boundary cut in two
// still joins.
//
// Display: bytes are decoded with the locale's encoding by a decoder that
// keeps its state between calls, so a multi-byte character split over two
// reads shows whole and bytes that are not valid text show as U+FFFD. CR LF,
// a lone CR and a lone LF each show as one line break ('\n'), also when the
// pair is split between reads: a break that came from a CR absorbs one LF
// that directly follows it. The LF that the CR+LF rule adds after a
// chunk-final CR is not the drive's: it is part of that CR's break, so it
// neither breaks a line nor uses up the absorbing of the drive's own LF that
// may follow in the next chunk. NUL is not shown; what follows it is. A run
// of more than kLongestLine characters without a break is broken in the
// display after every kLongestLine characters: a view lays out a changed line
// whole, so unbroken text (a drive answering at another speed) would make
// every append cost as much as all of it.
//
// Not thread-safe: one thread uses an instance.
#pragma once

#include <QString>
#include <QStringDecoder>

#include <cstddef>
#include <string_view>
#include <vector>

namespace serial {

class ConsoleText {
public:
    static constexpr int kLongestLine = 1024;

    ConsoleText();

    // The display text for the next bytes received. addedLf: ascending
    // offsets in bytes of the LFs the CR+LF rule added.
    QString Feed(std::string_view bytes, const std::vector<std::size_t>& addedLf = {});

    // Bytes that are not shown (they would scroll out of the view anyway).
    // They must end right after a line break or be followed by nothing that
    // continues a character; the next Feed goes on as if they had been shown.
    void Skip(bool endedWithCr);

private:
    void Map(const QString& decoded, QString& shown);

    QStringDecoder decoder_;
    bool afterCr_ = false;
    int column_ = 0; // characters shown since the last line break
};

// Counts the display lines that bytes at least make, for deciding what would
// scroll out of a view: line breaks as the display makes them (carrying the
// CR LF pairing across calls in afterCr), plus one for every 4 * kLongestLine
// bytes without one. Never more than the display shows, in any encoding.
class LineCounter {
public:
    // afterCr: the byte before the first counted one was CR.
    explicit LineCounter(bool afterCr = false) : afterCr_(afterCr) {}

    // Lines in bytes.
    std::size_t Count(std::string_view bytes);
    // Counts from the start of bytes until `lines` lines have ended (or the
    // bytes have); returns how many bytes that took.
    std::size_t Take(std::string_view bytes, std::size_t lines, std::size_t& counted);

private:
    bool afterCr_;
    std::size_t run_ = 0; // bytes since the last break
};

} // namespace serial
