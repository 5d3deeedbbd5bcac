// What the command line may add to a run: ports that sysfs does not list
// (pseudo-terminals, socat links), a simulated drive to practise on, how
// much the consoles keep, and no session logs.
#pragma once

#include <QStringList>

struct StartupOptions {
    QStringList extraPorts; // --port PATH, in the order given
    // Where the machine's serial devices are listed; tests point it elsewhere.
    QString sysfsTtyRoot = QStringLiteral("/sys/class/tty");
    // The port selected at start-up when it is listed; else the first entry.
    QString selectedPort;

    // --simulate: start a simulated drive inside the program and select its
    // port. --simulate-rate N (implies --simulate): pace its line at N bit/s.
    bool simulate = false;
    unsigned simulateRate = 0; // 0: no pacing

    // --scrollback N: lines each console memo keeps (N >= 1).
    int scrollback = 100000;
    // --no-log: no session log for any connection of this run.
    bool sessionLog = true;

    // Parses the program's arguments (argv[0] excluded). Returns false and
    // sets error for an unknown option, a missing value or a bad rate.
    bool Parse(const QStringList& args, QString& error);
};
