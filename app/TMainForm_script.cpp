// Command scripts from the window: "运行脚本…" runs a Lua file on the
// connected port through the session (session/ScriptSessionLink.h), and
// "停止脚本" ends it between two writes. While it runs the script holds the
// write gate: the input line, the command menus and the speed box send
// nothing and the status line says why. Its notes show in both consoles in
// a colour of their own and go to the session log; how it ended shows in
// the status line and the log.
#include "app/ScriptJob.h"
#include "app/StatusLine.h"
#include "app/TMainForm.h"
#include "script/ScriptFile.h"
#include "sessionlog/SessionLog.h"
#include "windows/base/Vcl.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

namespace {

// How long closing the window waits for a stopped script's thread.
constexpr int kCloseWaitMs = 1000;

QString FromLocal(const std::string& text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QFileDialog* TMainForm::ScriptDialog1() {
    return OpenFileDialog(scriptDialog_, QStringLiteral("ScriptDialog1"),
                          QStringLiteral("Lua (*.lua)"));
}

void TMainForm::WireScript() {
    if (!options_.script.isEmpty()) {
        // --script FILE: connect at start and run it, once the window shows.
        QTimer::singleShot(0, this, [this] {
            vcl::Guard([this] {
                btnConnectClick();
                if (BComPort1.IsOpen()) {
                    RunScriptFile(options_.script);
                }
            });
        });
    }
}

bool TMainForm::ScriptRunning() const {
    return script_ && script_->Active();
}

void TMainForm::SetScriptMenu() {
    RunScript1->setEnabled(BComPort1.IsOpen() && !ScriptRunning());
    StopScript1->setEnabled(ScriptRunning());
}

void TMainForm::RunScript1Click() {
    if (ScriptDialog1()->exec() != QDialog::Accepted ||
        ScriptDialog1()->selectedFiles().isEmpty()) {
        return;
    }
    RunScriptFile(ScriptDialog1()->selectedFiles().front());
}

void TMainForm::StopScript1Click() {
    CutScript();
}

bool TMainForm::RunScriptFile(const QString& path) {
    if (!BComPort1.IsOpen()) {
        StatusBar1->SetSimpleText(tr("请先连接端口，再运行脚本"));
        return false;
    }
    if (script_) {
        // A stopped one whose thread is still inside a library call.
        StatusBar1->SetSimpleText(tr("上一个脚本尚未结束"));
        return false;
    }
    script::ScriptSource source;
    std::string error;
    if (!script::ReadScriptFile(QFile::encodeName(path).toStdString(), source, error)) {
        StatusBar1->SetSimpleText(tr("脚本无法运行：%1").arg(FromLocal(error)));
        if (sessionlog::SessionLog* log = session_->Log()) {
            log->Note("script not run: " + error);
        }
        return false;
    }
    auto job = std::make_unique<ScriptJob>(*session_);
    if (const session::Refusal refusal = job->Claim(); refusal != session::Refusal::None) {
        SayLineHeld(refusal);
        return false;
    }
    ShowScriptJob(*job);
    script_ = std::move(job);
    // The script sets the lines itself; the operator's marks would fight it.
    cbSetDTR->setEnabled(false);
    cbSetRTS->setEnabled(false);
    script_->Start(std::move(source));
    SetScriptMenu();
    StatusBar1->SetSimpleText(tr("脚本正在运行：%1").arg(script_->Name()));
    return true;
}

void TMainForm::ShowScriptJob(ScriptJob& job) {
    connect(&job, &ScriptJob::Noted, this, [this](const QString& text) {
        Memo1->Buffer()->AppendLine(text.toStdString(), console::LineKind::ScriptNote,
                                    QDateTime::currentMSecsSinceEpoch());
    });
    connect(&job, &ScriptJob::RateSet, this, [this](const QString& t) {
        const QSignalBlocker block(cbBaudRate);
        cbBaudRate->setCurrentIndex(cbBaudRate->findText(t, Qt::MatchExactly));
        cbBaudRate->setEditText(t);
        rateTyped_.clear();
    });
    connect(&job, &ScriptJob::DtrSet, this, [this](bool on) {
        const QSignalBlocker block(cbSetDTR);
        cbSetDTR->setChecked(on);
    });
    connect(&job, &ScriptJob::RtsSet, this, [this](bool on) {
        const QSignalBlocker block(cbSetRTS);
        cbSetRTS->setChecked(on);
    });
    connect(&job, &ScriptJob::Ended, this, &TMainForm::ScriptEnded);
    // Not inside the run's own signal: the job goes once it has returned.
    connect(&job, &ScriptJob::ThreadEnded, this, [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (script_ && script_->Finished()) {
                    script_.reset();
                    SetScriptMenu();
                }
            },
            Qt::QueuedConnection);
    });
}

void TMainForm::ScriptLinesBack() {
    const bool open = BComPort1.IsOpen();
    cbSetDTR->setEnabled(open);
    cbSetRTS->setEnabled(open);
    SetScriptMenu();
}

void TMainForm::CutScript(const QString& failedWhy) {
    if (!ScriptRunning()) {
        return;
    }
    script_->Cut(failedWhy);
    ScriptLinesBack();
    StatusBar1->SetSimpleText(failedWhy.isEmpty()
                                  ? tr("脚本已停止：%1").arg(script_->Name())
                                  : tr("脚本失败：%1: %2").arg(script_->Name(), failedWhy));
}

void TMainForm::ScriptEnded(script::ScriptOutcome::Kind kind, const QString& message) {
    ScriptLinesBack();
    switch (kind) {
    case script::ScriptOutcome::Kind::Ended:
        StatusBar1->SetSimpleText(tr("脚本已结束：%1").arg(script_->Name()));
        break;
    case script::ScriptOutcome::Kind::Stopped:
        StatusBar1->SetSimpleText(tr("脚本已停止：%1").arg(script_->Name()));
        break;
    case script::ScriptOutcome::Kind::Failed:
        StatusBar1->SetSimpleText(tr("脚本失败：%1").arg(message));
        break;
    }
}

void TMainForm::EndScriptForClose() {
    if (!script_) {
        return;
    }
    CutScript();
    // The job goes while events run here, once its thread has ended.
    QElapsedTimer waited;
    waited.start();
    while (script_ && !script_->Finished() && waited.elapsed() < kCloseWaitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    if (script_ && !script_->Finished()) {
        // Its thread is inside one library call that does not end: joining
        // it would hang the window. Nothing of it reaches the line any more.
        ScriptJob::Abandon(std::move(script_));
    }
    script_.reset();
}
