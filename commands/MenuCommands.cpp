/*
 * Holds the menu tables as function-local statics built on first use, finds entries by exact
 * handler name, and runs a command's steps in order on a StepSink. Step texts are string_views of
 * string literals, so they stay valid for the program's whole run.
 */
#include "commands/MenuCommands.h"

#include <algorithm>

namespace commands {

namespace {

Step w(std::string_view bytes) {
    return {StepKind::Write, bytes};
}
Step message(std::string_view text) {
    return {StepKind::Message, text};
}
Step status(std::string_view text) {
    return {StepKind::Status, text};
}
// ClearConsole carries an empty text, which runMenuCommand never reads.
Step clear() {
    return {StepKind::ClearConsole, {}};
}

// "/1" CR, one command CR, then the console is emptied: most of the menu.
std::vector<Step> level1(std::string_view command) {
    return {w("/1\r"), w(command), clear()};
}

// findMenuCommand returns the first entry with a matching name, so a duplicate handler further
// down would never be reached. N38Click and test1Click are the only entries that end on a write
// instead of a clear or a status.
std::vector<MenuCommand> buildMenuCommands() {
    return {
        // Level changes: the only ones that set a status text and keep the console.
        {"N1Click", true, {w("/T\r"), status("转换到级别“T”")}},
        {"N11Click", true, {w("/1\r"), status("转换到级别“1”")}},
        {"N21Click", true, {w("/2\r"), status("转换到级别“2”")}},

        {"N3Click", true, {w("/1\r"), w("M\r"), message("完成后要重起硬盘！"), clear()}},
        {"N2Click", true, level1("F\r")},
        {"N17Click", true, {w("/2\r"), w("U\r"), clear()}},
        {"N18Click", true, {w("/2\r"), w("Z\r"), clear()}},

        // The console is emptied before the warning and again after the start.
        {"SelfScan1Click",
         false,
         {w("/T\r"), clear(), message(kSelfScanWarning), w("N2,,22\r"), clear()}},
        {"N12Click", true, {w("/T\r"), w("R\r"), clear()}},
        {"N26Click", true, {w("/1\r"), w("E\r"), message("命令执行以后必须重起硬盘！"), clear()}},
        {"N30Click", false, level1("fAAAA\r")},
        {"CERT2Click", false, level1("fCCCC\r")},

        {"N4Click", true, level1("N1\r")},
        {"N5Click", true, level1("N2\r")},
        {"N6Click", true, level1("N3\r")},
        {"N7Click", true, level1("N5\r")},
        {"DSTShortTes1Click", true, level1("NB\r")},
        {"DSTLongTestBDSTLongTestB1Click", true, level1("NC\r")},
        {"N9Click", true, level1("N7\r")},
        {"PList1Click", true, level1("N9\r")},
        {"CriticalEventLog1Click", true, level1("N8\r")},
        {"HealthLog1Click", true, level1("NA\r")},

        {"N38Click", false, {w("/9\r")}},
        {"test1Click", false, {w("j\r")}},
    };
}

} // namespace

const std::vector<MenuCommand>& menuCommands() {
    // The static is built once, on the first call, and C++11 makes that initialisation
    // thread-safe; every later call returns the same vector.
    static const std::vector<MenuCommand> table = buildMenuCommands();
    return table;
}

const MenuCommand* findMenuCommand(std::string_view handler) {
    const auto& table = menuCommands();
    auto it = std::find_if(table.begin(), table.end(),
                           [&](const MenuCommand& c) { return c.handler == handler; });
    // The pointer stays valid for the program's life because the table is a static that is never
    // changed.
    return it == table.end() ? nullptr : &*it;
}

void runMenuCommand(const MenuCommand& command, bool connected, StepSink& sink) {
    // Checked once, before any step, so a command refused here shows no message or status either.
    if (command.needsConnection && !connected) {
        return;
    }
    // Steps run in table order; for example, N3Click writes "/1" CR, then "M" CR, shows its
    // warning, and clears the console only after message returns.
    for (const Step& step : command.steps) {
        switch (step.kind) {
        case StepKind::Write:
            sink.write(step.text);
            break;
        case StepKind::Message:
            sink.message(step.text);
            break;
        case StepKind::Status:
            sink.status(step.text);
            break;
        case StepKind::ClearConsole:
            sink.clearConsole();
            break;
        }
    }
}

const std::vector<WindowItem>& windowItems() {
    // N29Click is the only entry with a writeAfter, and N34Click the only one without a window;
    // entries with clearAfter false leave the console as it was.
    static const std::vector<WindowItem> table{
        {"N13Click", "TForm1", {}, true},
        {"N15Click", "TGolovka", {}, true},
        {"N16Click", "Tgolovki", {}, true},
        // Records the drive type: "W" goes out even when the dialog was cancelled.
        {"N29Click", "Tgolovki", "W\r", true},
        {"N32Click", "Tadaptiv_sbros", {}, true},
        {"N33Click", "Tadaptiv_smechenie", {}, true},
        {"N34Click", {}, {}, true},
        {"N35Click", "Tadaptiv_nastr", {}, true},
        {"N22Click", "Tcommand", {}, true},
        {"N23Click", "Tcommand2", {}, true},
        {"Rending1Click", "Tsector", {}, false},
        {"N39Click", "TForm15", {}, false},
        {"N40Click", "TForm16", {}, false},
        {"N19Click", "TForm7", {}, true},
        {"About1Click", "TAboutBox", {}, false},
        {"N36Click", "Tterminal_window", {}, false},
    };
    return table;
}

const WindowItem* findWindowItem(std::string_view handler) {
    const auto& table = windowItems();
    auto it = std::find_if(table.begin(), table.end(),
                           [&](const WindowItem& i) { return i.handler == handler; });
    return it == table.end() ? nullptr : &*it;
}

} // namespace commands
