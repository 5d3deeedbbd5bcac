/*
 * Draws a ConsoleBuffer as wrapped rows on a fixed character grid, with a caret, a selection, find
 * highlights, optional receive times and a hex reading. Positions pair a Seq with an index into
 * the shown body, so they survive lines dropping from the front. startSeq_ and startByte_ mark
 * where a cleared view begins, hiding older text without touching the shared buffer. Buffer
 * changes go through OnBufferChanged, which clamps positions, updates the scroll bar and starts a
 * paint timer tied to the screen refresh. The scroll bar counts whole lines from First(), while
 * topSkip_ hides wrapped rows of the top line when the view sits at the end.
 */
#include "console/ConsoleView.h"

#include "console/ConsoleAccessible.h"
#include "console/LineText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace console {

namespace {

// Pixels of margin around the text; it is also the y of the first row.
constexpr int kMargin = 3;

std::int64_t NowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

// Only printable ASCII is grouped into multi-character runs when painting. Other characters are
// drawn singly, or as a surrogate pair.
bool IsAsciiRun(QChar c) {
    return c.unicode() >= 0x20 && c.unicode() < 0x7f;
}

} // namespace

ConsoleView::ConsoleView(QWidget* parent)
    : QAbstractScrollArea(parent), buffer_(std::make_shared<ConsoleBuffer>()) {
    InstallConsoleAccessible();
    setFocusPolicy(Qt::StrongFocus);
    // Input methods are off because typed text is forwarded to the input widget, not composed
    // here.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Base);
    paintTimer_.setSingleShot(true);
    // Buffer changes only start this single-shot timer, so a burst of appends ends in one repaint.
    connect(&paintTimer_, &QTimer::timeout, this, [this] { viewport()->update(); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ConsoleView::OnScrolled);

    timeAction_ = new QAction(tr("显示接收时间"), this);
    timeAction_->setCheckable(true);
    hexAction_ = new QAction(tr("十六进制显示"), this);
    hexAction_->setCheckable(true);
    // Either mode changes the width of drawn lines, and so their wrapping and the scroll range.
    for (QAction* mode : {timeAction_, hexAction_}) {
        connect(mode, &QAction::toggled, this, [this] {
            // Indexes differ between the two readings.
            anchor_ = caret_ = Begin();
            UpdateScroll();
            viewport()->update();
        });
    }
    MeasureFont();
    SetBuffer(buffer_);
}

ConsoleView::~ConsoleView() = default;

void ConsoleView::SetBuffer(std::shared_ptr<ConsoleBuffer> buffer) {
    // Only this view's link to the old buffer is cut. The old buffer lives on while other shared
    // owners hold it.
    disconnect(bufferConnection_);
    buffer_ = std::move(buffer);
    bufferConnection_ =
        connect(buffer_.get(), &ConsoleBuffer::Changed, this, &ConsoleView::OnBufferChanged);
    // A newly set buffer is shown from its first held line; any earlier clear point is dropped.
    startSeq_ = buffer_->FirstSeq();
    startByte_ = 0;
    topSeq_ = startSeq_;
    anchor_ = caret_ = Begin();
    OnBufferChanged();
}

// ---- the text ----

ConsoleBuffer::Seq ConsoleView::First() const {
    // Once lines drop out of the buffer, the clear point can lie before the first held line; the
    // later of the two is the first line shown.
    return std::max(startSeq_, buffer_->FirstSeq());
}

int ConsoleView::StartByte(ConsoleBuffer::Seq seq) const {
    // Only the line where the view was cleared hides bytes. A clear after 5 bytes of the open line
    // sets startByte_ to 5, and that line shows from byte 5.
    return seq == startSeq_ ? int(startByte_) : 0;
}

QString ConsoleView::LineText(int line) const {
    const ConsoleBuffer::Seq seq = First() + ConsoleBuffer::Seq(line);
    if (line < 0 || seq >= buffer_->EndSeq()) {
        return {};
    }
    // This always decodes, whatever the hex mode, and adds no time prefix.
    return Decode(std::string_view(buffer_->Bytes(seq)).substr(std::size_t(StartByte(seq))));
}

int ConsoleView::LineCount() const {
    return int(buffer_->EndSeq() - First());
}

// Lines are joined with '\n', so an empty open last line leaves the text ending in '\n'.
QString ConsoleView::toPlainText() const {
    QString text;
    for (int line = 0, count = LineCount(); line < count; ++line) {
        if (line > 0) {
            text += QLatin1Char('\n');
        }
        text += LineText(line);
    }
    return text;
}

QString ConsoleView::Body(ConsoleBuffer::Seq seq) const {
    const std::string bytes = buffer_->Bytes(seq);
    const std::string_view shown = std::string_view(bytes).substr(std::size_t(StartByte(seq)));
    return hexAction_->isChecked() ? Hex(shown) : Decode(shown);
}

QString ConsoleView::Prefix(ConsoleBuffer::Seq seq) const {
    if (!timeAction_->isChecked()) {
        return {};
    }
    const std::int64_t ms = buffer_->TimeMs(seq);
    // A time of 0 (a line opened before any text came) gets 13 spaces, the width of "hh:mm:ss.zzz
    // ", so bodies stay aligned.
    if (ms == 0) {
        return QString(13, QLatin1Char(' '));
    }
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("hh:mm:ss.zzz "));
}

