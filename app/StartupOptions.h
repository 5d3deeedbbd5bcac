// What the command line may add to a run: ports that sysfs does not list
// (pseudo-terminals, socat links), a simulated drive to practise on, the
// session log switch and the console's scrollback.
#pragma once

#include <QString>
#include <QStringList>

struct StartupOptions {
    static constexpr int kDefaultScrollback = 100000;

    QStringList extraPorts; // --port PATH, in the order given
    // Where the machine's serial devices are listed; tests point it elsewhere.
    QString sysfsTtyRoot = QStringLiteral("/sys/class/tty");
    // The port selected at start-up when it is listed; else the first entry.
    QString selectedPort;

    // --simulate: start a simulated drive inside the program and select its
    // port. --simulate-rate N (implies --simulate): pace its line at N bit/s.
    bool simulate = false;
    unsigned simulateRate = 0; // 0: no pacing

    bool noLog = false;                  // --no-log: no session log this run
    int scrollback = kDefaultScrollback; // --scrollback N: lines kept per console view

    // --help, --version: the caller prints HelpText() or VersionText() and
    // ends with status 0 before anything else happens.
    bool showHelp = false;
    bool showVersion = false;

    // Parses the program's arguments (argv[0] excluded); "--name VALUE" and
    // "--name=VALUE" are the same. Returns false with a one-line error for an
    // unknown option, a missing or empty value, a bad number or an argument
    // that is no option, and then leaves every field as it was. Needs no
    // application object, so it runs before the program opens a display.
    bool Parse(const QStringList& args, QString& error);

    // The usage line and one line per option, as --help prints it.
    static QString HelpText();
    // "vornik VERSION" and a line end, as --version prints it.
    static QString VersionText();
};
