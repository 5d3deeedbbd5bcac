// Makes a plain text memo a console that received text is appended to.
//
// Append inserts at the end only (the cost does not grow with what the memo
// already holds), leaves the operator's cursor and selection where they are,
// and keeps the view at the end unless the operator has scrolled away from
// it; then the view stays put until they scroll back to the end. The memo's
// undo is off: received text is not the operator's edit to take back.
// Emptying the memo by any means (clear(), or deleting everything in an
// editable memo) also empties the record of received bytes. UI thread only.
#pragma once

#include "serial/ConsoleText.h"

#include <QObject>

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

    void Append(std::string_view bytes);

    // Received bytes since the memo was last emptied, as handed over.
    const std::string& Received() const { return text_.Received(); }

private:
    QPlainTextEdit* memo_;
    serial::ConsoleText text_;
    bool appending_ = false;
};

} // namespace vcl