void ConsoleView::clear() {
    ClearTo(EndMark());
}

ConsoleView::Mark ConsoleView::EndMark() const {
    const ConsoleBuffer::Seq open = buffer_->EndSeq() - 1;
    // A mark is the end of the open line in bytes, plus the stream offset of the end of received_.
    return {open, buffer_->Length(open), recordBase_ + received_.size()};
}

void ConsoleView::ClearTo(const Mark& mark) {
    const auto start = std::make_pair(First(), std::size_t(StartByte(First())));
    // Pairs compare seq first, then byte. A mark at or before the current start leaves it alone,
    // so the shown start only moves forward.
    if (std::make_pair(mark.seq, mark.byte) > start) {
        // Lines that dropped out of the scrollback since are gone anyway.
        startSeq_ = std::max(mark.seq, buffer_->FirstSeq());
        // If the mark's line was dropped, the view starts at byte 0 of the first held line.
        startByte_ = startSeq_ == mark.seq ? mark.byte : 0;
    }
    if (mark.recorded > recordBase_) {
        // The cut is capped at what received_ holds. recordBase_ advances by it so later marks
        // compare on the same stream.
        const std::size_t cut = std::min(mark.recorded - recordBase_, received_.size());
        received_.erase(0, cut);
        recordBase_ += cut;
    }
    // After a clear the view follows the end again and drops the new-lines mark.
    topSeq_ = startSeq_;
    anchor_ = caret_ = Begin();
    follow_ = true;
    newBelow_ = false;
    OnBufferChanged();
}

void ConsoleView::setPlainText(const QString& text) {
    // A non-empty open line is closed first so the clear point falls at a line start. The old text
    // stays in the buffer, only hidden from this view.
    if (buffer_->Length(buffer_->EndSeq() - 1) > 0) {
        buffer_->Append("\n", LineKind::Note, NowMs());
    }
    clear();
    buffer_->Append(text.toStdString(), LineKind::Note, NowMs());
}

void ConsoleView::appendPlainText(const QString& text) {
    // An empty view takes the text with no leading newline. Otherwise "\n" closes the current line
    // first. Either way the text is added as Note lines.
    const bool empty = LineCount() == 1 && LineText(0).isEmpty();
    buffer_->Append((empty ? QString() : QStringLiteral("\n")).toStdString() + text.toStdString(),
                    LineKind::Note, NowMs());
}

void ConsoleView::SetHint(const QString& hint) {
    // The hint takes a row at the bottom, so the scroll range must be recomputed.
    if (hint_ != hint) {
        hint_ = hint;
        UpdateScroll();
        viewport()->update();
    }
}

void ConsoleView::AddMenuAction(QAction* action) {
    extraActions_.push_back(action);
}

// ---- selection ----

ConsoleView::Pos ConsoleView::Begin() const {
    return {First(), 0};
}

ConsoleView::Pos ConsoleView::End() const {
    const ConsoleBuffer::Seq last = buffer_->EndSeq() - 1;
    // The index counts characters of Body, in the current reading, not bytes.
    return {last, int(Body(last).size())};
}

