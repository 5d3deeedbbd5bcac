#include "windows/base/ConsoleMemo.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

namespace vcl {

namespace {
const char* const kName = "ConsoleMemo";
}

ConsoleMemo::ConsoleMemo(QPlainTextEdit* memo) : QObject(memo), memo_(memo) {
    setObjectName(QLatin1String(kName));
    memo->setUndoRedoEnabled(false);
    connect(memo, &QPlainTextEdit::textChanged, this, [this] {
        if (!appending_ && memo_->document()->isEmpty()) {
            text_.Forget();
        }
    });
}

ConsoleMemo* ConsoleMemo::Of(QPlainTextEdit* memo) {
    return memo->findChild<ConsoleMemo*>(QLatin1String(kName), Qt::FindDirectChildrenOnly);
}

void ConsoleMemo::Append(std::string_view bytes) {
    const QString shown = text_.Feed(bytes);
    if (shown.isEmpty()) {
        return;
    }
    QScrollBar* bar = memo_->verticalScrollBar();
    const bool follow = bar->value() >= bar->maximum();
    appending_ = true;
    QTextCursor end(memo_->document());
    end.movePosition(QTextCursor::End);
    end.insertText(shown);
    appending_ = false;
    if (follow) {
        bar->setValue(bar->maximum());
    }
}

} // namespace vcl
