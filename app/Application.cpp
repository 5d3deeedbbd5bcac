#include "app/Application.h"

#include "app/CursorBlink.h"
#include "app/TMainForm.h"
#include "resources/Pictures.h"
#include "version/Version.h"
#include "windows/TAboutBox.h"
#include "windows/TForm1.h"
#include "windows/TForm15.h"
#include "windows/TForm16.h"
#include "windows/TForm17.h"
#include "windows/TForm7.h"
#include "windows/TGolovka.h"
#include "windows/Tadaptiv_nastr.h"
#include "windows/Tadaptiv_sbros.h"
#include "windows/Tadaptiv_smechenie.h"
#include "windows/Tcommand.h"
#include "windows/Tcommand2.h"
#include "windows/Tgolovka2.h"
#include "windows/Tgolovki.h"
#include "windows/Tsector.h"
#include "windows/Tterminal_window.h"
#include "windows/Tuserlevel.h"
#include "windows/base/LinkedForm.h"
#include "windows/base/Vcl.h"

#include <malloc.h>

#include <csignal>
#include <functional>
#include <type_traits>
#include <vector>

namespace {

// Every window but the main one, in creation order, with a way to destroy it.
std::vector<std::function<void()>>& Destroyers() {
    static std::vector<std::function<void()>> destroyers;
    return destroyers;
}

template <class Form> void Create(Form*& global) {
    global = new Form();
    if constexpr (std::is_base_of_v<vcl::LinkedForm, Form>) {
        global->SetLink(&MainForm->Link);
    }
    Destroyers().push_back([&global] {
        delete global;
        global = nullptr;
    });
}

// The consoles' documents keep megabytes of text in a few large buffers that
// grow and are copied as lines scroll out. Served by mmap, each new buffer
// comes as fresh pages that fault in one by one: a stall of a tenth of a
// second the operator sees during a flood. Kept in the heap, freed buffers
// are used again. Memory stays bounded by the scrollback all the same.
void KeepLargeBuffersInTheHeap() {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
}

} // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    KeepLargeBuffersInTheHeap();
    // A file size limit (ulimit -f) reached by a session log must end that
    // log with a write error, not the program and its connection.
    std::signal(SIGXFSZ, SIG_IGN);
    setApplicationName(QStringLiteral("vornik"));
    setApplicationVersion(QStringLiteral(VORNIK_VERSION));
    setWindowIcon(resources::ProgramIcon());
    installEventFilter(new CursorBlinkTimeout(this));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    vcl::Guard([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

void CreateForms(const StartupOptions& options) {
    MainForm = new TMainForm(options);
    // The other windows, in the program's order.
    Create(Form1);
    Create(Golovka);
    Create(golovka2);
    Create(AboutBox);
    Create(command);
    Create(command2);
    Create(Form7);
    Create(userlevel);
    Create(golovki);
    Create(adaptiv_sbros);
    Create(adaptiv_smechenie);
    Create(adaptiv_nastr);
    Create(terminal_window);
    terminal_window->SetConsoleBuffer(MainForm->Memo1->Buffer());
    Create(sector);
    Create(Form15);
    Create(Form16);
    Create(Form17);
}

void DestroyForms() {
    auto& destroyers = Destroyers();
    while (!destroyers.empty()) {
        destroyers.back()();
        destroyers.pop_back();
    }
    delete MainForm;
    MainForm = nullptr;
}