void ConsoleView::Select(Pos anchor, Pos caret) {
    anchor_ = std::clamp(anchor, Begin(), End());
    caret_ = std::clamp(caret, Begin(), End());
    viewport()->update();
    // Notify tells assistive tools that the selection moved.
    Notify();
}

void ConsoleView::SelectAll() {
    Select(Begin(), End());
}

QString ConsoleView::SelectedText() const {
    const Pos from = std::min(anchor_, caret_);
    const Pos to = std::max(anchor_, caret_);
    QString text;
    // The seq < EndSeq test stops the walk if the end position lies past the held lines.
    for (ConsoleBuffer::Seq seq = from.seq; seq <= to.seq && seq < buffer_->EndSeq(); ++seq) {
        const QString body = Body(seq);
        const int a = seq == from.seq ? from.index : 0;
        const int b = seq == to.seq ? to.index : int(body.size());
        if (seq != from.seq) {
            text += QLatin1Char('\n');
        }
        // max(0, ...) keeps an index past a shorter body from giving a negative length.
        text += body.mid(a, std::max(0, b - a));
    }
    return text;
}

void ConsoleView::Copy() const {
    if (HasSelection()) {
        // With no selection the clipboard is left unchanged.
        QGuiApplication::clipboard()->setText(SelectedText());
    }
}

QString ConsoleView::CaretLineText() const {
    return caret_.seq < buffer_->EndSeq() && caret_.seq >= First() ? Body(caret_.seq) : QString();
}

// Each earlier line counts its body length plus one for the line break. With lines "ab" and "cde",
// the position (second line, 1) gives 2 + 1 + 1 = 4.
int ConsoleView::Offset(Pos pos) const {
    int offset = 0;
    for (ConsoleBuffer::Seq seq = First(); seq < pos.seq && seq < buffer_->EndSeq(); ++seq) {
        offset += int(Body(seq).size()) + 1;
    }
    return offset + pos.index;
}

// This is the inverse of Offset. With "ab" and "cde", offset 2 is the end of "ab" and offset 3 is
// the start of "cde". A negative offset gives index 0 of the first line; an offset past the text
// gives End().
ConsoleView::Pos ConsoleView::AtOffset(int offset) const {
    for (ConsoleBuffer::Seq seq = First(); seq < buffer_->EndSeq(); ++seq) {
        const int length = int(Body(seq).size());
        if (offset <= length) {
            return {seq, std::max(0, offset)};
        }
        offset -= length + 1;
    }
    return End();
}

bool ConsoleView::Find(const QString& text, bool backwards) {
    if (text.isEmpty()) {
        return false;
    }
    // Forward search starts after the selection, so repeated calls step to the next match;
    // backward search starts before it.
    const Pos from = backwards ? std::min(anchor_, caret_) : std::max(anchor_, caret_);
    const ConsoleBuffer::Seq first = First();
    const ConsoleBuffer::Seq end = buffer_->EndSeq();
    const ConsoleBuffer::Seq count = end - first;
    // Every line once, starting with the one the selection is on, and that
    // one again at the end for the part before (or after) the selection.
    for (ConsoleBuffer::Seq step = 0; step <= count; ++step) {
        const ConsoleBuffer::Seq offset = from.seq - first;
        const ConsoleBuffer::Seq seq =
            first + (backwards ? (offset + count * 2 - step) % count : (offset + step) % count);
        const QString body = Body(seq);
        qsizetype at = -1;
        if (backwards) {
            // On the first pass the search starts one character before the selection, so the match
            // now selected is not found again.
            const int limit = step == 0 ? from.index - 1 : int(body.size());
            at = limit < 0 ? -1 : body.lastIndexOf(text, limit, Qt::CaseInsensitive);
            if (step == count && at >= 0 && at < from.index) {
                at = -1; // before the selection: the first pass saw it
            }
        } else {
            at = body.indexOf(text, step == 0 ? from.index : 0, Qt::CaseInsensitive);
            if (step == count && at >= from.index) {
                at = -1;
            }
        }
        // The match becomes the selection, and findText_ is kept so paint highlights every
        // occurrence.
        if (at >= 0) {
            findText_ = text;
            anchor_ = {seq, int(at)};
            caret_ = {seq, int(at + text.size())};
            Reveal(seq);
            viewport()->update();
            Notify();
            return true;
        }
    }
    return false;
}

