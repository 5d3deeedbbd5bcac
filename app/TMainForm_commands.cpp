// The menu commands that send text themselves, run from their data in
// commands/MenuCommands.h, and the menu items that open the drive set-up
// dialogs. No command text lives here.
#include "app/StatusLine.h"
#include "app/StepChain.h"
#include "app/TMainForm.h"
#include "commands/MenuCommands.h"
#include "windows/TForm1.h"
#include "windows/TGolovka.h"
#include "windows/Tgolovki.h"
#include "windows/base/Vcl.h"

#include <QAction>
#include <QCoreApplication>

#include <stdexcept>
#include <string>
#include <utility>

namespace {

// A step's text in the language in force (app/HandedTexts.cpp lists them).
QString Shown(std::string_view text) {
    return QCoreApplication::translate("MenuCommands", std::string(text).c_str());
}

// The steps of a menu command as the main window runs them, in a chain that
// waits for the writes before a box, a status text or a clearing.
class MainFormSink : public commands::StepSink {
public:
    explicit MainFormSink(TMainForm& form) : form_(form) {}

    void write(std::string_view bytes) override {
        steps_.push_back({true, [&form = form_, bytes = std::string(bytes)] { form.Send(bytes); }});
    }
    void message(std::string_view text) override {
        steps_.push_back({false, [text = Shown(text)] { vcl::ShowMessage(text); }});
    }
    void status(std::string_view text) override {
        steps_.push_back(
            {false, [&form = form_, text = Shown(text)] { form.StatusBar1->SetSimpleText(text); }});
    }
    void clearConsole() override { AddClear(steps_, *form_.Memo1); }

    std::vector<ChainStep> Steps() { return std::move(steps_); }

private:
    TMainForm& form_;
    std::vector<ChainStep> steps_;
};

} // namespace

void TMainForm::RunMenuCommand(std::string_view handler) {
    const commands::MenuCommand* command = commands::findMenuCommand(handler);
    if (!command) {
        throw std::logic_error("no menu command " + std::string(handler));
    }
    // Always CR; setting it ahead of the connected test changes nothing.
    LineEnd = '\r';
    MainFormSink sink(*this);
    commands::runMenuCommand(*command, BComPort1.IsOpen(), sink);
    RunChain(Session(), sink.Steps());
}

void TMainForm::N1Click() {
    RunMenuCommand("N1Click");
}
void TMainForm::N11Click() {
    RunMenuCommand("N11Click");
}
void TMainForm::N21Click() {
    RunMenuCommand("N21Click");
}
void TMainForm::N3Click() {
    RunMenuCommand("N3Click");
}
void TMainForm::N2Click() {
    RunMenuCommand("N2Click");
}
void TMainForm::N17Click() {
    RunMenuCommand("N17Click");
}
void TMainForm::N18Click() {
    RunMenuCommand("N18Click");
}
void TMainForm::SelfScan1Click() {
    RunMenuCommand("SelfScan1Click");
}
void TMainForm::N12Click() {
    RunMenuCommand("N12Click");
}
void TMainForm::N26Click() {
    RunMenuCommand("N26Click");
}
void TMainForm::N30Click() {
    RunMenuCommand("N30Click");
}
void TMainForm::CERT2Click() {
    RunMenuCommand("CERT2Click");
}
void TMainForm::N4Click() {
    RunMenuCommand("N4Click");
}
void TMainForm::N5Click() {
    RunMenuCommand("N5Click");
}
void TMainForm::N6Click() {
    RunMenuCommand("N6Click");
}
void TMainForm::N7Click() {
    RunMenuCommand("N7Click");
}
void TMainForm::DSTShortTes1Click() {
    RunMenuCommand("DSTShortTes1Click");
}
void TMainForm::DSTLongTestBDSTLongTestB1Click() {
    RunMenuCommand("DSTLongTestBDSTLongTestB1Click");
}
void TMainForm::N9Click() {
    RunMenuCommand("N9Click");
}
void TMainForm::PList1Click() {
    RunMenuCommand("PList1Click");
}
void TMainForm::CriticalEventLog1Click() {
    RunMenuCommand("CriticalEventLog1Click");
}
void TMainForm::HealthLog1Click() {
    RunMenuCommand("HealthLog1Click");
}
void TMainForm::N38Click() {
    RunMenuCommand("N38Click");
}
void TMainForm::test1Click() {
    RunMenuCommand("test1Click");
}

void TMainForm::N13Click() {
    ShowWindowItem("N13Click", Form1);
}
void TMainForm::N15Click() {
    ShowWindowItem("N15Click", Golovka);
}
void TMainForm::N16Click() {
    ShowWindowItem("N16Click", golovki);
}
void TMainForm::N29Click() {
    // "W" CR follows the dialog however it was left.
    LineEnd = '\r';
    ShowWindowItem("N29Click", golovki);
}
