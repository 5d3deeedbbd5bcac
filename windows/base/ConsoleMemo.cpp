#include "windows/base/ConsoleMemo.h"

#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace vcl {

namespace {
// Object name by which Of finds the attached console among the memo's children.
const char* const kName = "ConsoleMemo";
}

ConsoleMemo::ConsoleMemo(QPlainTextEdit* memo) : QObject(memo), memo_(memo) {
    setObjectName(QLatin1String(kName));
    memo->setUndoRedoEnabled(false);
    // appending_ marks the memo's own inserts and trims, so only an emptying done by anything else
    // clears the record.
    connect(memo, &QPlainTextEdit::textChanged, this, [this] {
        if (!appending_ && memo_->document()->isEmpty()) {
            received_.clear();
        }
    });
}

ConsoleMemo* ConsoleMemo::Of(QPlainTextEdit* memo) {
    // Only direct children are searched, so a console attached to a nested widget is not returned.
    return memo->findChild<ConsoleMemo*>(QLatin1String(kName), Qt::FindDirectChildrenOnly);
}

void ConsoleMemo::SetLineLimit(int lines) {
    lineLimit_ = lines;
    // A new limit trims at once, not only on the next append.
    TrimToLimit();
}

void ConsoleMemo::Append(const QString& shown) {
    if (!shown.isEmpty()) {
        Insert(shown, false);
    }
}

void ConsoleMemo::AppendSkipMark(std::size_t lines) {
    const QTextBlock last = memo_->document()->lastBlock();
    const QString mark = QStringLiteral("…… 略去 %1 行（接收快于显示） ……").arg(lines);
    // QTextBlock::length counts the block's terminator, so length 1 means an empty last line and
    // the mark needs no leading break.
    Insert((last.length() > 1 ? QStringLiteral("\n") : QString()) + mark, true);
    // The trailing break goes in unformatted, so the text that follows is not greyed.
    Insert(QStringLiteral("\n"), false);
}

void ConsoleMemo::Insert(const QString& text, bool mark) {
    // A memo without height has nothing to scroll.
    QScrollBar* bar = memo_->viewport()->height() > 0 ? memo_->verticalScrollBar() : nullptr;
    // Follows only if the view was at the bottom before this insert.
    const bool follow = bar && bar->value() >= bar->maximum();
    QTextCharFormat format;
    if (mark) {
        format.setForeground(memo_->palette().color(QPalette::Disabled, QPalette::Text));
    }
    appending_ = true;
    // A separate cursor leaves the operator's own cursor and selection untouched.
    QTextCursor end(memo_->document());
    end.movePosition(QTextCursor::End);
    end.insertText(text, format);
    TrimToLimit();
    appending_ = false;
    if (follow) {
        bar->setValue(bar->maximum());
    }
}

void ConsoleMemo::TrimToLimit() {
    QTextDocument* doc = memo_->document();
    // Example: limit 100 and 103 blocks give excess 3; the selection runs from the start to block
    // 3's position, removing blocks 0 to 2 and leaving 100.
    const int excess = doc->blockCount() - lineLimit_;
    if (lineLimit_ <= 0 || excess <= 0) {
        return;
    }
    // Saved and restored because Insert calls this with the flag already set, while SetLineLimit
    // calls it with the flag clear.
    const bool was = appending_;
    appending_ = true;
    QTextCursor top(doc);
    top.setPosition(doc->findBlockByNumber(excess).position(), QTextCursor::KeepAnchor);
    top.removeSelectedText();
    appending_ = was;
}

} // namespace vcl