// ---- scrolling ----

bool ConsoleView::Laid() const {
    // A hidden or zero-height view puts off scroll work and sets dirty_, so the next paint redoes
    // it.
    return isVisible() && viewport()->height() > 0;
}

void ConsoleView::MeasureFont() {
    const QFontMetrics metrics(font());
    // The width of 'M' is the cell width. max(1, ...) keeps Columns and VisibleRows from dividing
    // by zero.
    cellWidth_ = std::max(1, metrics.horizontalAdvance(QLatin1Char('M')));
    lineHeight_ = std::max(1, metrics.lineSpacing());
    ascent_ = metrics.ascent();
}

int ConsoleView::Columns() const {
    // At least 2 columns, so Columns() / 2 in RowsOf is never 0.
    return std::max(2, (viewport()->width() - 2 * kMargin) / cellWidth_);
}

int ConsoleView::VisibleRows() const {
    return std::max(1, (viewport()->height() - kMargin) / lineHeight_);
}

int ConsoleView::RowsOf(ConsoleBuffer::Seq seq) const {
    const QString drawn = Prefix(seq) + Body(seq);
    // Lines that fit need no walk through their characters.
    if (drawn.size() <= Columns() / 2) {
        return 1;
    }
    return int(RowStarts(drawn, Columns()).size());
}

// Walks up from the last line, subtracting each line's rows. The line that overfills the space
// becomes the top, with -rows rows hidden. With 10 rows free and last lines of 4, 4 and 5 rows, 10
// - 4 - 4 - 5 = -3, so the third line from the end is the top with 3 rows skipped. A hint costs
// one row.
std::pair<ConsoleBuffer::Seq, int> ConsoleView::MaxTop() const {
    int rows = VisibleRows() - (hint_.isEmpty() ? 0 : 1);
    const ConsoleBuffer::Seq first = First();
    for (ConsoleBuffer::Seq seq = buffer_->EndSeq(); seq > first; --seq) {
        rows -= RowsOf(seq - 1);
        if (rows < 0) {
            return {seq - 1, -rows};
        }
    }
    return {first, 0};
}

void ConsoleView::UpdateScroll() {
    if (!Laid()) {
        dirty_ = true;
        return;
    }
    dirty_ = false;
    const ConsoleBuffer::Seq first = First();
    const auto [maxTop, skip] = MaxTop();
    // While following, the top is pinned to the end; otherwise it is kept between First() and the
    // end top.
    topSeq_ = follow_ ? maxTop : std::clamp(topSeq_, first, maxTop);
    // A partial top line appears only at the end position; anywhere else the top line shows whole.
    topSkip_ = topSeq_ == maxTop ? skip : 0;
    if (topSeq_ == maxTop) {
        newBelow_ = false;
    }
    QScrollBar* bar = verticalScrollBar();
    // settingBar_ keeps OnScrolled from taking these setValue calls for user scrolling, which
    // would change follow_.
    settingBar_ = true;
    // The range and value count lines, not wrapped rows.
    bar->setRange(0, int(maxTop - first));
    bar->setPageStep(VisibleRows());
    bar->setValue(int(topSeq_ - first));
    settingBar_ = false;
}

void ConsoleView::OnScrolled(int value) {
    if (settingBar_) {
        return;
    }
    topSeq_ = First() + ConsoleBuffer::Seq(std::max(0, value));
    // Reaching the bar's maximum turns following back on.
    follow_ = value >= verticalScrollBar()->maximum();
    if (follow_) {
        newBelow_ = false;
    }
    viewport()->update();
}

void ConsoleView::scrollContentsBy(int, int) {
    // Rows are painted from topSeq_; there is nothing to move.
}

// The sum is clamped as long long before the int cast, so a large step cannot overflow.
void ConsoleView::ScrollBy(long long lines) {
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(int(std::clamp<long long>(bar->value() + lines, 0, bar->maximum())));
}

void ConsoleView::ScrollToEnd() {
    follow_ = true;
    newBelow_ = false;
    UpdateScroll();
    viewport()->update();
}

