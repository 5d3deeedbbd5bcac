// A read-only view of a ConsoleBuffer: it lays out and paints only the lines
// in sight, in a fixed-pitch font, wrapping at its width. It follows the
// newest line unless the operator scrolled up; then a small mark says new
// lines came in below, and End (or scrolling to the bottom) follows again.
//
// Several views may share one buffer. Clearing a view hides what the buffer
// holds at that moment from this view only; the others keep showing it.
// Text and line numbers below are those of this view (from its last
// clearing on, as far as the buffer still holds them).
//
// Keys: Ctrl+C copies the selection, Ctrl+A selects all, Page Up/Down,
// Home/End, Up/Down scroll, Shift with the arrows, Home or End moves the
// selection's end; Ctrl+F asks for the find bar (FindRequested). Any other
// key that types (Ctrl+C without a selection and Ctrl+Z included) moves the
// focus to the input line and goes there, so the view itself never takes
// text. A view that is hidden or has no height lays nothing out; repaints
// come at most once per screen refresh. UI thread only.
#pragma once

#include "console/ConsoleBuffer.h"

#include <QAbstractScrollArea>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QAction;
class QMenu;

namespace console {

class ConsoleView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // A place in the view's text: a line and a character index in it.
    struct Pos {
        ConsoleBuffer::Seq seq = 0;
        int index = 0;
        auto operator<=>(const Pos&) const = default;
    };

    // Starts with a buffer of its own.
    explicit ConsoleView(QWidget* parent = nullptr);
    ~ConsoleView() override;

    // Shows another buffer (shared with other views) from its start.
    void SetBuffer(std::shared_ptr<ConsoleBuffer> buffer);
    const std::shared_ptr<ConsoleBuffer>& Buffer() const { return buffer_; }

    // The view's text, lines joined by '\n' (the open last line included,
    // so text ending in a line break ends in '\n').
    QString toPlainText() const;
    int LineCount() const;
    QString LineText(int line) const;
    // Empties this view (its byte record too).
    void clear();
    // Where the view's text and byte record end now.
    struct Mark {
        ConsoleBuffer::Seq seq = 0;
        std::size_t byte = 0;     // in that line
        std::size_t recorded = 0; // bytes recorded since the view was made
    };
    Mark EndMark() const;
    // Empties this view of what it held up to mark; what came after stays.
    // clear() is ClearTo(EndMark()). A mark before the view's start changes
    // nothing.
    void ClearTo(const Mark& mark);
    // Empties this view and shows text as a note on lines of its own.
    void setPlainText(const QString& text);
    // Adds text as a note on a line of its own.
    void appendPlainText(const QString& text);
    bool isReadOnly() const { return true; }

    // A byte record for tests, as the consoles were handed the bytes: off
    // until StartRecording; clear() empties it.
    void StartRecording() { recording_ = true; }
    void Record(std::string_view bytes) {
        if (recording_) {
            received_.append(bytes);
        }
    }
    const std::string& Received() const { return received_; }

    // A grey row after the text, shown only (empty: none).
    void SetHint(const QString& hint);
    const QString& Hint() const { return hint_; }

    // Where typed keys go.
    void SetInputLine(QWidget* input) { input_ = input; }
    // Adds an action at the end of the context menu.
    void AddMenuAction(QAction* action);

    bool HasSelection() const { return anchor_ != caret_; }
    QString SelectedText() const;
    void Select(Pos anchor, Pos caret);
    void SelectAll();
    void Copy() const;
    // The text of the line the caret is on.
    QString CaretLineText() const;
    Pos Caret() const { return caret_; }
    Pos Anchor() const { return anchor_; }
    // First and end position of the text, and a position's offset in
    // toPlainText() (for the accessibility bus).
    Pos Begin() const;
    Pos End() const;
    int Offset(Pos pos) const;
    Pos AtOffset(int offset) const;

    // Selects the next match of text (case-insensitive) after the selection,
    // or the one before it, round the end, and scrolls it into sight; false
    // when there is none (the selection stays).
    bool Find(const QString& text, bool backwards = false);

    bool Following() const { return follow_; }
    bool NewLinesBelow() const { return newBelow_; }
    void ScrollToEnd();
    QAction* TimeAction() const { return timeAction_; }
    QAction* HexAction() const { return hexAction_; }

signals:
    void textChanged();
    void FindRequested();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;

private:
    struct Row {
        ConsoleBuffer::Seq seq;
        int from; // index in the line's drawn text
        int to;
        int y;
    };

    void OnBufferChanged();
    void OnScrolled(int value);
    bool Laid() const;
    void UpdateScroll();
    void SchedulePaint();
    void ClampPositions();
    void MeasureFont();

    ConsoleBuffer::Seq First() const;
    int StartByte(ConsoleBuffer::Seq seq) const;
    // The line's text as stored and as drawn (with the time in front).
    QString Body(ConsoleBuffer::Seq seq) const;
    QString Prefix(ConsoleBuffer::Seq seq) const;
    int Columns() const;
    int VisibleRows() const;
    int RowsOf(ConsoleBuffer::Seq seq) const;
    // The last place the top can scroll to: a line, and the rows of it
    // above the view when it is too long to fit with the lines after it.
    std::pair<ConsoleBuffer::Seq, int> MaxTop() const;
    std::vector<Row> VisibleLayout() const;
    Pos HitTest(QPoint point) const;
    void Reveal(ConsoleBuffer::Seq seq);
    void ScrollBy(long long lines);
    void MoveCaret(int key, bool extend);
    void Forward(QKeyEvent* event);
    QMenu* BuildMenu();
    void Notify();

    std::shared_ptr<ConsoleBuffer> buffer_;
    QMetaObject::Connection bufferConnection_;
    ConsoleBuffer::Seq startSeq_ = 0; // this view's start: a line and a byte in it
    std::size_t startByte_ = 0;
    ConsoleBuffer::Seq topSeq_ = 0;
    int topSkip_ = 0; // rows of the top line above the view
    bool follow_ = true;
    bool newBelow_ = false;
    bool settingBar_ = false;
    bool dirty_ = false;
    Pos anchor_;
    Pos caret_;
    bool dragging_ = false;
    QString findText_;
    QString hint_;
    QWidget* input_ = nullptr;
    std::vector<QAction*> extraActions_;
    QAction* timeAction_;
    QAction* hexAction_;
    int cellWidth_ = 8;
    int lineHeight_ = 16;
    int ascent_ = 12;
    QTimer paintTimer_;
    bool recording_ = false;
    std::string received_;
    std::size_t recordBase_ = 0; // bytes recorded before received_[0]
};

} // namespace console
