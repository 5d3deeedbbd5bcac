/*
 * Runs the simulated drive in-process behind a symlink in a temporary folder and starts the real
 * windows on its port; WaitUntil lets tests poll for results while events are handled.
 */
#include "tests/support/SimSession.h"

#include "app/Application.h"
#include "app/SimulatedDrive.h"
#include "tests/support/Session.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

SimSession::SimSession(drivesim::SimOptions options, StartupOptions startup) {
    options.keepTranscript = true;
    // links_ is declared first among the members, so its folder exists before the drive is started
    // here.
    options.symlinkPath = links_.filePath(QStringLiteral("drive")).toStdString();
    QString error;
    drive_ = StartSimulatedDrive(options, startup, error);
    if (!drive_) {
        qFatal("%s", qPrintable(error));
    }
    port_ = startup.selectedPort;
    StartForms(startup, noSerialDevices_, false);
}

SimSession::~SimSession() {
    DestroyForms();
    // The windows are destroyed first, so the port is closed before the drive stops.
    drive_->stop();
}

void SimSession::Connect() {
    PressConnect(boxes_);
}

void SimSession::PlugIn() {
    std::string error;
    if (!drive_->plugIn(error)) {
        qFatal("plug in: %s", error.c_str());
    }
}

QByteArray SimSession::Heard() const {
    return QByteArray::fromStdString(drive_->transcript());
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // The short sleep keeps the loop from spinning when no events are pending.
        QThread::msleep(1);
    }
    return true;
}
