/*
 * Installs an event filter on the terminal's input line that turns Ctrl+Z and Ctrl+C into
 * single-byte writes to the link. The link is fetched on every key press. When the link is null or
 * closed, the filter lets the key through, so the usual editing meaning stays. The tooltip
 * describes Enter and both keys.
 */
#include "windows/base/ConsoleKeys.h"

#include "session/LineLink.h"
#include "windows/base/Vcl.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <string>

namespace vcl {

namespace {

class ConsoleKeys : public QObject {
public:
    // Parented to the edit, so the filter is deleted with it.
    ConsoleKeys(QLineEdit* edit, std::function<session::LineLink*()> link)
        : QObject(edit), edit_(edit), link_(std::move(link)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != edit_ || event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl must be the only modifier; Ctrl+Shift+Z, for instance, passes through.
        if (key->modifiers() != Qt::ControlModifier) {
            return false;
        }
        char byte = 0;
        if (key->key() == Qt::Key_Z) {
            byte = kWakeByte;
        } else if (key->key() == Qt::Key_C && !edit_->hasSelectedText()) {
            byte = kBreakByte;
        } else {
            return false;
        }
        session::LineLink* link = link_();
        // Returning false without a usable link leaves the key to the edit.
        if (!link || !link->IsOpen()) {
            return false;
        }
        // The key is consumed once it reaches the write; Guard handles a failing write.
        Guard([&] { link->Send({std::string(1, byte)}); });
        return true;
    }

private:
    QLineEdit* edit_;
    std::function<session::LineLink*()> link_;
};

} // namespace

void InstallConsoleKeys(QLineEdit* edit, std::function<session::LineLink*()> link) {
    edit->installEventFilter(new ConsoleKeys(edit, std::move(link)));
    //: Tool tip of the terminal's input line; the key names stay as they are.
    edit->setToolTip(QCoreApplication::translate(
        "vcl::ConsoleKeys", "Enter：发送本行（以 CR 结尾）\n"
                            "Ctrl+Z：发送字节 26，唤醒驱动器终端\n"
                            "Ctrl+C：未选中文字时发送字节 3，中断驱动器当前操作"));
}

} // namespace vcl
