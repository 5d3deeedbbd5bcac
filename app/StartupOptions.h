// What the command line may add to a run: ports that sysfs does not list
// (pseudo-terminals, socat links), a simulated drive to practise on, the
// session log switch and the console's scrollback.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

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

    // --simulate: start a simulated drive inside the program and select its
    // port. --simulate-rate N (implies --simulate): pace its line at N bit/s.
    bool simulate = false;
    unsigned simulateRate = 0; // 0: no pacing

    // The port selected at start-up when it is listed, else the first entry:
    // the simulated drive's when --simulate is given (a training run never
    // opens a real drive by a plain connect), else the first --port.
    QString PreferredPort() const;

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
