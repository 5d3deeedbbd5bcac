// One memo's reading of the received bytes. Each memo keeps its own, because
// each is emptied on its own and must still join a character or a CR LF pair
// that a chunk boundary cut in two.
//
// Display: bytes are decoded with the locale's encoding by a decoder that
// keeps its state between chunks, so a multi-byte character split over two
// chunks shows whole and bytes that are not valid text show as U+FFFD. CR LF,
// a lone CR and a lone LF each show as one line break ('\n'), also when the
// pair is split between chunks. NUL is not shown; what follows it is. A run
// of more than kLongestLine characters without a break is broken in the
// display after every kLongestLine characters: a view lays out a changed line
// whole, so unbroken text (a drive answering at another speed) would make
// every append cost as much as all of it.
//
// Beside the display it keeps the bytes exactly as handed over since the
// memo was last emptied, which the display alone cannot tell apart (CR, LF
// and CR LF all look alike). Not thread-safe: one thread uses an instance.
#pragma once

#include <QString>
#include <QStringDecoder>

#include <string>
#include <string_view>

namespace serial {

class ConsoleText {
public:
    static constexpr int kLongestLine = 1024;

    ConsoleText();

    // The display text for the next bytes received; records them.
    QString Feed(std::string_view bytes);

    // Bytes fed since construction or the last Forget().
    const std::string& Received() const { return received_; }

    // The memo was emptied: drops the record. Decoding state stays, so a
    // character or line break already begun still completes.
    void Forget() { received_.clear(); }

private:
    QStringDecoder decoder_;
    bool afterCr_ = false;
    int column_ = 0; // characters shown since the last line break
    std::string received_;
};

} // namespace serial
