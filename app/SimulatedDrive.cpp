/*
 * Builds the simulated drive's options from the startup options, starts the drive, and on success
 * points the startup options at its port so it is listed, selected and marked as simulated.
 */
#include "app/SimulatedDrive.h"

#include <string>

drivesim::SimOptions SimulatedDriveOptions(const StartupOptions& options) {
    drivesim::SimOptions sim;
    sim.lineRate = options.simulateRate;
    return sim;
}

std::unique_ptr<drivesim::DriveSim> StartSimulatedDrive(const drivesim::SimOptions& simOptions,
                                                        StartupOptions& options, QString& error) {
    auto sim = std::make_unique<drivesim::DriveSim>(simOptions);
    std::string why;
    if (!sim->start(why)) {
        error =
            QStringLiteral("cannot start the simulated drive: %1").arg(QString::fromStdString(why));
        return nullptr;
    }
    // The symlink path wins when one was asked for; otherwise the pseudo-terminal's slave path is
    // the port.
    const QString port = QString::fromStdString(
        simOptions.symlinkPath.empty() ? sim->slavePath() : simOptions.symlinkPath);
    options.extraPorts << port;
    options.selectedPort = port;
    options.simulatedPort = port;
    return sim;
}