void ConsoleView::Reveal(ConsoleBuffer::Seq seq) {
    if (!Laid()) {
        // With no layout, the top is only noted; UpdateScroll clamps it once the view is laid out.
        topSeq_ = seq;
        follow_ = false;
        return;
    }
    const int rows = VisibleRows();
    // A line counts as in sight only if a later line is also drawn, so a line cut off at the
    // bottom gets scrolled to.
    const bool inSight = seq >= topSeq_ && seq < topSeq_ + ConsoleBuffer::Seq(rows) &&
                         !VisibleLayout().empty() && VisibleLayout().back().seq > seq;
    if (!inSight) {
        const ConsoleBuffer::Seq first = First();
        // Puts the line a third of the way down, or as near as First() allows. With 30 rows, seq
        // 100 and First() 0, the top becomes 90.
        topSeq_ = seq - std::min<ConsoleBuffer::Seq>(seq - first, ConsoleBuffer::Seq(rows / 3));
        follow_ = topSeq_ >= MaxTop().first;
    }
    UpdateScroll();
}

void ConsoleView::ClampPositions() {
    // A clear point that has dropped out moves to the start of the first held line.
    if (startSeq_ < buffer_->FirstSeq()) {
        startSeq_ = buffer_->FirstSeq();
        startByte_ = 0;
    }
    const Pos begin = Begin();
    anchor_ = std::max(anchor_, begin);
    caret_ = std::max(caret_, begin);
    topSeq_ = std::max(topSeq_, begin.seq);
}

void ConsoleView::OnBufferChanged() {
    ClampPositions();
    // Any change while not following raises the new-lines mark.
    if (!follow_) {
        newBelow_ = true;
    }
    // textChanged and Notify go out even while hidden; only layout and painting wait.
    emit textChanged();
    Notify();
    if (!Laid()) {
        dirty_ = true;
        return;
    }
    UpdateScroll();
    SchedulePaint();
}

void ConsoleView::SchedulePaint() {
    if (paintTimer_.isActive()) {
        return;
    }
    const QScreen* shown = screen();
    // At 60 Hz the timer waits 16 ms. max(rate, 1.0) avoids dividing by zero, and max(1, ...)
    // avoids a zero interval.
    const double rate = shown ? shown->refreshRate() : 60.0;
    paintTimer_.start(std::max(1, int(1000.0 / std::max(rate, 1.0))));
}

void ConsoleView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScroll();
}

void ConsoleView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    UpdateScroll();
}

void ConsoleView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        MeasureFont();
        UpdateScroll();
    }
}

// ---- painting ----

std::vector<ConsoleView::Row> ConsoleView::VisibleLayout() const {
    // Builds the rows from topSeq_ down until the viewport height. Each row holds its line, its
    // range [from, to) in prefix-plus-body characters, and its y.
    std::vector<Row> rows;
    const int height = viewport()->height();
    int y = kMargin;
    for (ConsoleBuffer::Seq seq = topSeq_; seq < buffer_->EndSeq() && y < height; ++seq) {
        const QString drawn = Prefix(seq) + Body(seq);
        const std::vector<int> starts = RowStarts(drawn, Columns());
        // Only the top line skips rows, by topSkip_.
        const std::size_t skip = seq == topSeq_ ? std::size_t(topSkip_) : 0;
        for (std::size_t r = skip; r < starts.size() && y < height; ++r) {
            const int to = r + 1 < starts.size() ? starts[r + 1] : int(drawn.size());
            rows.push_back(Row{seq, starts[r], to, y});
            y += lineHeight_;
        }
    }
    return rows;
}

