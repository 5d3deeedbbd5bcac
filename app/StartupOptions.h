// What the command line may add to a run: ports that sysfs does not list
// (pseudo-terminals, socat links).
#pragma once

#include <QStringList>

struct StartupOptions {
    QStringList extraPorts; // --port PATH, in the order given
    // Where the machine's serial devices are listed; tests point it elsewhere.
    QString sysfsTtyRoot = QStringLiteral("/sys/class/tty");

    // Parses the program's arguments (argv[0] excluded). Returns false and
    // sets error for an unknown option or a missing value.
    bool Parse(const QStringList& args, QString& error);
};
