// script_run_tool --port PATH --script FILE: the headless runner over the
// port, with the exit statuses of script/Headless.h (2 for a usage error).
#include "script/Headless.h"
#include "script/PortLink.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 4 || args[0] != QLatin1String("--port") ||
        args[2] != QLatin1String("--script")) {
        std::fprintf(stderr, "usage: script_run_tool --port PATH --script FILE\n");
        return script::kHeadlessUsage;
    }
    return script::RunHeadless(args[1].toStdString(), args[3].toStdString(),
                               [](const std::string& port, auto received,
                                  std::string& error) -> std::unique_ptr<script::ScriptLink> {
                                   return script::PortLink::open(port, std::move(received), error);
                               });
}
