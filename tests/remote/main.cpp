/*
 * Runs the four remote test classes in turn in one QCoreApplication, sums their failures, and
 * exits with 1 if any test failed.
 */
#include <QCoreApplication>
#include <QtTest>

QObject* NewListenSpecTest();
QObject* NewSocketFileTest();
QObject* NewServerTest();
QObject* NewSimDriveTest();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int failed = 0;
    for (QObject* test :
         {NewListenSpecTest(), NewSocketFileTest(), NewServerTest(), NewSimDriveTest()}) {
        failed += QTest::qExec(test, argc, argv);
        delete test;
    }
    return failed == 0 ? 0 : 1;
}
