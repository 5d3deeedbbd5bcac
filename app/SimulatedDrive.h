// The simulated drive behind --simulate: a drive terminal on a
// pseudo-terminal inside this process, so that the program can be tried and
// tested without hardware. The drive runs on a thread of its own
// (tools/drive-sim/DriveSim.h); the windows reach it only through the port.
#pragma once

#include "app/StartupOptions.h"
#include "tools/drive-sim/DriveSim.h"

#include <QString>

#include <memory>

// The drive the program starts for options: it sleeps until Ctrl+Z as a real
// one does and paces its line at options.simulateRate (0: no pacing).
drivesim::SimOptions SimulatedDriveOptions(const StartupOptions& options);

// Starts a drive with simOptions, lists its port among options' extra ports
// (the symlink when simOptions names one, else the slave), selects it and
// names it the simulated drive's.
// Call before the windows are created; stop the drive after they are gone.
// Returns null with error set, leaving options unchanged, when it cannot
// start. UI thread.
std::unique_ptr<drivesim::DriveSim> StartSimulatedDrive(const drivesim::SimOptions& simOptions,
                                                        StartupOptions& options, QString& error);
