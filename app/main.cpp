#include "app/Application.h"
#include "app/TMainForm.h"

#include <cstdio>

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    StartupOptions options;
    QString error;
    if (!options.Parse(app.arguments().mid(1), error)) {
        std::fprintf(stderr, "vornik: %s\nusage: vornik [--port PATH]...\n", qPrintable(error));
        return 2;
    }
    CreateForms(options);
    MainForm->ShowMain();
    const int code = app.exec();
    DestroyForms();
    return code;
}
