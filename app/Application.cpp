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

#include <csignal>
#include <functional>
#include <type_traits>
#include <vector>

namespace {

// The windows made so far, in the order made, each with a way to destroy
// it; and the slots offered, each with a way to withdraw its maker.
std::vector<std::function<void()>>& Destroyers() {
    static std::vector<std::function<void()>> destroyers;
    return destroyers;
}
std::vector<std::function<void()>>& Withdrawals() {
    static std::vector<std::function<void()>> withdrawals;
    return withdrawals;
}

template <class Form> Form* Make() {
    auto* form = new Form();
    if constexpr (std::is_base_of_v<vcl::LinkedForm, Form>) {
        form->SetLink(&MainForm->Link);
    }
    return form;
}

template <class Form> void Create(Form*& global) {
    global = Make<Form>();
    Destroyers().push_back([&global] {
        delete global;
        global = nullptr;
    });
}

template <class Form> void Offer(vcl::FormSlot<Form>& slot) {
    slot.Offer([&slot] {
        Form* form = Make<Form>();
        Destroyers().push_back([&slot] { slot.Destroy(); });
        return form;
    });
    Withdrawals().push_back([&slot] { slot.Withdraw(); });
}

} // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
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
    // The terminal window shares the main console's scrollback and comes up
    // at the first connect; the others are made when first used.
    Create(terminal_window);
    terminal_window->SetConsoleBuffer(MainForm->Memo1->Buffer());
    Offer(Form1);
    Offer(Golovka);
    Offer(golovka2);
    Offer(AboutBox);
    Offer(command);
    Offer(command2);
    Offer(Form7);
    Offer(userlevel);
    Offer(golovki);
    Offer(adaptiv_sbros);
    Offer(adaptiv_smechenie);
    Offer(adaptiv_nastr);
    Offer(sector);
    Offer(Form15);
    Offer(Form16);
    Offer(Form17);
}

void DestroyForms() {
    // None is made while the others go.
    for (const auto& withdraw : Withdrawals()) {
        withdraw();
    }
    Withdrawals().clear();
    auto& destroyers = Destroyers();
    while (!destroyers.empty()) {
        destroyers.back()();
        destroyers.pop_back();
    }
    delete MainForm;
    MainForm = nullptr;
}
