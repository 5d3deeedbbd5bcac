// What the command line may add to a run: ports that sysfs does not list
// (pseudo-terminals, socat links), a simulated drive to practise on, the
// session log switch and the console's scrollback.
#pragma once

#include "remote/ListenSpec.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class PortEvents;
class QObject;

struct StartupOptions {
    static constexpr int kDefaultScrollback = 100000;

    // --port PATH, in the order given; a relative path ("./drive") made
    // absolute from the working folder, a bare name ("ttyUSB0") kept.
    QStringList extraPorts;
    // Where the machine's serial devices are listed, and where their nodes
    // are (a listed name opens there); tests point both at fixture trees.
    QString sysfsTtyRoot = QStringLiteral("/sys/class/tty");
    QString devRoot = QStringLiteral("/dev");
    // Where the port list learns that devices came or went; empty: inotify
    // on the device folders (app/PortEvents.h). Tests put in their own.
    std::function<PortEvents*(QObject* parent)> portEvents;
    // How long after a loss the same adapter is reconnected when it is back.
    int reconnectWindowMs = 60000;
    // The port --simulate selects at start-up (its drive's).
    QString selectedPort;
    // The simulated drive's port, named so in the port box; empty without one.
    QString simulatedPort;

    // --simulate: start a simulated drive inside the program and select its
    // port. --simulate-rate N (implies --simulate): pace its line at N bit/s.
    bool simulate = false;
    unsigned simulateRate = 0; // 0: no pacing

    // The port selected at start-up when it is listed, else the first entry:
    // the simulated drive's when --simulate is given (a training run never
    // opens a real drive by a plain connect), else the first --port.
    QString PreferredPort() const;

    // --script FILE: connect at start and run the command script; with
    // --no-window, run it without any window and exit (script/Headless.h).
    QString script;
    bool noWindow = false;
    // --listen [PATH|tcp:PORT|tcp:ADDRESS:PORT]: serve the drive to other
    // programs; a Unix spec without a path is the default socket of the port
    // selected at start (remote/ListenSpec.h).
    std::optional<remote::ListenSpec> listen;
    // --connect: connect at start as "连接" does.
    bool connectAtStart = false;
    // --lang zh|en|ru: the interface language of this run; empty: the one
    // remembered from the menu (app/Language.h).
    QString lang;

    bool noLog = false;                  // --no-log: no session log this run
    int scrollback = kDefaultScrollback; // --scrollback N: lines kept per console view

    // --help, --version: the caller prints HelpText() or VersionText() and
    // ends with status 0 before anything else happens.
    bool showHelp = false;
    bool showVersion = false;

    // Parses the program's arguments (argv[0] excluded); "--name VALUE" and
    // "--name=VALUE" are the same; --listen alone takes no value. Returns
    // false with a one-line error for an unknown option, a missing or empty
    // value, a bad number or an argument that is no option, --no-window
    // without --script, --script with --no-window but neither --port nor
    // --simulate, and --listen or --connect with --no-window; then it leaves
    // every field as it was. Needs no application object, so it runs before
    // the program opens a display.
    bool Parse(const QStringList& args, QString& error);

    // The usage line and one line per option, as --help prints it.
    static QString HelpText();
    // "vornik VERSION" and a line end, as --version prints it.
    static QString VersionText();
};
