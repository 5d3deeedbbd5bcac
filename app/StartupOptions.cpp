/*
 * Parses the command line into StartupOptions and builds the help text: one Options struct holds
 * every QCommandLineOption, so parsing and --help use the same names, value names and
 * descriptions. Parse works on a copy and writes it back only when every check has passed, so a
 * failed parse leaves the object as it was. Flags are ORed into what the object already held,
 * while options with values are checked one by one and the last valid value is kept.
 */
#include "app/StartupOptions.h"

#include "app/Language.h"

#include "serial/PortList.h"
#include "version/Version.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace {

// Every option of the program, in the order --help lists them.
struct Options {
    QCommandLineOption port{
        QStringLiteral("port"),
        QStringLiteral("add PATH to the port list, select the first (repeatable)"),
        QStringLiteral("PATH")};
    QCommandLineOption simulate{QStringLiteral("simulate"),
                                QStringLiteral("start a simulated drive and select its port")};
    QCommandLineOption simulateRate{
        QStringLiteral("simulate-rate"),
        QStringLiteral("as --simulate, with the drive's line paced at N bit/s"),
        QStringLiteral("N")};
    QCommandLineOption scrollback{QStringLiteral("scrollback"),
                                  QStringLiteral("lines kept in each console view (default %1)")
                                      .arg(StartupOptions::kDefaultScrollback),
                                  QStringLiteral("N")};
    QCommandLineOption script{
        QStringLiteral("script"),
        QStringLiteral("connect at start and run the Lua command script FILE"),
        QStringLiteral("FILE")};
    QCommandLineOption noWindow{
        QStringLiteral("no-window"),
        QStringLiteral("with --script: run it without a window, then exit")};
    QCommandLineOption listen{QStringLiteral("listen"),
                              QStringLiteral("serve the drive at WHERE: PATH or tcp:[ADDR:]PORT"),
                              QStringLiteral("[WHERE]")};
    QCommandLineOption connect{QStringLiteral("connect"),
                               QStringLiteral("connect to the selected port at start")};
    QCommandLineOption noLog{QStringLiteral("no-log"),
                             QStringLiteral("keep no session log in this run")};
    QCommandLineOption lang{QStringLiteral("lang"),
                            QStringLiteral("interface language: zh, en or ru (default: as chosen)"),
                            QStringLiteral("CODE")};
    // Both -h and --help; HelpText gives a single-letter name one dash and longer names two.
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("show this help and exit")};
    QCommandLineOption version{QStringLiteral("version"),
                               QStringLiteral("show the version and exit")};

    // --help lists the options in this list's order, which differs from the order of the members
    // above.
    QList<QCommandLineOption> All() const {
        return {port,   simulate, simulateRate, script, noWindow, scrollback,
                listen, connect,  noLog,        lang,   help,     version};
    }
};

} // namespace

// An empty selectedPort falls back to the first --port; with no --port either, value(0) returns an
// empty string rather than failing.
QString StartupOptions::PreferredPort() const {
    return selectedPort.isEmpty() ? extraPorts.value(0) : selectedPort;
}

