/*
 * Runs the buffer test and then the view test under one QApplication, and exits with 1 if either
 * reports a failure.
 */
#include <QApplication>
#include <QtTest>

QObject* NewConsoleBufferTest();
QObject* NewConsoleViewTest();

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int failed = 0;
    for (QObject* test : {NewConsoleBufferTest(), NewConsoleViewTest()}) {
        failed += QTest::qExec(test, argc, argv);
        delete test;
    }
    return failed == 0 ? 0 : 1;
}
