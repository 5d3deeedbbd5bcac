// The session log of each connection: made at connect, closed at disconnect
// or when the device is lost, a failure shown once while the connection goes
// on; and the "文件" menu's item that opens the folder of logs.
#include "app/StatusLine.h"
#include "app/TMainForm.h"
#include "serial/ComPortTypes.h"
#include "sessionlog/LogFolder.h"
#include "sessionlog/SessionLog.h"
#include "windows/base/Vcl.h"

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <stdexcept>

void TMainForm::WireSessionLog() {
    connect(N41, &QAction::triggered, this, [this] { vcl::Guard([this] { N41Click(); }); });
}

void TMainForm::N41Click() {
    const sessionlog::LogPlace place = sessionlog::DefaultPlace();
    const std::string& folder = place.folder;
    std::string error;
    if (!sessionlog::MakeFolder(folder, error)) {
        error = folder.empty() && !place.note.empty() ? place.note : error;
        throw std::runtime_error("会话日志文件夹无法创建：" + error);
    }
    const QString path = QFile::decodeName(folder.c_str());
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        throw std::runtime_error(
            QStringLiteral("没有文件管理器可以打开会话日志文件夹（%1）").arg(path).toStdString());
    }
}

void TMainForm::PrepareSessionLog() {
    // A log made for a connect that then failed, or kept across a gap.
    CloseSessionLog();
    if (options_.noLog) {
        return;
    }
    sessionlog::SessionLogOptions log;
    log.folder = sessionlog::DefaultFolder();
    log.port = BComPort1.Port();
    log.rate = std::to_string(serial::BaudRateValue(BComPort1.BaudRate()));
    sessionLog_ = std::make_shared<sessionlog::SessionLog>(std::move(log));
    BComPort1.SetLineTap(sessionLog_);
}

void TMainForm::StartSessionLog() {
    if (!sessionLog_) {
        return;
    }
    // Runs on the log's writer thread.
    auto failed = [this](const std::string& message) {
        const QString text = QString::fromStdString(message);
        QMetaObject::invokeMethod(
            this, [this, text] { SessionLogFailed(text); }, Qt::QueuedConnection);
    };
    sessionLog_->SetFailureHandler(failed);
    // Root with another user's home logs elsewhere or not at all: say which.
    const sessionlog::LogPlace place = sessionlog::DefaultPlace();
    std::string error;
    if (!sessionLog_->Start(error)) {
        // After the connect handler has finished: the box waits for it.
        failed(place.folder.empty() && !place.note.empty() ? place.note : error);
        return;
    }
    const QString path = QFile::decodeName(sessionLog_->TextPath().c_str());
    const QString name = place.note.empty() ? QFileInfo(path).fileName() : path;
    StatusBar1->SetSimpleText(
        QStringLiteral("%1 — 会话日志：%2").arg(StatusBar1->SimpleText(), name));
}

void TMainForm::SessionLogFailed(const QString& message) {
    StatusBar1->SetSimpleText(QStringLiteral("会话日志已停止：%1").arg(message));
    vcl::ShowErrorText(
        QStringLiteral("会话日志已停止，本次连接不再记录，连接照常继续。\n%1").arg(message));
}

void TMainForm::MarkSessionLogGap(const QString& reason) {
    if (sessionLog_) {
        sessionLog_->MarkGap(reason.toStdString());
    }
}

void TMainForm::ResumeSessionLog(const QString& note) {
    if (sessionLog_) {
        sessionLog_->Resume(note.toStdString());
    }
}

void TMainForm::CloseSessionLog() {
    if (!sessionLog_) {
        return;
    }
    sessionLog_->Close();
    sessionLog_.reset();
    if (!BComPort1.IsOpen()) {
        BComPort1.SetLineTap(nullptr);
    }
}

void TMainForm::DetachSessionLog() {
    if (sessionLog_) {
        sessionLog_->SetFailureHandler({});
    }
}
