// Base of every window other than the main one: created once (at start-up,
// or when first used: FormSlot), hidden between showings, shown modally.
//
// ShowModal runs FormShow, then FormActivate, once each per showing, then
// waits until the window closes. Coming back from a window shown on top of
// this one runs neither again. An exception escaping either handler is shown
// in the error box and the window opens all the same. UI thread only.
#pragma once

#include <QDialog>

#include <functional>

class QAbstractButton;

namespace vcl {

class ModalForm : public QDialog {
    Q_OBJECT
public:
    enum class BorderIcons { CloseBox, None };

    // A fixed-size dialog centred on the screen, with a close box or none.
    explicit ModalForm(BorderIcons icons = BorderIcons::CloseBox, QWidget* parent = nullptr);

    // Returns QDialog::Accepted or QDialog::Rejected, as the window ended.
    int ShowModal();

    // Enter presses the default button, Esc the cancel button; without one,
    // the key does nothing. Buttons without these roles never react to Enter.
    void SetDefaultButton(QAbstractButton* button);
    void SetCancelButton(QAbstractButton* button);

    // The usual pair: ok is the default button; a click runs onOk (guarded)
    // and then ends the window with Accepted whatever became of the handler,
    // as a button's modal result does. cancel is the cancel button and runs
    // onCancel (guarded), which closes the window.
    void SetOkCancel(QAbstractButton* ok, std::function<void()> onOk, QAbstractButton* cancel,
                     std::function<void()> onCancel);

    // Fixes the client size and centres the window on the screen. Where a
    // translated text does not fit the layout, its control and the window
    // grow wider (FitTexts); where every text fits, nothing moves.
    void SetClientSize(int width, int height);

protected:
    virtual void FormShow() {}
    virtual void FormActivate() {}

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void CentreOnScreen();

private:
    BorderIcons icons_;
    QAbstractButton* defaultButton_ = nullptr;
    QAbstractButton* cancelButton_ = nullptr;
};

} // namespace vcl
