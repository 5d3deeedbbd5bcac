// One executable for every command table; each area is its own test class.
#include <QCoreApplication>

int runRateTests(int argc, char** argv);
int runMenuTests(int argc, char** argv);
int runSetupTests(int argc, char** argv);
int runAdaptiveTests(int argc, char** argv);
int runDefectTests(int argc, char** argv);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int failed = 0;
    failed += runRateTests(argc, argv);
    failed += runMenuTests(argc, argv);
    failed += runSetupTests(argc, argv);
    failed += runAdaptiveTests(argc, argv);
    failed += runDefectTests(argc, argv);
    return failed == 0 ? 0 : 1;
}
