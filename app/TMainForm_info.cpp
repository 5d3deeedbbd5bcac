// The help menu's information windows, the hidden command list menu and the
// hidden file items. None of them writes to the drive; the command list has
// no storage behind it, so its items that would edit or save it do nothing.
#include "app/TMainForm.h"
#include "windows/TAboutBox.h"
#include "windows/TForm7.h"
#include "windows/Tcommand.h"
#include "windows/Tcommand2.h"
#include "windows/base/Vcl.h"

#include <QAction>
#include <QFileDialog>

#include <utility>

QFileDialog* TMainForm::SaveDialog1() {
    if (!saveDialog_) {
        saveDialog_ = new QFileDialog(this);
        saveDialog_->setObjectName(QStringLiteral("SaveDialog1"));
        saveDialog_->setWindowTitle(tr("保存命令文件"));
        saveDialog_->setAcceptMode(QFileDialog::AcceptSave);
        saveDialog_->setNameFilters({tr("命令文件 (*.cmd)"), tr("文本文件 (*.txt)")});
    }
    return saveDialog_;
}

void TMainForm::N19Click() {
    ShowWindowItem("N19Click", Form7);
}

void TMainForm::About1Click() {
    ShowWindowItem("About1Click", AboutBox);
}

void TMainForm::N22Click() {
    ShowWindowItem("N22Click", command);
}

void TMainForm::N24Click() {}

void TMainForm::N23Click() {
    ShowWindowItem("N23Click", command2);
}

void TMainForm::N27Click() {}

void TMainForm::Open1Click() {
    // The dialog runs, but nothing uses the file chosen in it.
    OpenDialog1()->exec();
}

void TMainForm::Save1Click() {}
