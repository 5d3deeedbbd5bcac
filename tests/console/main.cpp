/*
 * Runs the receive-path, console and terminal test classes in one QApplication, deletes each after
 * its run, and exits with 1 if any class reported failures.
 */
#include <QApplication>
#include <QtTest>

QObject* NewReceivePathTest();
QObject* NewConsoleTest();
QObject* NewTerminalTest();

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int failed = 0;
    for (QObject* test : {NewReceivePathTest(), NewConsoleTest(), NewTerminalTest()}) {
        failed += QTest::qExec(test, argc, argv);
        delete test;
    }
    return failed == 0 ? 0 : 1;
}
