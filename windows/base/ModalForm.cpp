/*
 * Sets up a fixed-size modal dialog whose close box, keys and start follow its BorderIcons and its
 * default and cancel buttons. ShowModal settles which push buttons react to Enter, runs the two
 * show handlers each under Guard, centres the window and then blocks in exec. keyPressEvent routes
 * Esc and Enter to the cancel and default buttons, and closeEvent refuses a frame close when there
 * is no close box.
 */
#include "windows/base/ModalForm.h"

#include "windows/base/FitTexts.h"
#include "windows/base/Vcl.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

namespace vcl {

ModalForm::ModalForm(BorderIcons icons, QWidget* parent) : QDialog(parent), icons_(icons) {
    // With CustomizeWindowHint, the frame shows only the hints named here, so no minimise,
    // maximise or close button appears unless the close hints are added below.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (icons == BorderIcons::CloseBox) {
        flags |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
    }
    setWindowFlags(flags);
    setModal(true);
}

int ModalForm::ShowModal() {
    // Only the default button reacts to Enter, as on the original toolkit.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(button == defaultButton_);
    }
    Guard([this] { FormShow(); });
    Guard([this] { FormActivate(); });
    CentreOnScreen();
    return exec();
}

void ModalForm::SetDefaultButton(QAbstractButton* button) {
    defaultButton_ = button;
    if (auto* push = qobject_cast<QPushButton*>(button)) {
        push->setDefault(true);
    }
}

void ModalForm::SetCancelButton(QAbstractButton* button) {
    cancelButton_ = button;
}

void ModalForm::SetOkCancel(QAbstractButton* ok, std::function<void()> onOk,
                            QAbstractButton* cancel, std::function<void()> onCancel) {
    SetDefaultButton(ok);
    SetCancelButton(cancel);
    connect(ok, &QAbstractButton::clicked, this, [this, onOk] {
        Guard(onOk);
        done(QDialog::Accepted);
    });
    connect(cancel, &QAbstractButton::clicked, this, [onCancel] { Guard(onCancel); });
}

void ModalForm::SetClientSize(int width, int height) {
    setFixedSize(width, height);
    // The layout was drawn for the source texts and stays as drawn for them.
    if (TextsTranslated()) {
        // FitTexts returns the growth in pixels: a 400-wide form whose texts need 30 more becomes
        // 430 wide, with its height unchanged.
        if (const int grown = FitTexts(this)) {
            setFixedSize(width + grown, height);
        }
    }
    CentreOnScreen();
}

void ModalForm::CentreOnScreen() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void ModalForm::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        // Esc is accepted even without an enabled cancel button, so QDialog's own Esc handling
        // never rejects the window.
        if (cancelButton_ && cancelButton_->isEnabled()) {
            cancelButton_->click();
        }
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (defaultButton_ && defaultButton_->isEnabled()) {
            defaultButton_->click();
        }
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void ModalForm::closeEvent(QCloseEvent* event) {
    // A window without a close box cannot be closed from its frame; the
    // program closes it by calling done()/reject(), which bypasses this.
    if (icons_ == BorderIcons::None && event->spontaneous()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace vcl