void ConsoleView::paintEvent(QPaintEvent*) {
    // Scroll work put off while hidden is done before drawing.
    if (dirty_) {
        UpdateScroll();
    }
    QPainter painter(viewport());
    painter.setFont(font());
    const QPalette& pal = palette();
    const QColor grey = pal.color(QPalette::Disabled, QPalette::Text);
    const QColor markColor(176, 80, 0);
    const QColor sentColor(0, 70, 170);
    const QColor scriptColor(0, 120, 60);
    const QColor foundColor(255, 236, 120);
    const Pos from = std::min(anchor_, caret_);
    const Pos to = std::max(anchor_, caret_);

    const std::vector<Row> rows = VisibleLayout();
    // All bits set never equals a real Seq, so the first row always loads its line.
    ConsoleBuffer::Seq cachedSeq = ~ConsoleBuffer::Seq(0);
    QString drawn;
    int prefix = 0;
    std::vector<std::pair<int, int>> found;
    for (const Row& row : rows) {
        if (row.seq != cachedSeq) {
            cachedSeq = row.seq;
            const QString pre = Prefix(row.seq);
            const QString body = Body(row.seq);
            prefix = int(pre.size());
            drawn = pre + Visible(body);
            found.clear();
            // Search resumes one character after each hit, so overlapping occurrences are all
            // marked. Positions are shifted by the prefix length into drawn indexes.
            for (qsizetype at =
                     findText_.isEmpty() ? -1 : body.indexOf(findText_, 0, Qt::CaseInsensitive);
                 at >= 0; at = body.indexOf(findText_, at + 1, Qt::CaseInsensitive)) {
                found.emplace_back(int(at) + prefix, int(at + findText_.size()) + prefix);
            }
        }
        const LineKind kind = buffer_->Kind(row.seq);
        const QColor textColor = kind == LineKind::Received     ? pal.color(QPalette::Text)
                                 : kind == LineKind::Sent       ? sentColor
                                 : kind == LineKind::ScriptNote ? scriptColor
                                                                : grey;
        int x = kMargin;
        int i = row.from;
        while (i < row.to) {
            const Pos at{row.seq, i - prefix};
            // Prefix characters are never selected; i - prefix is the body index the selection is
            // compared against.
            const bool selected = i >= prefix && from <= at && at < to;
            const bool match = std::any_of(found.begin(), found.end(), [i](const auto& m) {
                return i >= m.first && i < m.second;
            });
            const QColor fg = selected           ? pal.color(QPalette::HighlightedText)
                              : i < prefix       ? grey
                              : IsMark(drawn[i]) ? markColor
                                                 : textColor;
            // A run: ASCII characters of one look, drawn in one go.
            int end = i + 1;
            if (IsAsciiRun(drawn[i])) {
                // A run grows while the characters stay on the same side of the prefix and keep
                // the same selected and match states, so each stretch of one look is a single
                // drawText call.
                while (end < row.to && IsAsciiRun(drawn[end]) && (end >= prefix) == (i >= prefix) &&
                       (end >= prefix && from <= Pos{row.seq, end - prefix} &&
                        Pos{row.seq, end - prefix} < to) == selected &&
                       std::any_of(found.begin(), found.end(), [end](const auto& m) {
                           return end >= m.first && end < m.second;
                       }) == match) {
                    ++end;
                }
            } else if (drawn[i].isHighSurrogate() && end < row.to) {
                ++end;
            }
            // Width is summed in grid cells, and x advances by cells times cellWidth_, not by font
            // metrics. HitTest walks the same grid.
            int cells = 0;
            for (int k = i; k < end; ++k) {
                cells += Cells(drawn[k]);
            }
            const QRect box(x, row.y, cells * cellWidth_, lineHeight_);
            if (selected || match) {
                painter.fillRect(box, selected ? pal.color(QPalette::Highlight) : foundColor);
            }
            painter.setPen(fg);
            painter.drawText(QPoint(x, row.y + ascent_), drawn.mid(i, end - i));
            x += cells * cellWidth_;
            i = end;
        }
    }
    const int height = viewport()->height();
    const int nextY = rows.empty() ? kMargin : rows.back().y + lineHeight_;
    // The hint is drawn only when the last line is on screen and a row is left below it.
    const bool atEnd = rows.empty() || rows.back().seq + 1 >= buffer_->EndSeq();
    if (!hint_.isEmpty() && atEnd && nextY < height) {
        painter.setPen(grey);
        painter.drawText(QPoint(kMargin, nextY + ascent_), hint_);
    }
    if (newBelow_ && !follow_) {
        //: Mark over the view while new lines wait below; End is the key
        const QString mark = tr("▼ 下面有新行 (End)");
        const QFontMetrics metrics(font());
        QRect box = metrics.boundingRect(mark).adjusted(-6, -2, 6, 2);
        // The mark sits in the bottom right corner, 4 pixels in from each edge.
        box.moveBottomRight(QPoint(viewport()->width() - 4, height - 4));
        painter.fillRect(box, pal.color(QPalette::ToolTipBase));
        painter.setPen(pal.color(QPalette::ToolTipText));
        painter.drawText(box, Qt::AlignCenter, mark);
    }
}

