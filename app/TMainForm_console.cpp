// The console: the typed line and its send paths, the received text on its
// way from the worker to both memos, the clear and terminal buttons, and the
// link speed change.
#include "app/StatusLine.h"
#include "app/TMainForm.h"
#include "app/Workplace.h"
#include "commands/RateCommands.h"
#include "serial/ComPortTypes.h"
#include "serial/EComPort.h"
#include "windows/Tterminal_window.h"
#include "windows/base/ConsoleKeys.h"
#include "windows/base/Vcl.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Runs a function when the watched widget is about to lose the focus to
// anything but its own popup, before the widget itself handles that.
class BeforeLeaving : public QObject {
public:
    BeforeLeaving(QObject* parent, std::function<void()> action)
        : QObject(parent), action_(std::move(action)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            action_();
        }
        return false;
    }

private:
    std::function<void()> action_;
};

// The main window's console has no height: at the first connect of a run the
// terminal window comes up beside it, so the drive's answers are in sight.
void OpenTerminalAtFirstConnect() {
    static bool opened = false;
    if (opened || !terminal_window || !terminal_window->OpenOnConnect->isChecked()) {
        return;
    }
    opened = true;
    // Not modal: the main window's menus and buttons stay at hand.
    terminal_window->OpenBeside(MainForm);
}

} // namespace

void TMainForm::WireConsole() {
    // One scrollback for both consoles; the terminal window shares it.
    Memo1->Buffer()->SetLineLimit(std::size_t(options_.scrollback));
    session_->SetLineLimit(std::size_t(options_.scrollback));
    connect(session_, &session::DriveSession::Received, this, &TMainForm::AppendReceived);
    connect(session_, &session::DriveSession::Skipped, this, &TMainForm::SkipReceived);
    session_->SetAddLf(cbCRLF->isChecked());
    connect(cbCRLF, &QCheckBox::toggled, this, [this](bool on) { session_->SetAddLf(on); });

    connect(btnSend, &QPushButton::clicked, this,
            [this] { vcl::Guard([this] { btnSendClick(); }); });
    connect(Edit1, &QLineEdit::returnPressed, this,
            [this] { vcl::Guard([this] { Edit1KeyPress('\r'); }); });
    connect(btnClear, &QPushButton::clicked, this,
            [this] { vcl::Guard([this] { btnClearClick(); }); });
    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { vcl::Guard([this] { SpeedButton1Click(); }); });
    vcl::InstallConsoleKeys(Edit1, [this] { return &Link; });

    // Only confirmed changes count: a chosen entry, Enter (which takes the
    // completion shown), or leaving the box with a typed rate. The box's
    // focus goes to the box, which hands it to its line: watch the box.
    session_->SetRateText(cbBaudRate->currentText());
    connect(cbBaudRate->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { rateTyped_ = text; });
    cbBaudRate->installEventFilter(new BeforeLeaving(cbBaudRate, [this] {
        // Not while the window is being destroyed (the box loses the focus).
        if (MainForm == this) {
            cbBaudRateLeave();
        }
    }));
    auto confirmed = [this] { vcl::Guard([this] { cbBaudRateChange(); }); };
    connect(cbBaudRate, &QComboBox::activated, this, confirmed);
    connect(cbBaudRate->lineEdit(), &QLineEdit::editingFinished, this, confirmed);
    // Runs after the connect handler.
    connect(btnConnect, &QPushButton::clicked, this, [this] {
        if (BComPort1.IsOpen()) {
            OpenTerminalAtFirstConnect();
        }
    });
}

void TMainForm::SayLineHeld(session::Refusal refusal) {
    StatusBar1->SetSimpleText(refusal == session::Refusal::ScriptOwns
                                  ? tr("脚本正在运行，请先停止脚本")
                                  : tr("正在下载，请等待传输结束"));
}

void TMainForm::Send(std::string bytes) {
    const session::Refusal refusal = session_->Write(session::Owner::Operator, std::move(bytes));
    switch (refusal) {
    case session::Refusal::None:
        break;
    case session::Refusal::DownloadOwns:
    case session::Refusal::ScriptOwns:
        SayLineHeld(refusal);
        break;
    case session::Refusal::NotOpen:
    case session::Refusal::QueueFull:
        throw serial::EComPort(serial::PortError::Write, serial::texts::kWriteFailed);
    }
}

