// What the command line may add to a run: ports that sysfs does not list
// (pseudo-terminals, socat links), and a simulated drive to practise on.
#pragma once

#include <QStringList>

#include <functional>

class PortEvents;
class QObject;

struct StartupOptions {
    QStringList extraPorts; // --port PATH, in the order given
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

    // Parses the program's arguments (argv[0] excluded). Returns false and
    // sets error for an unknown option, a missing value or a bad rate.
    bool Parse(const QStringList& args, QString& error);
};