// ---- input ----

bool ConsoleView::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+F stays the window's (its find bar).
        if (key->matches(QKeySequence::Find)) {
            return QAbstractScrollArea::event(event);
        }
        // Accepting the override keeps window shortcuts from taking Copy, Select All and text
        // keys, so they reach keyPressEvent; Escape is left to the window.
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll) ||
            (!key->text().isEmpty() && key->key() != Qt::Key_Escape)) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void ConsoleView::Forward(QKeyEvent* event) {
    // With no input widget the event is ignored and passes on to the parent.
    if (!input_) {
        event->ignore();
        return;
    }
    input_->setFocus(Qt::OtherFocusReason);
    // A new key event with the same type, key, modifiers, text, repeat flag and count goes to the
    // input widget, which now has focus for later keys.
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(),
                   event->isAutoRepeat(), ushort(event->count()));
    QCoreApplication::sendEvent(input_, &copy);
}

void ConsoleView::MoveCaret(int key, bool extend) {
    Pos caret = caret_;
    // Indexes count Body characters, so Up and Down move by buffer lines, not by wrapped rows.
    const int length = int(Body(caret.seq).size());
    switch (key) {
    case Qt::Key_Left:
        // Left at a line start goes to the end of the line above; Right at a line end goes to the
        // start of the next.
        caret = caret.index > 0       ? Pos{caret.seq, caret.index - 1}
                : caret.seq > First() ? Pos{caret.seq - 1, int(Body(caret.seq - 1).size())}
                                      : caret;
        break;
    case Qt::Key_Right:
        caret = caret.index < length                ? Pos{caret.seq, caret.index + 1}
                : caret.seq + 1 < buffer_->EndSeq() ? Pos{caret.seq + 1, 0}
                                                    : caret;
        break;
    case Qt::Key_Up:
        if (caret.seq > First()) {
            // The column is capped at the target line's length.
            caret = {caret.seq - 1, std::min(caret.index, int(Body(caret.seq - 1).size()))};
        }
        break;
    case Qt::Key_Down:
        if (caret.seq + 1 < buffer_->EndSeq()) {
            caret = {caret.seq + 1, std::min(caret.index, int(Body(caret.seq + 1).size()))};
        }
        break;
    case Qt::Key_Home:
        caret.index = 0;
        break;
    case Qt::Key_End:
        caret.index = length;
        break;
    default:
        break;
    }
    // Without extend, anchor and caret move together and the selection collapses.
    Select(extend ? anchor_ : caret, caret);
    Reveal(caret.seq);
}

void ConsoleView::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (event->matches(QKeySequence::Copy)) {
        if (HasSelection()) {
            Copy();
        } else {
            Forward(event); // the input line sends the break byte
        }
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        SelectAll();
        return;
    }
    if (event->matches(QKeySequence::Find)) {
        emit FindRequested();
        return;
    }
    // Shift with a movement key moves the caret; the same keys alone or with Ctrl scroll instead.
    if (mods == Qt::ShiftModifier &&
        (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down ||
         key == Qt::Key_Home || key == Qt::Key_End)) {
        MoveCaret(key, true);
        return;
    }
    const bool plain = mods == Qt::NoModifier || mods == Qt::ControlModifier;
    if (plain) {
        switch (key) {
        case Qt::Key_PageUp:
            // A page is the visible rows less one, at least one, counted in lines.
            ScrollBy(-std::max(1, VisibleRows() - 1));
            return;
        case Qt::Key_PageDown:
            ScrollBy(std::max(1, VisibleRows() - 1));
            return;
        case Qt::Key_Up:
            ScrollBy(-1);
            return;
        case Qt::Key_Down:
            ScrollBy(1);
            return;
        case Qt::Key_Home:
            // The value change goes through OnScrolled, which ends following unless the range is
            // 0.
            verticalScrollBar()->setValue(0);
            return;
        case Qt::Key_End:
            ScrollToEnd();
            return;
        default:
            break;
        }
    }
    // Focus keys and Escape go to the base class so they are not forwarded as text.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    if (!event->text().isEmpty()) {
        Forward(event);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

