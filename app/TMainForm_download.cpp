// The two RAM download commands of the main window. The session runs the
// transfer on its writer thread and its write gate keeps the line to it;
// this file asks for the file and shows the transfer: from the opening
// command to the end every control that would write is disabled and comes
// back as it was (DTR and RTS too: they may power the level adapter).
// "停止" ends it after the block on the line. Closing the window meanwhile is
// put off until the download has ended.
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
#include <QCoreApplication>
#include <QDateTime>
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

// Translated where shown: the language is in force only once the
// application runs.
QString Tr(const char* text) {
    return QCoreApplication::translate("TMainForm", text);
}
const char* const kCancelledText = QT_TRANSLATE_NOOP("TMainForm", "下载已取消");
const char* const kStoppedText = QT_TRANSLATE_NOOP("TMainForm", "下载已停止");
const char* const kFailedText = QT_TRANSLATE_NOOP("TMainForm", "下载失败");
const char* const kCloseLaterText =
    QT_TRANSLATE_NOOP("TMainForm", "正在下载，传输结束后程序将关闭");
// After a cancel or a stop the drive's loader still waits for the file it
// was announced, and takes the next command typed as part of it.
const char* const kDriveWaitsText = QT_TRANSLATE_NOOP(
    "TMainForm", "驱动器仍在等待文件：发送其他命令前，请给驱动器断电再上电，或等待其加载程序超时");

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The progress text's few words in the language in force; its numbers and
// units stay.
QString ShownProgress(QString text) {
    //: Progress bar: before the time left of a download
    text.replace(QStringLiteral(", 剩余 "), Tr(QT_TRANSLATE_NOOP("TMainForm", ", 剩余 ")));
    //: Progress bar: time left, "N days M hours"
    text.replace(QStringLiteral(" 天 "), Tr(QT_TRANSLATE_NOOP("TMainForm", " 天 ")));
    text.replace(QStringLiteral(" 小时"), Tr(QT_TRANSLATE_NOOP("TMainForm", " 小时")));
    return text;
}

void SetEnabled(QObject* control, bool enabled) {
    if (auto* action = qobject_cast<QAction*>(control)) {
        action->setEnabled(enabled);
    } else if (auto* widget = qobject_cast<QWidget*>(control)) {
        widget->setEnabled(enabled);
    }
}

} // namespace

void TMainForm::WireDownload() {
    btnStop->setToolTip(tr("在当前数据块之后停止发送。驱动器仍在等待文件的其余部分"));
    connect(btnStop, &QPushButton::clicked, this,
            [this] { vcl::Guard([this] { btnStopClick(); }); });
}

void TMainForm::overley1Click() {
    RunDownload(download::kOverlayMember);
}

void TMainForm::CERT1Click() {
    RunDownload(download::kCertTableMember);
}

void TMainForm::btnStopClick() {
    session_->StopDownload();
}

void TMainForm::RunDownload(const download::DownloadMember& member) {
    if (const session::Refusal refusal = session_->BeginDownload(member.kind);
        refusal != session::Refusal::None) {
        SayLineHeld(refusal);
        return;
    }
    downloadMember_ = &member;
    LockPortWriters();
    StatusBar1->SetSimpleText(Tr(member.startText.data()));
    ProgressBar1->setRange(0, 0); // busy until the file gives the block count
    ProgressBar1->resetFormat();
    ProgressBar1->show();
    btnStop->show();

    const QByteArray path = PickDownloadFile();
    // The opening command may have failed, or the port gone, meanwhile.
    if (!session_->DownloadRunning()) {
        return;
    }
    if (path.isEmpty()) {
        session_->CancelDownload();
        return;
    }
    session_->StartDownload(path.toStdString());
}

QByteArray TMainForm::PickDownloadFile() {
    const int picked = OpenDialog1()->exec();
    // A completion list still open when a typed name was confirmed would
    // outlive the dialog.
    for (QCompleter* completer : OpenDialog1()->findChildren<QCompleter*>()) {
        if (completer->popup()) {
            completer->popup()->hide();
        }
    }
    const QStringList files = OpenDialog1()->selectedFiles();
    if (picked == QDialog::Accepted && !files.isEmpty()) {
        return QFile::encodeName(files.front());
    }
    if (!session_->DownloadRunning()) {
        return {};
    }
    // The operator may have looked in vain for a file the dialog leaves out.
    const QByteArray dir = QFile::encodeName(OpenDialog1()->directory().absolutePath());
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
        //: %1: a folder; convmv is a command and stays as it is
        tr("The folder \"%1\" holds files that the file dialog cannot show: their names are "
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

void TMainForm::ShowDownloadProgress(int blocksSent, int blockCount,
                                     const download::TransferProgress& progress) {
    if (!writersLocked_) {
        return;
    }
    if (ProgressBar1->maximum() != blockCount) {
        ProgressBar1->setRange(0, blockCount);
    }
    ProgressBar1->setValue(blocksSent);
    const QString text = ShownProgress(Text(download::ProgressText(progress)));
    ProgressBar1->setFormat(text);
    ProgressBar1->setToolTip(text);
    btnStop->setEnabled(session_->DownloadSending());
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
            RunScript1,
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

void TMainForm::DownloadEnded(const session::DownloadEnd& end) {
    if (!writersLocked_) {
        // A script's download, which closing the window waited for.
        if (closeAfterDownload_) {
            closeAfterDownload_ = false;
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        }
        return;
    }
    UnlockPortWriters();
    ProgressBar1->hide();
    btnStop->setEnabled(false);
    btnStop->hide();
    if (closeAfterDownload_) {
        closeAfterDownload_ = false;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
    switch (end.state) {
    case download::RamDownload::State::Done:
        StatusBar1->SetSimpleText(Tr(downloadMember_->endText.data()));
        break;
    case download::RamDownload::State::Cancelled:
        SayDriveStillWaits(Tr(kCancelledText));
        break;
    case download::RamDownload::State::Stopped:
        SayDriveStillWaits(Tr(kStoppedText));
        break;
    default:
        StatusBar1->SetSimpleText(Tr(kFailedText));
        if (!end.portLost) {
            vcl::ShowErrorText(QString::fromStdString(end.error));
        }
        break;
    }
    // Nobody is waiting for a file any more.
    if (openDialog_ && openDialog_->isVisible()) {
        openDialog_->reject();
    }
    if (unshownFiles_) {
        unshownFiles_->reject();
    }
}

void TMainForm::SayDriveStillWaits(const QString& ended) {
    StatusBar1->SetSimpleText(ended + QStringLiteral(" — ") + Tr(kDriveWaitsText));
    //: A note in the console: %1 how the download ended, %2 what the drive waits for
    const QString note = tr("-- %1：%2").arg(ended, Tr(kDriveWaitsText));
    Memo1->Buffer()->AppendLine(note.toStdString(), console::LineKind::Note,
                                QDateTime::currentMSecsSinceEpoch());
}

bool TMainForm::DeferCloseForDownload() {
    if (!session_->DownloadRunning()) {
        return false;
    }
    closeAfterDownload_ = true;
    StatusBar1->SetSimpleText(Tr(kCloseLaterText));
    return true;
}
