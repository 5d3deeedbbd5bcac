// The session log as the window shows it (the session keeps its lifecycle):
// a failure shown once while the connection goes on, and the "文件" menu's
// item that opens the folder of logs.
#include "app/StatusLine.h"
#include "app/TMainForm.h"
#include "sessionlog/LogFolder.h"
#include "windows/base/Vcl.h"

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QUrl>

#include <stdexcept>

void TMainForm::N41Click() {
    const sessionlog::LogPlace place = sessionlog::DefaultPlace();
    const std::string& folder = place.folder;
    std::string error;
    if (!sessionlog::MakeFolder(folder, error)) {
        error = folder.empty() && !place.note.empty() ? place.note : error;
        throw std::runtime_error(tr("会话日志文件夹无法创建：").toStdString() + error);
    }
    const QString path = QFile::decodeName(folder.c_str());
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        throw std::runtime_error(
            tr("没有文件管理器可以打开会话日志文件夹（%1）").arg(path).toStdString());
    }
}

void TMainForm::SessionLogFailed(const QString& message) {
    StatusBar1->SetSimpleText(tr("会话日志已停止：%1").arg(message));
    vcl::ShowErrorText(tr("会话日志已停止，本次连接不再记录，连接照常继续。\n%1").arg(message));
}
