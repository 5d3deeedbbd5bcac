// Every command table's tests, one test class per area, run in a row.
// Returns how many classes failed.
#pragma once

int RunCommandTables(int argc, char** argv);
