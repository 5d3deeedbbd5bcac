// The two RAM download commands of the main window. The transfer itself is
// download::RamDownload; this file shows it to the operator and keeps the
// line to it: from the opening command to the end, nothing else may write
// to the port, so every control that would is disabled and comes back as it
// was (DTR and RTS too: they may power the level adapter). The window stays
// live between blocks: each transmit-empty event of the worker posts a poll
// to the UI thread, and a single-shot timer polls when the engine next has
// work (the end of the pause between blocks, or the drain limit so that a
// port that never drains ends the download). "停止" ends it between blocks.
// Closing the window meanwhile is put off until the download has ended.
#include "app/StatusLine.h"
#include "app/TMainForm.h"
#include "app/UnshownFiles.h"
#include "download/DownloadMembers.h"
#include "windows/base/Vcl.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <chrono>

namespace {

const QString kCancelledText = QStringLiteral("下载已取消");
const QString kStoppedText = QStringLiteral("下载已停止");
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
    void Write(std::string_view bytes) override {
        try {
            port_.SendText(bytes);
        } catch (const serial::EComPort& e) {
            if (e.Kind() == serial::PortError::DeviceLost) {
                throw download::PortGone(e.what());
            }
            throw;
        }
    }

private:
    serial::TBComPort& port_;
};

} // namespace

