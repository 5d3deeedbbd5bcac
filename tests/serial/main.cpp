#include <QtTest>

QObject* NewComPortTest();
QObject* NewPortListTest();
QObject* NewCloseStressTest();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int failed = 0;
    for (QObject* test : {NewComPortTest(), NewPortListTest(), NewCloseStressTest()}) {
        failed += QTest::qExec(test, argc, argv);
        delete test;
    }
    return failed == 0 ? 0 : 1;
}
