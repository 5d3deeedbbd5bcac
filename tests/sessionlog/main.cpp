/*
 * Runs the readable-form tests and then the session-log tests in one process, with one exit status
 * for both.
 */
#include <QCoreApplication>
#include <QtTest>

QObject* NewReadableTest();
QObject* NewSessionLogTest();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int failed = 0;
    // Both objects are made before the loop; each is deleted after its run, and the process exits
    // with 1 if either run failed.
    for (QObject* test : {NewReadableTest(), NewSessionLogTest()}) {
        failed += QTest::qExec(test, argc, argv);
        delete test;
    }
    return failed == 0 ? 0 : 1;
}
