// The hand-over test on its own, without windows: the thread sanitizer build
// runs it where the window tests cannot be instrumented.
#include <QCoreApplication>
#include <QtTest>

#include <memory>

QObject* NewReceivePathTest();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::unique_ptr<QObject> test(NewReceivePathTest());
    return QTest::qExec(test.get(), argc, argv);
}
