/*
 * Runs the five command-table test classes one after another with the same arguments and sums the
 * values their qExec calls return, so any nonzero total means some class reported failures.
 */
#include "AllTables.h"

int runRateTests(int argc, char** argv);
int runMenuTests(int argc, char** argv);
int runSetupTests(int argc, char** argv);
int runAdaptiveTests(int argc, char** argv);
int runDefectTests(int argc, char** argv);

int RunCommandTables(int argc, char** argv) {
    int failed = 0;
    failed += runRateTests(argc, argv);
    failed += runMenuTests(argc, argv);
    failed += runSetupTests(argc, argv);
    failed += runAdaptiveTests(argc, argv);
    failed += runDefectTests(argc, argv);
    return failed;
}