ConsoleView::Pos ConsoleView::HitTest(QPoint point) const {
    const std::vector<Row> rows = VisibleLayout();
    if (rows.empty()) {
        return End();
    }
    // A point above the first row gives the start of that row's body part.
    if (point.y() < rows.front().y) {
        return {rows.front().seq,
                std::max(0, rows.front().from - int(Prefix(rows.front().seq).size()))};
    }
    for (const Row& row : rows) {
        // Rows whose bottom is above the point are passed over, except the last row, which takes
        // any point below it.
        if (point.y() >= row.y + lineHeight_ && &row != &rows.back()) {
            continue;
        }
        // Below the last row of a line that is not the last line, the caret goes to that line's
        // end.
        if (point.y() >= row.y + lineHeight_ && row.seq + 1 < buffer_->EndSeq()) {
            return {row.seq, int(Body(row.seq).size())};
        }
        const QString drawn = Prefix(row.seq) + Body(row.seq);
        const int prefix = int(drawn.size() - Body(row.seq).size());
        int x = kMargin;
        int i = row.from;
        for (; i < row.to; ++i) {
            const int w = Cells(drawn[i]) * cellWidth_;
            // A point left of a character's middle puts the caret before that character.
            if (point.x() < x + w / 2) {
                break;
            }
            x += w;
        }
        // A click in the time stamp gives index 0.
        return {row.seq, std::max(0, i - prefix)};
    }
    return End();
}

void ConsoleView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const Pos at = HitTest(event->position().toPoint());
    // Shift+click keeps the old anchor and extends the selection to the click.
    Select(event->modifiers() & Qt::ShiftModifier ? anchor_ : at, at);
    dragging_ = true;
}

void ConsoleView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        return;
    }
    const QPoint point = event->position().toPoint();
    // Dragging above or below the viewport scrolls one line per move event.
    if (point.y() < 0) {
        ScrollBy(-1);
    } else if (point.y() > viewport()->height()) {
        ScrollBy(1);
    }
    Select(anchor_, HitTest(point));
}

void ConsoleView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && dragging_) {
        dragging_ = false;
        QClipboard* clipboard = QGuiApplication::clipboard();
        // On release, the selection also goes to the primary selection where the platform has one.
        if (HasSelection() && clipboard->supportsSelection()) {
            clipboard->setText(SelectedText(), QClipboard::Selection);
        }
    }
}

void ConsoleView::mouseDoubleClickEvent(QMouseEvent* event) {
    const Pos at = HitTest(event->position().toPoint());
    const QString body = Body(at.seq);
    // Expands to the run of non-space characters around the click; the index is first capped at
    // the body length.
    int a = std::min(at.index, int(body.size()));
    int b = a;
    while (a > 0 && !body[a - 1].isSpace()) {
        --a;
    }
    while (b < body.size() && !body[b].isSpace()) {
        ++b;
    }
    Select({at.seq, a}, {at.seq, b});
}

QMenu* ConsoleView::BuildMenu() {
    auto* menu = new QMenu(this);
    // The menu is built anew for each popup and deletes itself when closed, so Copy's enabled
    // state follows the current selection.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copy = menu->addAction(tr("复制"), this, [this] { Copy(); });
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(HasSelection());
    menu->addAction(tr("全选"), this, [this] { SelectAll(); })
        ->setShortcut(QKeySequence::SelectAll);
    menu->addAction(tr("查找…"), this, [this] { emit FindRequested(); })
        ->setShortcut(QKeySequence::Find);
    //: Context menu: empties the console
    menu->addAction(tr("清除"), this, [this] { clear(); });
    menu->addSeparator();
    menu->addAction(timeAction_);
    menu->addAction(hexAction_);
    // Actions added through AddMenuAction follow after a separator, in the order they were added.
    if (!extraActions_.empty()) {
        menu->addSeparator();
        for (QAction* action : extraActions_) {
            menu->addAction(action);
        }
    }
    return menu;
}

void ConsoleView::contextMenuEvent(QContextMenuEvent* event) {
    BuildMenu()->popup(event->globalPos());
}

} // namespace console
