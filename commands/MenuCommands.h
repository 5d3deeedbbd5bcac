// The main window's menu commands as data: which ones send text themselves
// (MenuCommand) and which only open a window (WindowItem). The main window
// looks its handler up by name and runs the steps; it holds no command text.
//
// Texts of Message and Status steps are UTF-8; Write texts are the exact
// bytes of one SendText call, CR included. The tables are immutable and may
// be read from any thread.
#pragma once

#include <string_view>
#include <vector>

namespace commands {

enum class StepKind {
    Write,        // one SendText of text
    Message,      // modal message box with text; go on once it is closed
    Status,       // replace the status line with text
    ClearConsole, // empty the main window's console (text unused)
};

struct Step {
    StepKind kind;
    std::string_view text;
};

struct MenuCommand {
    std::string_view handler; // "N3Click", "SelfScan1Click", ...
    bool needsConnection;     // return silently, doing nothing, while closed
    std::vector<Step> steps;  // in the order they happen
};

// Shown by SelfScan1Click between its two writes.
inline constexpr std::string_view kSelfScanWarning =
    "谦虚谨慎注意！选择 Seagate selfscan 操作，在整个测试过程，硬盘要求电源支持。"
    "据硬盘的型号而异，操作有可能长达 72 小时。";

// Every handler of the main window that sends text by itself, including the
// hidden N38Click and the unbound test1Click.
const std::vector<MenuCommand>& menuCommands();

// nullptr when handler is not one of menuCommands().
const MenuCommand* findMenuCommand(std::string_view handler);

// Receives the steps of a command as they are run.
class StepSink {
public:
    virtual ~StepSink() = default;
    virtual void write(std::string_view bytes) = 0;
    virtual void message(std::string_view text) = 0;
    virtual void status(std::string_view text) = 0;
    virtual void clearConsole() = 0;
};

// Runs command's steps in order on sink. A command that needs a connection
// does nothing at all when connected is false. An exception thrown by the
// sink (a failed write) ends the run there: later steps are not made.
void runMenuCommand(const MenuCommand& command, bool connected, StepSink& sink);

// A menu item that only shows a window modally. window names the window
// class ("TForm1", ...) or is empty when none is shown (N34). Once the window
// has closed, however it was closed: writeAfter is sent when not empty, then
// the main console is emptied when clearAfter is set. None of these items
// tests the connection.
struct WindowItem {
    std::string_view handler;
    std::string_view window;
    std::string_view writeAfter;
    bool clearAfter;
};

const std::vector<WindowItem>& windowItems();

// nullptr when handler is not one of windowItems().
const WindowItem* findWindowItem(std::string_view handler);

} // namespace commands
