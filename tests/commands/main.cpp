// One executable for every command table; each area is its own test class.
#include "AllTables.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return RunCommandTables(argc, argv) == 0 ? 0 : 1;
}
