// Makes a plain text memo a console that received text is appended to.
//
// Append inserts at the end only (the cost does not grow with what the memo
// already holds), leaves the operator's cursor and selection where they are,
// and keeps the view at the end unless the operator has scrolled away from
// it; then the view stays put until they scroll back to the end. A memo with
// no visible height gets nothing but its lines. The memo keeps the most
// recent lines up to its line limit, dropping the oldest. The memo's undo is
// off: received text is not the operator's edit to take back.
//
// A record of the received bytes (for tests that check them exactly) is kept
// only once Record has been switched on; emptying the memo by any means
// (clear(), or deleting everything in an editable memo) empties it too.
// UI thread only.
#pragma once

#include <QObject>

#include <cstddef>
#include <string>
#include <string_view>

class QPlainTextEdit;

namespace vcl {

class ConsoleMemo : public QObject {
public:
    // Attaches to memo as its child; lives as long as the memo.
    explicit ConsoleMemo(QPlainTextEdit* memo);

    // The console attached to memo, or null.
    static ConsoleMemo* Of(QPlainTextEdit* memo);

    // Lines kept (a line break ends each but the last); 0 keeps all.
    void SetLineLimit(int lines);

    // Display text to add at the end ('\n' breaks a line).
    void Append(const QString& shown);
    // Marks where `lines` lines were left out of the display, on a line of
    // its own.
    void AppendSkipMark(std::size_t lines);

    // Starts the byte record (empty); bytes given to Record are kept from
    // then on.
    void StartRecording() { recording_ = true; }
    void Record(std::string_view bytes) {
        if (recording_) {
            received_.append(bytes);
        }
    }
    // Bytes recorded since the memo was last emptied, as handed over.
    const std::string& Received() const { return received_; }

private:
    void Insert(const QString& text, bool mark);
    void TrimToLimit();

    QPlainTextEdit* memo_;
    int lineLimit_ = 0;
    bool appending_ = false;
    bool recording_ = false;
    std::string received_;
};

} // namespace vcl
