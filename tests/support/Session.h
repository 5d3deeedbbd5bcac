// The program's windows on a pseudo-terminal, for tests that drive the real
// windows: start-up with the pty as the only port, optionally connected.
// Linking this gives the test process a settings folder of its own (a
// temporary one), so no test reads or writes the user's settings.
#pragma once

#include "app/StartupOptions.h"
#include "tests/support/Boxes.h"
#include "tests/support/PtyPair.h"

#include <QTemporaryDir>

#include <functional>

class QAbstractButton;
class QWidget;

class Session {
public:
    // Creates every window (the main one shown) with the pty's slave as the
    // only port; boxes are recorded from the start. The notice window is
    // marked as already shown unless withNotice.
    explicit Session(bool withNotice = false);
    // The same with other start-up options (the pty is added to its ports).
    explicit Session(StartupOptions options, bool withNotice = false);
    // Destroys the windows (closing the port) before the pty goes.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Presses "连接" and fails the test unless the port opened.
    void Connect();

    PtyPair& Drive() { return pty_; }
    BoxRecorder& Boxes() { return boxes_; }

private:
    PtyPair pty_;
    BoxRecorder boxes_;
    QTemporaryDir noSerialDevices_;
};

// Forgets the workplace an earlier test of the process kept (the main
// window's place, the port and the speed): the next start is a first run.
void ForgetWorkplace();

// Creates every window with options, the main one shown, treating noDevices
// as the machine's (empty) list of serial devices, as on a first run
// (ForgetWorkplace). The notice window is marked as already shown unless
// withNotice. Shared by the session fixtures.
void StartForms(StartupOptions options, const QTemporaryDir& noDevices, bool withNotice);
// Presses "连接" and fails the test, naming the boxes shown, unless the port
// opened.
void PressConnect(const BoxRecorder& boxes);

// Runs action once `window` is shown (as a modal window is while its
// ShowModal waits); use it before the call that shows the window. The action
// typically fills controls and presses a button that closes the window.
void WhenShown(QWidget* window, std::function<void()> action);

// Clicks a radio button or check box on its indicator, where a person's
// click lands whatever the caption's font makes of the widget's middle.
void ClickIndicator(QAbstractButton* button);

// Enabled state of a control or menu item of the main window, by form name
// (a hidden menu always reads as disabled).
bool IsEnabled(const QString& name);

// The operator picks path in the main window's open dialog once it shows, or
// cancels it. Use before the call that runs the dialog.
void PickFile(const QString& path);
void PickNothing();
