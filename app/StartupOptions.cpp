#include "app/StartupOptions.h"

bool StartupOptions::Parse(const QStringList& args, QString& error) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--port")) {
            if (i + 1 >= args.size()) {
                error = QStringLiteral("--port needs a device path");
                return false;
            }
            extraPorts << args[++i];
        } else if (arg.startsWith(QLatin1String("--port="))) {
            extraPorts << arg.mid(7);
        } else {
            error = QStringLiteral("unknown option: %1").arg(arg);
            return false;
        }
    }
    return true;
}
