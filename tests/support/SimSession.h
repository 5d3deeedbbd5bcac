// The program's windows on the simulated drive, for end-to-end tests and
// reliability runs: the drive runs in this process as --simulate starts it,
// and its port is listed under a symbolic link so that the name the window
// connects to survives an unplug and plugIn.
#pragma once

#include "app/StartupOptions.h"
#include "tests/support/Boxes.h"
#include "tools/drive-sim/DriveSim.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class SimSession {
public:
    // Starts the drive (transcript kept, symlink added) and creates every
    // window with its port as the only one, selected; boxes are recorded
    // from the start and the notice window counts as shown; startup gives
    // further start-up options. Fails the test when the drive cannot start.
    explicit SimSession(drivesim::SimOptions options = {}, StartupOptions startup = {});
    // Destroys the windows (closing the port), then stops the drive.
    ~SimSession();
    SimSession(const SimSession&) = delete;
    SimSession& operator=(const SimSession&) = delete;

    // Presses "连接" and fails the test unless the port opened.
    void Connect();
    // After Drive().unplug(): plugs back in on a new pseudo-terminal behind
    // the same link; fails the test when that fails.
    void PlugIn();

    drivesim::DriveSim& Drive() { return *drive_; }
    BoxRecorder& Boxes() { return boxes_; }
    // The name the port list shows for the drive.
    QString Port() const { return port_; }

    // The drive's transcript, as bytes.
    QByteArray Heard() const;

private:
    QTemporaryDir links_;
    std::unique_ptr<drivesim::DriveSim> drive_;
    BoxRecorder boxes_;
    QTemporaryDir noSerialDevices_;
    QString port_;
};

// Runs the event loop until done() holds or timeoutMs pass; returns done().
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 10000);
