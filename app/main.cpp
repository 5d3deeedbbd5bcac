#include "app/Application.h"
#include "app/SimulatedDrive.h"
#include "app/TMainForm.h"

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    StartupOptions options;
    QString error;
    if (!options.Parse(app.arguments().mid(1), error)) {
        std::fprintf(stderr,
                     "vornik: %s\nusage: vornik [--port PATH]... [--simulate] "
                     "[--simulate-rate N] [--scrollback N] [--no-log]\n",
                     qPrintable(error));
        return 2;
    }
    // The drive outlives the windows, so the port closes before its far end.
    std::unique_ptr<drivesim::DriveSim> drive;
    if (options.simulate) {
        drive = StartSimulatedDrive(SimulatedDriveOptions(options), options, error);
        if (!drive) {
            std::fprintf(stderr, "vornik: %s\n", qPrintable(error));
            return 1;
        }
    }
    CreateForms(options);
    MainForm->ShowMain();
    const int code = app.exec();
    DestroyForms();
    if (drive) {
        drive->stop();
    }
    return code;
}
