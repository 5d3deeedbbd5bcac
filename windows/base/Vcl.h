// The few window-toolkit conventions the program relies on, built once:
// the standard error box for an escaped exception, the operator's message
// box, handler guards and 8-bit text. UI thread only.
#pragma once

#include <QMessageBox>
#include <QString>

#include <exception>
#include <functional>
#include <string>

namespace vcl {

// The application title: caption of every box.
inline const QString kTitle = QStringLiteral("Vornik");

// Error box: the text (TranslatedError) followed by a full stop, caption
// "Vornik", an error icon and one OK button. Returns when the operator has
// closed it.
void ShowErrorText(const QString& text);

// An error text as the operator reads it in the language in force: the
// fixed error texts of the port and the session, whole or at the start of
// a longer text, and the port's texts that name a device (a lost device,
// access denied), in their translation; anything else as it is.
QString TranslatedError(const QString& text);
void ShowException(const std::exception& e);

// Message box for the operator: centred on the screen, caption "Vornik", no
// icon, one button "确定" (translated). Returns when the operator has closed it.
void ShowMessage(const QString& text);

// How a prepared box is run. The default is QMessageBox::exec(); tests
// install a runner that inspects the box and, while it stands for the open
// box, may let the program run (received text keeps arriving). An empty
// runner restores the default.
using BoxRunner = std::function<void(QMessageBox& box)>;
void SetBoxRunner(BoxRunner runner);

// Runs one handler; an exception escaping it ends the handler there and is
// shown in the error box, and the program goes on.
template <class Handler> void Guard(Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        ShowException(e);
    } catch (...) {
        ShowErrorText(QStringLiteral("Unknown error"));
    }
}

// Text typed by the operator, as the bytes of the locale's encoding.
std::string ToBytes(const QString& text);

} // namespace vcl
