// The two RAM download commands of the main window. The transfer itself is
// download::RamDownload; this file shows it to the operator and keeps the
// line to it: from the opening command to the end, nothing else may write
// to the port, so every control that would is disabled and comes back as it
// was. The window stays live between blocks: each transmit-empty event of
// the worker posts a poll to the UI thread, and a single-shot timer polls at
// the drain limit so that a port that never drains ends the download.
// Closing the window meanwhile is put off until the download has ended.
#include "app/StatusLine.h"
#include "app/TMainForm.h"
#include "download/DownloadMembers.h"
#include "windows/base/Vcl.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <chrono>

namespace {

const QString kCancelledText = QStringLiteral("下载已取消");
const QString kFailedText = QStringLiteral("下载失败");
const QString kBusyText = QStringLiteral("正在下载，请等待传输结束");
const QString kCloseLaterText = QStringLiteral("正在下载，传输结束后程序将关闭");

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void SetEnabled(QObject* control, bool enabled) {
    if (auto* action = qobject_cast<QAction*>(control)) {
        action->setEnabled(enabled);
    } else if (auto* widget = qobject_cast<QWidget*>(control)) {
        widget->setEnabled(enabled);
    }
}

// Writes go straight to the main window's port.
class MainPort final : public download::DownloadPort {
public:
    explicit MainPort(serial::TBComPort& port) : port_(port) {}
    void Write(std::string_view bytes) override { port_.SendText(bytes); }

private:
    serial::TBComPort& port_;
};

} // namespace

void TMainForm::WireDownload() {
    downloadPort_ = std::make_unique<MainPort>(BComPort1);
    downloadDeadline_ = new QTimer(this);
    downloadDeadline_->setSingleShot(true);
    downloadDeadline_->setTimerType(Qt::PreciseTimer);
    connect(downloadDeadline_, &QTimer::timeout, this,
            [this] { vcl::Guard([this] { PollDownload(); }); });
    connect(overley1, &QAction::triggered, this,
            [this] { vcl::Guard([this] { overley1Click(); }); });
    connect(CERT1, &QAction::triggered, this, [this] { vcl::Guard([this] { CERT1Click(); }); });
    BComPort1.OnTxEmpty = [this] { BComPort1TxEmpty(); };
}

void TMainForm::overley1Click() {
    RunDownload(download::kOverlayMember);
}

void TMainForm::CERT1Click() {
    RunDownload(download::kCertTableMember);
}

void TMainForm::BComPort1TxEmpty() {
    TxEmptySeen.store(true);
    QMetaObject::invokeMethod(
        this, [this] { vcl::Guard([this] { PollDownload(); }); }, Qt::QueuedConnection);
}

bool TMainForm::DownloadRunning() const {
    return download_ && download_->Running();
}

void TMainForm::RunDownload(const download::DownloadMember& member) {
    if (DownloadRunning()) {
        StatusBar1->SetSimpleText(kBusyText);
        return;
    }
    downloadMember_ = &member;
    download_ = std::make_unique<download::RamDownload>(*downloadPort_, TxEmptySeen,
                                                        BComPort1.OutBufSize());
    LockPortWriters();
    StatusBar1->SetSimpleText(Text(member.startText));
    ProgressBar1->setRange(0, 0); // busy until the file gives the block count
    ProgressBar1->show();

    download_->Begin(member.kind);
    if (download_->GetState() != download::RamDownload::State::AwaitingFile) {
        EndDownload();
        return;
    }
    const int picked = OpenDialog1->exec();
    // A completion list still open when a typed name was confirmed would
    // outlive the dialog.
    for (QCompleter* completer : OpenDialog1->findChildren<QCompleter*>()) {
        if (completer->popup()) {
            completer->popup()->hide();
        }
    }
    // The port may have gone while the dialog was open.
    if (download_->GetState() != download::RamDownload::State::AwaitingFile) {
        return;
    }
    const QStringList files = OpenDialog1->selectedFiles();
    if (picked != QDialog::Accepted || files.isEmpty()) {
        download_->Cancel();
        EndDownload();
        return;
    }
    download_->Start(QFile::encodeName(files.front()).toStdString());
    if (download_->GetState() != download::RamDownload::State::Sending) {
        EndDownload();
        return;
    }
    ProgressBar1->setRange(0, download_->BlockCount());
    ProgressBar1->setValue(0);
    ArmDownloadDeadline();
}

void TMainForm::PollDownload() {
    if (!download_ || download_->GetState() != download::RamDownload::State::Sending) {
        return;
    }
    download_->Poll();
    ProgressBar1->setValue(download_->BlocksSent());
    if (download_->Running()) {
        ArmDownloadDeadline();
    } else {
        EndDownload();
    }
}

void TMainForm::ArmDownloadDeadline() {
    const auto deadline = download_->WakeAt();
    if (!deadline) {
        downloadDeadline_->stop();
        return;
    }
    using namespace std::chrono;
    // One millisecond past it: the limit counts only once it has passed.
    const auto left =
        ceil<milliseconds>(*deadline - download::RamDownload::Clock::now()) + milliseconds(1);
    downloadDeadline_->start(static_cast<int>(std::max<milliseconds::rep>(left.count(), 0)));
}

// The controls that would write to the port; all of them are enabled in
// the connected state, btnConnect aside.
std::vector<QObject*> TMainForm::PortWriters() const {
    return {Send1->menuAction(),
            SMART1->menuAction(),
            N10->menuAction(),
            N28->menuAction(),
            N31->menuAction(),
            N37->menuAction(),
            N20->menuAction(),
            overley1,
            CERT1,
            Edit1,
            btnSend,
            SpeedButton1,
            cbBaudRate,
            btnDisconnect};
}

void TMainForm::LockPortWriters() {
    for (QObject* control : PortWriters()) {
        SetEnabled(control, false);
    }
    btnConnect->setEnabled(false);
    writersLocked_ = true;
}

// Back to the connected state. After a lost port the connection's own
// handling goes on to the idle state.
void TMainForm::UnlockPortWriters() {
    for (QObject* control : PortWriters()) {
        SetEnabled(control, true);
    }
    btnConnect->setEnabled(false);
    writersLocked_ = false;
    if (Edit1->isVisible()) {
        Edit1->setFocus();
    }
}

// Once per download, whichever way it ended: the controls come back as they
// were, then the status line and, for a failure, the error box.
void TMainForm::EndDownload(bool showError) {
    if (!writersLocked_) {
        return;
    }
    downloadDeadline_->stop();
    UnlockPortWriters();
    ProgressBar1->hide();
    if (closeAfterDownload_) {
        closeAfterDownload_ = false;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
    switch (download_->GetState()) {
    case download::RamDownload::State::Done:
        StatusBar1->SetSimpleText(Text(downloadMember_->endText));
        break;
    case download::RamDownload::State::Cancelled:
        StatusBar1->SetSimpleText(kCancelledText);
        break;
    default:
        StatusBar1->SetSimpleText(kFailedText);
        if (showError) {
            vcl::ShowErrorText(QString::fromStdString(download_->ErrorText()));
        }
        break;
    }
}

void TMainForm::AbortDownload(const QString& reason) {
    if (!DownloadRunning()) {
        return;
    }
    download_->Abort(reason.toStdString());
    EndDownload(false);
    // Nobody is waiting for a file any more.
    if (OpenDialog1->isVisible()) {
        OpenDialog1->reject();
    }
}

bool TMainForm::DeferCloseForDownload() {
    if (!DownloadRunning()) {
        return false;
    }
    closeAfterDownload_ = true;
    StatusBar1->SetSimpleText(kCloseLaterText);
    return true;
}
