// The console: the typed line and its send paths, the received text on its
// way from the worker to both memos, the clear and terminal buttons, and the
// link speed change.
#include "app/StatusLine.h"
#include "app/TMainForm.h"
#include "commands/RateCommands.h"
#include "serial/ComPortTypes.h"
#include "serial/EComPort.h"
#include "windows/Tterminal_window.h"
#include "windows/base/ConsoleKeys.h"
#include "windows/base/ConsoleMemo.h"
#include "windows/base/Vcl.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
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

} // namespace

void TMainForm::WireConsole() {
    auto* memo = new vcl::ConsoleMemo(Memo1);
    memo->SetLineLimit(options_.scrollback);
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
}

void TMainForm::Send(std::string bytes) {
    switch (session_->Write(session::Owner::Operator, std::move(bytes))) {
    case session::Refusal::None:
        break;
    case session::Refusal::DownloadOwns:
        StatusBar1->SetSimpleText(QStringLiteral("正在下载，请等待传输结束"));
        break;
    case session::Refusal::NotOpen:
    case session::Refusal::QueueFull:
        throw serial::EComPort(serial::PortError::Write, serial::texts::kWriteFailed);
    }
}

void TMainForm::btnSendClick() {
    StatusBar1->SetSimpleText(QStringLiteral("命令已经发出"));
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
    vcl::ConsoleMemo::Of(terminal_window->Memo1)->StartRecording();
    vcl::ConsoleMemo::Of(Memo1)->StartRecording();
}

namespace {

// The console memos in the order text reaches them; the terminal window may
// already be gone while the program ends.
std::vector<vcl::ConsoleMemo*> ConsoleMemos(QPlainTextEdit* mainMemo) {
    std::vector<vcl::ConsoleMemo*> memos;
    if (terminal_window) {
        memos.push_back(vcl::ConsoleMemo::Of(terminal_window->Memo1));
    }
    memos.push_back(vcl::ConsoleMemo::Of(mainMemo));
    return memos;
}

} // namespace

void TMainForm::AppendReceived(const serial::HeldText& held, const QString& shown) {
    for (vcl::ConsoleMemo* memo : ConsoleMemos(Memo1)) {
        memo->Record(held.bytes);
        memo->Append(shown);
    }
}

void TMainForm::SkipReceived(const serial::SkippedText& skipped) {
    for (vcl::ConsoleMemo* memo : ConsoleMemos(Memo1)) {
        memo->Record(skipped.bytes);
        memo->AppendSkipMark(skipped.lines);
    }
}

void TMainForm::btnClearClick() {
    StatusBar1->SetSimpleText(QStringLiteral("终端是空的"));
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
    session_->ConfirmRate(text, vcl::ToBytes(text), [this, &text](session::RateChange change) {
        if (change == session::RateChange::Retuned) {
            StatusBar1->SetSimpleText(QStringLiteral("Скорость передачи данных изменена"));
        } else {
            StatusBar1->SetSimpleText(
                QStringLiteral(
                    "Скорость порта не изменена (%1 бит/с): для «%2» у накопителя нет команды")
                    .arg(serial::BaudRateValue(BComPort1.BaudRate()))
                    .arg(text));
        }
    });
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