bool StartupOptions::Parse(const QStringList& args, QString& error) {
    // A fresh parser on every call, so nothing from an earlier parse carries over.
    const Options o;
    QCommandLineParser parser;
    parser.addOptions(o.All());
    // parse() takes the first entry for the program's name.
    if (!parser.parse(QStringList{QStringLiteral("vornik")} + remote::ExpandBareListen(args))) {
        error = parser.errorText();
        return false;
    }
    // Any argument that is not an option is refused; only the first one is named in the error.
    if (!parser.positionalArguments().isEmpty()) {
        error =
            QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first());
        return false;
    }

    // Every return false below leaves *this untouched; only the assignment at the end commits the
    // parsed values.
    StartupOptions parsed = *this;
    for (const QString& path : parser.values(o.port)) {
        if (path.isEmpty()) {
            error = QStringLiteral("--port needs a device path.");
            return false;
        }
        // A relative path names a file from here, as in any command; a bare
        // name ("ttyUSB0") stays the device it names.
        parsed.extraPorts << (path.contains(QLatin1Char('/'))
                                  ? QString::fromStdString(serial::DevicePath(path.toStdString()))
                                  : path);
    }
    // Flags can only be switched on here: a field already true stays true whatever the arguments
    // say.
    parsed.simulate = parsed.simulate || parser.isSet(o.simulate);
    // Every value is checked; the last one counts.
    for (const QString& value : parser.values(o.simulateRate)) {
        // Zero is refused as well as text that is no unsigned number, since 0 means no pacing; for
        // example --simulate-rate 9600 sets 9600 and turns on --simulate, while --simulate-rate 0
        // fails.
        bool ok = false;
        parsed.simulateRate = value.toUInt(&ok);
        if (!ok || parsed.simulateRate == 0) {
            error =
                QStringLiteral("--simulate-rate needs a line rate in bit/s, not '%1'.").arg(value);
            return false;
        }
        parsed.simulate = true;
    }
    for (const QString& value : parser.values(o.scrollback)) {
        bool ok = false;
        // Each value is checked, not only the last: --scrollback 500 --scrollback 0 fails on the
        // second; a negative value or a non-number fails too.
        parsed.scrollback = value.toInt(&ok);
        if (!ok || parsed.scrollback <= 0) {
            error = QStringLiteral("--scrollback needs a number of lines, not '%1'.").arg(value);
            return false;
        }
    }
    for (const QString& value : parser.values(o.listen)) {
        // A fresh spec for each value; ParseListenSpec fills in error itself on failure, and the
        // last valid spec is kept.
        remote::ListenSpec spec;
        if (!remote::ParseListenSpec(value, spec, error)) {
            return false;
        }
        parsed.listen = spec;
    }
    parsed.connectAtStart = parsed.connectAtStart || parser.isSet(o.connect);
    for (const QString& value : parser.values(o.script)) {
        if (value.isEmpty()) {
            error = QStringLiteral("--script needs a file.");
            return false;
        }
        parsed.script = value;
    }
    parsed.noWindow = parsed.noWindow || parser.isSet(o.noWindow);
    // These checks run after every option has been read, so they see the final values whatever the
    // argument order; --simulate counts as a port because it selects the simulated drive's.
    if (parsed.noWindow && parsed.script.isEmpty()) {
        error = QStringLiteral("--no-window runs a script: give --script FILE.");
        return false;
    }
    if (parsed.noWindow && parsed.extraPorts.isEmpty() && !parsed.simulate) {
        error = QStringLiteral("--script with --no-window needs --port PATH (or --simulate).");
        return false;
    }
    if (parsed.noWindow && (parsed.listen || parsed.connectAtStart)) {
        error = QStringLiteral("--listen and --connect serve the window: not with --no-window.");
        return false;
    }
    for (const QString& value : parser.values(o.lang)) {
        if (!language::IsKnown(value)) {
            error = QStringLiteral("--lang needs one of %1, not '%2'.")
                        .arg(language::Codes().join(QStringLiteral(", ")), value);
            return false;
        }
        parsed.lang = value;
    }
    parsed.noLog = parsed.noLog || parser.isSet(o.noLog);
    // Help and version come from this parse alone and are not ORed with earlier values.
    parsed.showHelp = parser.isSet(o.help);
    parsed.showVersion = parser.isSet(o.version);
    *this = parsed;
    return true;
}

QString StartupOptions::HelpText() {
    QString text =
        QStringLiteral("Usage: vornik [options]\n"
                       "Terminal for the diagnostic serial port of ATA hard disk drives.\n"
                       "\n"
                       "Options:\n");
    // Each line is the names and the value name, padded to 18 columns, two spaces and the
    // description; "--port PATH" is 11 characters, so 7 spaces of padding follow, and a longer
    // left part is not cut.
    for (const QCommandLineOption& option : Options().All()) {
        QStringList names;
        for (const QString& name : option.names()) {
            names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        }
        QString left = names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty()) {
            left += QLatin1Char(' ') + option.valueName();
        }
        text += QStringLiteral("  ") + left.leftJustified(18) + QStringLiteral("  ") +
                option.description() + QLatin1Char('\n');
    }
    return text;
}

QString StartupOptions::VersionText() {
    // The version is joined to the literal at compile time, so VORNIK_VERSION must expand to a
    // string literal.
    return QStringLiteral("vornik " VORNIK_VERSION "\n");
}