void TMainForm::btnSendClick() {
    StatusBar1->SetSimpleText(tr("命令已经发出"));
    if (!BComPort1.IsOpen()) {
        return;
    }
    LineEnd = '\r';
    Send(vcl::ToBytes(Edit1->text()) + LineEnd);
    Edit1->clear();
    Edit1->setFocus();
}

void TMainForm::Edit1KeyPress(char key) {
    if (BComPort1.IsOpen() && key == '\r') {
        Send(vcl::ToBytes(Edit1->text()) + '\r');
        Edit1->clear();
    }
}

void TMainForm::FlushReceived() {
    session_->RunEventsNow();
}

void TMainForm::RecordReceived() {
    session_->KeepSkipped();
    terminal_window->Memo1->StartRecording();
    Memo1->StartRecording();
}

namespace {

// The consoles; the terminal window may already be gone while the program
// ends.
std::vector<console::ConsoleView*> Consoles(console::ConsoleView* mainMemo) {
    std::vector<console::ConsoleView*> views;
    if (terminal_window) {
        views.push_back(terminal_window->Memo1);
    }
    views.push_back(mainMemo);
    return views;
}

} // namespace

void TMainForm::AppendReceived(const serial::HeldText& held, const QString& shown) {
    for (console::ConsoleView* view : Consoles(Memo1)) {
        view->Record(held.bytes);
    }
    if (terminal_window && !held.bytes.empty()) {
        terminal_window->Memo1->SetHint({}); // the drive is awake
    }
    Memo1->Buffer()->Append(shown.toStdString(), console::LineKind::Received,
                            QDateTime::currentMSecsSinceEpoch());
}

void TMainForm::SkipReceived(const serial::SkippedText& skipped) {
    for (console::ConsoleView* view : Consoles(Memo1)) {
        view->Record(skipped.bytes);
    }
    Memo1->Buffer()->AppendSkipMark(skipped.lines, QDateTime::currentMSecsSinceEpoch());
}

void TMainForm::btnClearClick() {
    StatusBar1->SetSimpleText(tr("终端是空的"));
    Memo1->clear();
    Edit1->setFocus();
}

void TMainForm::SpeedButton1Click() {
    if (BComPort1.OpenPort()) {
        terminal_window->ShowModal();
    }
}

void TMainForm::N36Click() {
    terminal_window->ShowModal();
}

void TMainForm::cbBaudRateChange() {
    const QString text = cbBaudRate->currentText();
    const session::RateChange change =
        session_->ConfirmRate(text, vcl::ToBytes(text), [this, &text](session::RateChange change) {
            if (change == session::RateChange::Retuned) {
                workplace::KeepSpeed(text);
                StatusBar1->SetSimpleText(tr("Скорость передачи данных изменена"));
            } else {
                StatusBar1->SetSimpleText(
                    //: %1: the rate in force in bit/s, %2: the rate the operator asked for
                    tr("Скорость порта не изменена (%1 бит/с): для «%2» у накопителя нет команды")
                        .arg(serial::BaudRateValue(BComPort1.BaudRate()))
                        .arg(text));
            }
        });
    if (change == session::RateChange::Refused &&
        session_->MayWrite(session::Owner::Operator) == session::Refusal::ScriptOwns) {
        // The script holds the line: the box shows the rate in force again.
        SayLineHeld(session::Refusal::ScriptOwns);
        const QString rateText = session_->RateText();
        cbBaudRate->setCurrentIndex(cbBaudRate->findText(rateText, Qt::MatchExactly));
        cbBaudRate->setEditText(rateText);
        rateTyped_.clear();
    }
}

void TMainForm::cbBaudRateLeave() {
    const QString shown = cbBaudRate->currentText();
    const QString rateText = session_->RateText();
    if (shown == rateText ||
        (shown == rateTyped_ && serial::BaudRateFromText(shown.toStdString()))) {
        return; // nothing new, or a typed rate: the box's own leaving confirms it
    }
    // A completion nobody chose, or typing that names no rate: the box shows
    // the rate in force again.
    const int entry = cbBaudRate->findText(rateText, Qt::MatchExactly);
    cbBaudRate->setCurrentIndex(entry);
    cbBaudRate->setEditText(rateText);
    rateTyped_.clear();
}
