#include "app/StartupOptions.h"

namespace {

// "--name VALUE" or "--name=VALUE" at args[i]; advances i past a separate
// value. Returns false when arg is not the option.
bool TakeValue(const QStringList& args, qsizetype& i, QLatin1String name, QString& value,
               bool& missing) {
    const QString& arg = args[i];
    missing = false;
    if (arg == name) {
        if (i + 1 >= args.size()) {
            missing = true;
        } else {
            value = args[++i];
        }
        return true;
    }
    if (arg.startsWith(name + QLatin1Char('='))) {
        value = arg.mid(name.size() + 1);
        return true;
    }
    return false;
}

} // namespace

QString StartupOptions::PreferredPort() const {
    return selectedPort.isEmpty() ? extraPorts.value(0) : selectedPort;
}

bool StartupOptions::Parse(const QStringList& args, QString& error) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString value;
        bool missing = false;
        if (TakeValue(args, i, QLatin1String("--port"), value, missing)) {
            if (missing) {
                error = QStringLiteral("--port needs a device path");
                return false;
            }
            extraPorts << value;
        } else if (TakeValue(args, i, QLatin1String("--simulate-rate"), value, missing)) {
            bool ok = false;
            const uint rate = value.toUInt(&ok);
            if (missing || !ok || rate == 0) {
                error = QStringLiteral("--simulate-rate needs a line rate in bit/s");
                return false;
            }
            simulate = true;
            simulateRate = rate;
        } else if (args[i] == QLatin1String("--simulate")) {
            simulate = true;
        } else {
            error = QStringLiteral("unknown option: %1").arg(args[i]);
            return false;
        }
    }
    return true;
}