void TMainForm::WireDownload() {
    downloadPort_ = std::make_unique<MainPort>(BComPort1);
    downloadTimer_ = new QTimer(this);
    downloadTimer_->setSingleShot(true);
    downloadTimer_->setTimerType(Qt::PreciseTimer);
    connect(downloadTimer_, &QTimer::timeout, this,
            [this] { vcl::Guard([this] { PollDownload(); }); });
    btnStop->setToolTip(QStringLiteral("在当前数据块之后停止发送。驱动器仍在等待文件的其余部分"));
    connect(btnStop, &QPushButton::clicked, this,
            [this] { vcl::Guard([this] { btnStopClick(); }); });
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

void TMainForm::btnStopClick() {
    if (!download_ || download_->GetState() != download::RamDownload::State::Sending) {
        return;
    }
    download_->Stop();
    EndDownload();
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
    ProgressBar1->resetFormat();
    ProgressBar1->show();
    btnStop->show();

    download_->Begin(member.kind);
    if (download_->GetState() != download::RamDownload::State::AwaitingFile) {
        FinishDownload();
        return;
    }
    const QByteArray path = PickDownloadFile();
    // The port may have gone while a dialog was open.
    if (download_->GetState() != download::RamDownload::State::AwaitingFile) {
        return;
    }
    if (path.isEmpty()) {
        download_->Cancel();
        EndDownload();
        return;
    }
    download_->Start(path.toStdString());
    if (download_->GetState() != download::RamDownload::State::Sending) {
        FinishDownload();
        return;
    }
    ProgressBar1->setRange(0, download_->BlockCount());
    btnStop->setEnabled(true);
    ShowDownloadProgress();
    ArmDownloadTimer();
}

QByteArray TMainForm::PickDownloadFile() {
    const int picked = OpenDialog1->exec();
    // A completion list still open when a typed name was confirmed would
    // outlive the dialog.
    for (QCompleter* completer : OpenDialog1->findChildren<QCompleter*>()) {
        if (completer->popup()) {
            completer->popup()->hide();
        }
    }
    const QStringList files = OpenDialog1->selectedFiles();
    if (picked == QDialog::Accepted && !files.isEmpty()) {
        return QFile::encodeName(files.front());
    }
    if (download_->GetState() != download::RamDownload::State::AwaitingFile) {
        return {};
    }
    // The operator may have looked in vain for a file the dialog leaves out.
    const QByteArray dir = QFile::encodeName(OpenDialog1->directory().absolutePath());
    std::vector<QByteArray> names;
    for (const QByteArray& name : UnshownFileNames(dir)) {
        // Its name must reach the header whole.
        if (commands::DownloadBaseName(name.toStdString()) == name.toStdString()) {
            names.push_back(name);
        }
    }
    if (names.empty()) {
        return {};
    }
    QStringList items;
    for (const QByteArray& name : names) {
        items << ShowableName(name);
    }
    QInputDialog ask(this);
    ask.setObjectName(QStringLiteral("UnshownFiles"));
    ask.setWindowTitle(vcl::kTitle);
    ask.setLabelText(
        QStringLiteral(
            "The folder \"%1\" holds files that the file dialog cannot show: their names are "
            "not valid in the system's encoding (UTF-8), as with names unpacked from a Windows "
            "archive. Choose one to send under its name exactly as it is stored, or cancel; to "
            "see the file in the dialog, rename it (for example: convmv -f GBK -t UTF-8 "
            "--notest NAME).")
            .arg(ShowableName(dir)));
    ask.setComboBoxItems(items);
    ask.setComboBoxEditable(false);
    for (QLabel* label : ask.findChildren<QLabel*>()) {
        label->setWordWrap(true);
    }
    ask.resize(480, ask.sizeHint().height());
    unshownFiles_ = &ask;
    const int chosen = ask.exec();
    unshownFiles_ = nullptr;
    const auto index = items.indexOf(ask.textValue());
    if (chosen != QDialog::Accepted || index < 0) {
        return {};
    }
    return dir + '/' + names[static_cast<std::size_t>(index)];
}

void TMainForm::PollDownload() {
    if (!download_ || download_->GetState() != download::RamDownload::State::Sending) {
        return;
    }
    download_->Poll();
    ShowDownloadProgress();
    if (download_->Running()) {
        ArmDownloadTimer();
    } else {
        FinishDownload();
    }
}

void TMainForm::ShowDownloadProgress() {
    ProgressBar1->setValue(download_->BlocksSent());
    const QString text = Text(download::ProgressText(download_->Progress()));
    ProgressBar1->setFormat(text);
    ProgressBar1->setToolTip(text);
}

void TMainForm::ArmDownloadTimer() {
    const auto at = download_->WakeAt();
    if (!at) {
        downloadTimer_->stop();
        return;
    }
    using namespace std::chrono;
    // One millisecond past it: the engine acts only once the time has come.
    const auto left =
        ceil<milliseconds>(*at - download::RamDownload::Clock::now()) + milliseconds(1);
    downloadTimer_->start(static_cast<int>(std::max<milliseconds::rep>(left.count(), 0)));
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
    rtsWasEnabled_ = cbSetRTS->isEnabled();
    dtrWasEnabled_ = cbSetDTR->isEnabled();
    cbSetRTS->setEnabled(false);
    cbSetDTR->setEnabled(false);
    writersLocked_ = true;
}

// Back to the connected state. After a lost port the connection's own
// handling goes on to the idle state.
void TMainForm::UnlockPortWriters() {
    for (QObject* control : PortWriters()) {
        SetEnabled(control, true);
    }
    btnConnect->setEnabled(false);
    cbSetRTS->setEnabled(rtsWasEnabled_);
    cbSetDTR->setEnabled(dtrWasEnabled_);
    writersLocked_ = false;
    if (Edit1->isVisible()) {
        Edit1->setFocus();
    }
}

void TMainForm::EndDownload() {
    if (!writersLocked_) {
        return;
    }
    downloadTimer_->stop();
    UnlockPortWriters();
    ProgressBar1->hide();
    btnStop->setEnabled(false);
    btnStop->hide();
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
    case download::RamDownload::State::Stopped:
        StatusBar1->SetSimpleText(kStoppedText);
        break;
    default:
        StatusBar1->SetSimpleText(kFailedText);
        if (!download_->PortLost()) {
            vcl::ShowErrorText(QString::fromStdString(download_->ErrorText()));
        }
        break;
    }
}

// The worker reports the loss too, but later; the first report counts and
// the second finds the port closed.
void TMainForm::FinishDownload() {
    EndDownload();
    if (download_->PortLost()) {
        PortLost(serial::PortError::DeviceLost, DeviceGoneText());
    }
}

void TMainForm::AbortDownload(const QString& reason) {
    if (!DownloadRunning()) {
        return;
    }
    download_->Abort(reason.toStdString());
    EndDownload();
    // Nobody is waiting for a file any more.
    if (OpenDialog1->isVisible()) {
        OpenDialog1->reject();
    }
    if (unshownFiles_) {
        unshownFiles_->reject();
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
