#include "app/Application.h"
#include "app/Language.h"
#include "app/QuitSignals.h"
#include "app/SimulatedDrive.h"
#include "app/TMainForm.h"
#include "windows/base/Vcl.h"

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    // Read before the application object exists, so that --help, --version
    // and a usage error need no display.
    QStringList args;
    for (int i = 1; i < argc; ++i) {
        args << QString::fromLocal8Bit(argv[i]);
    }
    StartupOptions options;
    QString error;
    if (!options.Parse(args, error)) {
        std::fprintf(stderr, "vornik: %s\nTry 'vornik --help' for more information.\n",
                     qPrintable(error));
        return 2;
    }
    if (options.showHelp || options.showVersion) {
        std::fputs(qPrintable(options.showHelp ? StartupOptions::HelpText()
                                               : StartupOptions::VersionText()),
                   stdout);
        return 0;
    }

    // Every argument is the program's own: none reaches Qt's option parsing,
    // where a value such as a port path could be taken for a Qt option.
    int qtArgc = 1;
    TApplication app(qtArgc, argv);
    // Before the first window: each sets its texts as it is made.
    language::Install(options.lang.isEmpty() ? language::Remembered() : options.lang);
    QuitSignals quitSignals; // until the drive has stopped too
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
    // A quit signal: a transfer stops as "停止" stops it, and the window
    // closes as it does from its menu; it goes when the loop has ended, which
    // writes out and closes the log, closes the port and removes its lock.
    // The loop ends first, so that no message box waits for the operator.
    // Code that runs once an open dialog has closed must find the port
    // closed, lest it write to the drive.
    QObject::connect(&quitSignals, &QuitSignals::Received, &app, [&app](int signo) {
        app.exit(128 + signo);
        MainForm->btnStopClick();
        if (QApplication::activeModalWidget()) {
            vcl::Guard([] { MainForm->btnDisconnectClick(); });
        }
        MainForm->close();
    });
    const int code = app.exec();
    DestroyForms();
    if (drive) {
        drive->stop();
    }
    return QuitSignals::First() ? 128 + QuitSignals::First() : code;
}
