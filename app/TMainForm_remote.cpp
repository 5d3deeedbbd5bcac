// Other programs at the drive: the socket the session serves them on
// (session/RemoteService.h), their count on the status line and a short
// note in the consoles as each comes and goes; the session log says more.
#include "app/PortBox.h"
#include "app/StatusLine.h"
#include "app/TMainForm.h"
#include "session/RemoteService.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>

bool TMainForm::ServeRemote(const remote::ListenSpec& spec, QString& error) {
    auto service = std::make_unique<session::RemoteService>(*session_);
    const QString port =
        cbPort->currentIndex() < 0 ? QString() : portBox_->PortName(cbPort->currentText());
    if (!service->Listen(spec, port, error)) {
        return false;
    }
    remote_ = std::move(service);
    const remote::RemoteServer& server = remote_->Server();

    // Fixed: a count never takes room from the lamps or widens the window.
    RemoteCount = new QLabel(StatusBar1);
    RemoteCount->setObjectName(QStringLiteral("RemoteCount"));
    RemoteCount->setFixedWidth(
        RemoteCount->fontMetrics().horizontalAdvance(tr("远程：%1").arg(99)) + 8);
    RemoteCount->setToolTip(remote::Describe(server.Serving()));
    StatusBar1->addPermanentWidget(RemoteCount);
    ShowRemoteCount(0);

    connect(&server, &remote::RemoteServer::clientCountChanged, this, &TMainForm::ShowRemoteCount);
    connect(&server, &remote::RemoteServer::clientArrived, this,
            [this](int client, const QString& peer) {
                NoteInConsoles(tr("远程客户端 %1 已连接（%2）").arg(client).arg(peer));
            });
    connect(&server, &remote::RemoteServer::clientLeft, this,
            [this](int client) { NoteInConsoles(tr("远程客户端 %1 已断开").arg(client)); });
    return true;
}

void TMainForm::ShowRemoteCount(int count) {
    RemoteCount->setText(tr("远程：%1").arg(count));
}

void TMainForm::NoteInConsoles(const QString& text) {
    // Both consoles show the one buffer.
    Memo1->Buffer()->AppendLine((QStringLiteral("-- ") + text).toStdString(),
                                console::LineKind::Note, QDateTime::currentMSecsSinceEpoch());
}
