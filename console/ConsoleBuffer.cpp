/*
 * Keeps every line's bytes end to end in one char deque, with a deque of records giving each
 * line's stream offset, length, kind and first-byte time. Append and AppendLine split text at '\n'
 * through AddText, which fills the open last line and opens a new record per newline. DropExcess
 * then trims from the front, advancing textBase_ and firstSeq_ so the stream offsets and Seq
 * numbers of the remaining lines stay valid.
 */
#include "console/ConsoleBuffer.h"

#include <QCoreApplication>
#include <QString>

namespace console {

ConsoleBuffer::ConsoleBuffer(QObject* parent) : QObject(parent) {
    // The first open line carries time 0, which a view with receive times shows as a blank stamp.
    Open(LineKind::Received, 0);
}

void ConsoleBuffer::SetLineLimit(std::size_t lines) {
    limit_ = lines;
    if (limit_ > 0 && lines_.size() > limit_) {
        DropExcess();
        emit Changed();
    }
}

void ConsoleBuffer::Open(LineKind kind, std::int64_t timeMs) {
    lines_.push_back(Line{textBase_ + text_.size(), 0, kind, timeMs});
}

void ConsoleBuffer::AddToOpen(std::string_view bytes, LineKind kind, std::int64_t timeMs) {
    if (bytes.empty()) {
        return;
    }
    Line& open = lines_.back();
    // A line opened by one call but first filled by a later call takes that later call's kind and
    // time. Append("x\n", Sent) then Append("y", Received) leaves the second line Received.
    if (open.length == 0) {
        open.kind = kind;
        open.timeMs = timeMs;
    }
    text_.insert(text_.end(), bytes.begin(), bytes.end());
    open.length += std::uint32_t(bytes.size());
}

void ConsoleBuffer::Append(std::string_view text, LineKind kind, std::int64_t timeMs) {
    if (text.empty()) {
        return;
    }
    AddText(text, kind, timeMs);
    DropExcess();
    emit Changed();
}

void ConsoleBuffer::AddText(std::string_view text, LineKind kind, std::int64_t timeMs) {
    for (std::size_t from = 0;;) {
        const std::size_t end = text.find('\n', from);
        // For "ab\ncd": "ab" continues the open line, a new line opens, and "cd" starts it. A
        // trailing '\n' leaves an empty open line.
        AddToOpen(text.substr(from, end == std::string_view::npos ? end : end - from), kind,
                  timeMs);
        if (end == std::string_view::npos) {
            break;
        }
        Open(kind, timeMs);
        from = end + 1;
    }
}

void ConsoleBuffer::AppendLine(std::string_view text, LineKind kind, std::int64_t timeMs) {
    // An empty open line is reused rather than closed, so the text never gets a blank line in
    // front.
    if (lines_.back().length > 0) {
        Open(kind, timeMs);
    }
    AddText(std::string(text) + "\n", kind, timeMs);
    DropExcess();
    emit Changed();
}

void ConsoleBuffer::AppendSkipMark(std::size_t lines, std::int64_t timeMs) {
    //: A line in the console: %1 received lines were left out of the view
    const QString mark =
        QCoreApplication::translate("console::ConsoleBuffer", "…… 略去 %1 行（接收快于显示） ……")
            .arg(lines);
    AppendLine(mark.toStdString(), LineKind::SkipMark, timeMs);
}

void ConsoleBuffer::Clear() {
    // Seq numbers and stream offsets keep counting across a clear, so positions that views hold
    // stay ordered against new lines.
    firstSeq_ += lines_.size();
    textBase_ += text_.size();
    lines_.clear();
    text_.clear();
    text_.shrink_to_fit();
    Open(LineKind::Received, 0);
    emit Changed();
}

void ConsoleBuffer::DropExcess() {
    while (limit_ > 0 && lines_.size() > limit_) {
        // Lines lie end to end: the '\n' between them is not stored.
        const std::uint32_t length = lines_.front().length;
        text_.erase(text_.begin(), text_.begin() + length);
        textBase_ += length;
        lines_.pop_front();
        ++firstSeq_;
    }
}

std::string ConsoleBuffer::Bytes(Seq seq) const {
    const Line& line = At(seq);
    // line.start minus textBase_ turns the stream offset into an index into text_.
    const auto from = text_.begin() + std::ptrdiff_t(line.start - textBase_);
    return std::string(from, from + line.length);
}

std::size_t ConsoleBuffer::MemoryBytes() const {
    return text_.size() + lines_.size() * sizeof(Line);
}

} // namespace console
