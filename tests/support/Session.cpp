/*
 * Drives the program's real windows in tests. A static initialiser points user settings at a
 * temporary folder, StartForms clears the remembered workplace and creates the windows against an
 * empty device folder, and Session ties a pty, a box recorder and that folder to one set of
 * windows. The helpers queue actions for dialogs that are about to run and press controls where a
 * mouse would.
 */
#include "tests/support/Session.h"

#include "app/Application.h"
#include "app/TMainForm.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

// Windows keep their places in the program's settings; a test process
// keeps its own, never the user's.
const bool kOwnSettings = [] {
    // static keeps the folder for the whole process, as long as settings may be written.
    static QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    // Tests open the terminal window themselves; the test of its opening at
    // the first connect turns this on.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "vornik", "vornik")
        .setValue("terminal_window/open_on_connect", false);
    return true;
}();

} // namespace

void ForgetWorkplace() {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "vornik", "vornik");
    // Only these groups go; other keys, such as the terminal setting made at start-up, stay.
    settings.remove("main_window");
    settings.remove("connection");
}

void StartForms(StartupOptions options, const QTemporaryDir& noDevices, bool withNotice) {
    ForgetWorkplace();
    // The port list is read from this empty folder, so only the ports in options.extraPorts show.
    options.sysfsTtyRoot = noDevices.path();
    CreateForms(options);
    MainForm->ShowMain();
    MainForm->NoticeShown = !withNotice;
}

void PressConnect(const BoxRecorder& boxes) {
    QTest::mouseClick(MainForm->btnConnect, Qt::LeftButton);
    if (!MainForm->BComPort1.IsOpen()) {
        qFatal("connect failed: %s", qPrintable(boxes.Texts().join(" | ")));
    }
}

Session::Session(bool withNotice) : Session(StartupOptions(), withNotice) {}

Session::Session(StartupOptions options, bool withNotice) {
    // Members pty_ and boxes_ are built before this body, so the slave exists and boxes are
    // recorded when the windows are created.
    options.extraPorts << pty_.SlavePath();
    StartForms(options, noSerialDevices_, withNotice);
}

Session::~Session() {
    // Members are destroyed after this body, so the windows close the port while the pty still
    // exists.
    DestroyForms();
}

void Session::Connect() {
    PressConnect(boxes_);
}

void WhenShown(QWidget* window, std::function<void()> action) {
    // Parented to the window, the timer goes with it; polling from the event loop lets the action
    // run inside the dialog's own modal loop.
    auto* timer = new QTimer(window);
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, window, [timer, window, action] {
        if (window->isVisible()) {
            timer->stop();
            // deleteLater, since the timer is still emitting timeout.
            timer->deleteLater();
            action();
        }
    });
    timer->start();
}

void PickFile(const QString& path) {
    WhenShown(MainForm->OpenDialog1(), [path] {
        // A focused name line keeps its text against selectFile.
        if (QWidget* focused = MainForm->OpenDialog1()->focusWidget()) {
            focused->clearFocus();
        }
        MainForm->OpenDialog1()->selectFile(path);
        // As the dialog's own button does, checks included.
        static_cast<QDialog*>(MainForm->OpenDialog1())->accept();
    });
}

void PickNothing() {
    WhenShown(MainForm->OpenDialog1(), [] { MainForm->OpenDialog1()->reject(); });
}

void ClickIndicator(QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    // Radio buttons and check boxes place their indicators through different style elements.
    const auto element = qobject_cast<QRadioButton*>(button) ? QStyle::SE_RadioButtonIndicator
                                                             : QStyle::SE_CheckBoxIndicator;
    const QRect indicator = button->style()->subElementRect(element, &option, button);
    QTest::mouseClick(button, Qt::LeftButton, {}, indicator.center());
}

bool IsEnabled(const QString& name) {
    // Menu widgets are passed over, so a name shared with a QAction reads the action's state.
    if (auto* w = MainForm->findChild<QWidget*>(name); w && !qobject_cast<QMenu*>(w)) {
        return w->isEnabled();
    }
    if (auto* a = MainForm->findChild<QAction*>(name)) {
        return a->isEnabled();
    }
    qFatal("no control named %s", qPrintable(name));
}
