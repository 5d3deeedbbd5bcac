#include "tests/support/Session.h"

#include "app/Application.h"
#include "app/TMainForm.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

Session::Session(bool withNotice) {
    StartupOptions options;
    options.sysfsTtyRoot = noSerialDevices_.path();
    options.extraPorts << pty_.SlavePath();
    CreateForms(options);
    MainForm->ShowMain();
    MainForm->NoticeShown = !withNotice;
}

Session::~Session() {
    DestroyForms();
}

void Session::Connect() {
    QTest::mouseClick(MainForm->btnConnect, Qt::LeftButton);
    if (!MainForm->BComPort1.IsOpen()) {
        qFatal("connect failed: %s", qPrintable(boxes_.Texts().join(" | ")));
    }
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
