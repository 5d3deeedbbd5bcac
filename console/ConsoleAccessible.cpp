/*
 * Exposes a ConsoleView to assistive tools as a read-only, multi-line, selectable text field. A
 * factory registered once with QAccessible wraps each widget whose class name matches. The wrapper
 * answers text queries from the view's plain text. It maps character offsets to and from the
 * view's positions through Offset and AtOffset. ConsoleView::Notify, defined here, raises a
 * TextUpdated event so tools read the text again after a change or a new selection.
 */
#include "console/ConsoleAccessible.h"

#include "console/ConsoleView.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace console {

namespace {

class ConsoleAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ConsoleAccessible(ConsoleView* view)
        : QAccessibleWidget(view, QAccessible::EditableText) {}

    ConsoleView* View() const { return static_cast<ConsoleView*>(widget()); }

    // Without this branch, a tool asking for the text interface would get only the widget
    // interface and could not read the text or selection.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Value ? View()->toPlainText() : QAccessibleWidget::text(t);
    }

    // Only index 0 can hold a range, since the view has one selection. The smaller of anchor and
    // caret becomes the start, so a backward drag still gives start <= end.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && View()->HasSelection()) {
            const int a = View()->Offset(View()->Anchor());
            const int c = View()->Offset(View()->Caret());
            *startOffset = std::min(a, c);
            *endOffset = std::max(a, c);
        }
    }
    int selectionCount() const override { return View()->HasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    // Removing the selection collapses it onto the caret; the caret itself does not move.
    void removeSelection(int) override { View()->Select(View()->Caret(), View()->Caret()); }
    void setSelection(int, int startOffset, int endOffset) override {
        View()->Select(View()->AtOffset(startOffset), View()->AtOffset(endOffset));
    }
    int cursorPosition() const override { return View()->Offset(View()->Caret()); }
    void setCursorPosition(int position) override {
        const ConsoleView::Pos at = View()->AtOffset(position);
        View()->Select(at, at);
    }
    // Offsets are in the same plain-text characters as characterCount, one per line break
    // included.
    QString text(int startOffset, int endOffset) const override {
        return View()->toPlainText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(View()->toPlainText().size()); }
    // No character geometry is offered: an empty rectangle here, -1 for any point and no
    // scrolling.
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = offset;
        *endOffset = offset;
        return {};
    }
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    // The class name includes the namespace. isWidgetType is checked before the static_cast to a
    // widget class.
    if (className == QLatin1String("console::ConsoleView") && object && object->isWidgetType()) {
        return new ConsoleAccessible(static_cast<ConsoleView*>(object));
    }
    return nullptr;
}

} // namespace

void InstallConsoleAccessible() {
    // The function-local flag keeps repeated view construction from installing the factory more
    // than once.
    static bool installed = false;
    if (!installed) {
        installed = true;
        QAccessible::installFactory(Factory);
    }
}

void ConsoleView::Notify() {
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::TextUpdated);
        QAccessible::updateAccessibility(&changed);
    }
}

} // namespace console
