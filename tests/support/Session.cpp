#include "tests/support/Session.h"

#include "app/Application.h"
#include "app/TMainForm.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

void StartForms(StartupOptions options, const QTemporaryDir& noDevices, bool withNotice) {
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

Session::Session(bool withNotice) {
    StartupOptions options;
    options.extraPorts << pty_.SlavePath();
    StartForms(options, noSerialDevices_, withNotice);
}

Session::~Session() {
    DestroyForms();
}

void Session::Connect() {
    PressConnect(boxes_);
}

void WhenShown(QWidget* window, std::function<void()> action) {
    auto* timer = new QTimer(window);
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, window, [timer, window, action] {
        if (window->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action();
        }
    });
    timer->start();
}

void PickFile(const QString& path) {
    WhenShown(MainForm->OpenDialog1, [path] {
        // A focused name line keeps its text against selectFile.
        if (QWidget* focused = MainForm->OpenDialog1->focusWidget()) {
            focused->clearFocus();
        }
        MainForm->OpenDialog1->selectFile(path);
        // As the dialog's own button does, checks included.
        static_cast<QDialog*>(MainForm->OpenDialog1)->accept();
    });
}

void PickNothing() {
    WhenShown(MainForm->OpenDialog1, [] { MainForm->OpenDialog1->reject(); });
}

bool IsEnabled(const QString& name) {
    if (auto* w = MainForm->findChild<QWidget*>(name); w && !qobject_cast<QMenu*>(w)) {
        return w->isEnabled();
    }
    if (auto* a = MainForm->findChild<QAction*>(name)) {
        return a->isEnabled();
    }
    qFatal("no control named %s", qPrintable(name));
}
