/*
 * Keeps the lines sent from one line edit, capped at kLimit and stored in the program's settings,
 * and walks them from an event filter on that edit. at_ is the walk's position, and lines_.size()
 * means not walking. Show saves the edit's text in draft_ when a walk starts and puts it back when
 * Down passes the newest line.
 */
#include "windows/base/InputHistory.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSettings>

namespace vcl {

namespace {

QSettings ProgramSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("vornik"),
                     QStringLiteral("vornik"));
}

} // namespace

InputHistory::InputHistory(QLineEdit* edit, QString settingsKey)
    : QObject(edit), edit_(edit), key_(std::move(settingsKey)) {
    lines_ = ProgramSettings().value(key_).toStringList();
    if (lines_.size() > kLimit) {
        // Keeps only the newest kLimit lines: with 130 stored, mid(30) leaves the last 100.
        lines_ = lines_.mid(lines_.size() - kLimit);
    }
    at_ = int(lines_.size());
    edit->installEventFilter(this);
}

void InputHistory::Add(const QString& line) {
    if (!line.isEmpty() && (lines_.isEmpty() || lines_.last() != line)) {
        lines_.append(line);
        if (lines_.size() > kLimit) {
            lines_.removeFirst();
        }
        ProgramSettings().setValue(key_, lines_);
    }
    at_ = int(lines_.size());
    draft_.clear();
}

void InputHistory::Show(int index) {
    if (at_ == lines_.size()) {
        draft_ = edit_->text();
    }
    at_ = index;
    edit_->setText(at_ < lines_.size() ? lines_.at(at_) : draft_);
}

bool InputHistory::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edit_ || event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // Arrows with Ctrl, Shift or Alt go to the edit; keypad arrows count as plain ones.
    if (key->modifiers() != Qt::NoModifier && key->modifiers() != Qt::KeypadModifier) {
        return false;
    }
    if (key->key() == Qt::Key_Up) {
        if (at_ > 0) {
            Show(at_ - 1);
        }
        // Up at the oldest line is still swallowed, so the edit's cursor does not jump.
        return true;
    }
    if (key->key() == Qt::Key_Down) {
        if (at_ < lines_.size()) {
            Show(at_ + 1);
        }
        return true;
    }
    return false;
}

} // namespace vcl
