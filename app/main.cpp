#include "app/Application.h"
#include "app/Language.h"
#include "app/QuitSignals.h"
#include "app/ScriptWithoutWindow.h"
#include "app/SimulatedDrive.h"
#include "app/TMainForm.h"
#include "windows/base/Vcl.h"

#include <QCoreApplication>
#include <QPushButton>

#include <cstdio>
#include <memory>

namespace {

// --script FILE --no-window: no display, no window; the exit status is the
// script's (a quit signal stops it and counts as a failure).
int RunWithoutWindow(StartupOptions& options, int& qtArgc, char** argv) {
    QCoreApplication app(qtArgc, argv);
    QuitSignals quitSignals; // the one owner of the quit signals here too
    std::unique_ptr<drivesim::DriveSim> drive;
    QString error;
    if (options.simulate) {
        drive = StartSimulatedDrive(SimulatedDriveOptions(options), options, error);
        if (!drive) {
            std::fprintf(stderr, "vornik: %s\n", qPrintable(error));
            return 3;
        }
    }
    const int status = RunScriptWithoutWindow(options, quitSignals);
    if (drive) {
        drive->stop();
    }
    return status;
}

} // namespace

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
    if (options.noWindow) {
        return RunWithoutWindow(options, qtArgc, argv);
    }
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
    if (options.listen && !MainForm->ServeRemote(*options.listen, error)) {
        std::fprintf(stderr, "vornik: %s\n", qPrintable(error));
        DestroyForms();
        return 1;
    }
    MainForm->ShowMain();
    if (options.connectAtStart) {
        // As if pressed once the loop runs; the notice shows as on any first connect.
        QMetaObject::invokeMethod(MainForm->btnConnect, &QPushButton::click, Qt::QueuedConnection);
    }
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
