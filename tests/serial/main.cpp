#include <QtTest>

#include <memory>

QObject* NewComPortTest();
QObject* NewPortListTest();
QObject* NewCloseStressTest();
QObject* NewPortHoldersTest();
QObject* NewLineReadPaceTest();

namespace {

// A test function named on the command line ("name" or "name:row") runs
// only in the object that has it; the others are left out.
bool Wanted(const QObject& test, int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-')
        return true;
    const QByteArray name = QByteArray(argv[1]).split(':').first() + "()";
    return test.metaObject()->indexOfMethod(name.constData()) >= 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int failed = 0;
    for (QObject* made : {NewComPortTest(), NewPortListTest(), NewPortHoldersTest(),
                          NewCloseStressTest(), NewLineReadPaceTest()}) {
        const std::unique_ptr<QObject> test(made);
        if (Wanted(*test, argc, argv))
            failed += QTest::qExec(test.get(), argc, argv);
    }
    return failed == 0 ? 0 : 1;
}
