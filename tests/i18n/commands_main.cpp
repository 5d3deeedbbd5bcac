// The command tables' tests (tests/commands) once per interface language:
// the bytes for the line are the same tables in every language, so each run
// compares the very same expected bytes.
#include "AllTables.h"
#include "app/Language.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int failed = 0;
    for (const QString& code : language::Codes()) {
        // A language whose translation did not load would test nothing new.
        const bool installed = language::Install(code);
        const bool translated =
            code == QLatin1String("zh") ||
            QCoreApplication::translate("TMainForm", "连接") != QStringLiteral("连接");
        std::printf("*** interface language %s\n", qPrintable(code));
        if (!installed || !translated) {
            std::printf("FAIL: the %s translation is not in force\n", qPrintable(code));
            ++failed;
            continue;
        }
        failed += RunCommandTables(argc, argv);
    }
    return failed == 0 ? 0 : 1;
}
