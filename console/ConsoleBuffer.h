// The console's scrollback: a ring of lines shared by every view of it.
//
// A line holds its bytes (display text, UTF-8, as the receive path hands it
// over: the CR+LF rule and the display mend already applied), the time its
// first byte came in and its kind. Only '\n' ends a line; any other byte,
// CR and invalid UTF-8 included, is kept in the line as it came.
//
// There is always at least one line: the last one is open, and text without
// a '\n' continues it. The line limit counts that open line too (a limit of
// 50 after text ending in '\n' keeps 49 full lines and the empty open one).
// Appending and dropping the oldest line cost time in proportion to their
// bytes only; memory is the text plus a small fixed record per line.
//
// Lines are numbered (Seq) from the buffer's creation on, so a view can keep
// its place while older lines drop out. Changed() follows each append, drop
// or clear. UI thread only.
#pragma once

#include <QObject>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace console {

// ScriptNote: a note of a command script, shown in a colour of its own.
enum class LineKind : std::uint8_t { Received, Sent, Note, SkipMark, ScriptNote };

class ConsoleBuffer : public QObject {
    Q_OBJECT
public:
    using Seq = std::uint64_t;

    explicit ConsoleBuffer(QObject* parent = nullptr);

    // Lines kept, the open one included; 0 keeps all. Drops the oldest at once.
    void SetLineLimit(std::size_t lines);
    std::size_t LineLimit() const { return limit_; }

    // Adds text at the end: what precedes the first '\n' continues the open
    // line, each '\n' opens a new one. kind and timeMs (milliseconds since the
    // epoch) go to each line that gets its first byte (or is opened) here.
    void Append(std::string_view text, LineKind kind, std::int64_t timeMs);
    // Adds text (no '\n' in it) on a line of its own: after the open line
    // when that holds anything, and the line after it is left open.
    void AppendLine(std::string_view text, LineKind kind, std::int64_t timeMs);
    // Marks where `lines` lines were left out, on a line of its own.
    void AppendSkipMark(std::size_t lines, std::int64_t timeMs);
    // Drops every line; one empty open line remains. Seq numbers go on.
    void Clear();

    // Lines held: [FirstSeq(), EndSeq()); EndSeq() - 1 is the open line.
    Seq FirstSeq() const { return firstSeq_; }
    Seq EndSeq() const { return firstSeq_ + lines_.size(); }
    std::size_t LineCount() const { return lines_.size(); }

    // A held line's facts; seq must be in [FirstSeq(), EndSeq()).
    std::string Bytes(Seq seq) const;
    std::size_t Length(Seq seq) const { return At(seq).length; }
    LineKind Kind(Seq seq) const { return At(seq).kind; }
    std::int64_t TimeMs(Seq seq) const { return At(seq).timeMs; }

    // Bytes held for text and line records, for the memory figures.
    std::size_t MemoryBytes() const;

signals:
    void Changed();

private:
    struct Line {
        std::uint64_t start; // offset in the text stream since creation
        std::uint32_t length;
        LineKind kind;
        std::int64_t timeMs;
    };
    const Line& At(Seq seq) const { return lines_[std::size_t(seq - firstSeq_)]; }
    void Open(LineKind kind, std::int64_t timeMs);
    void AddText(std::string_view text, LineKind kind, std::int64_t timeMs);
    void AddToOpen(std::string_view bytes, LineKind kind, std::int64_t timeMs);
    void DropExcess();

    std::deque<char> text_;
    std::uint64_t textBase_ = 0; // stream offset of text_.front()
    std::deque<Line> lines_;
    Seq firstSeq_ = 0;
    std::size_t limit_ = 0;
};

} // namespace console
