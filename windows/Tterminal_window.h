// The terminal window: the console the operator reads, with its own input
// line. Created once at start-up and never destroyed, so its memo keeps all
// text received since start-up (or its last clearing) while it is hidden.
#pragma once

#include "windows/base/ModalForm.h"

class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

class Tterminal_window : public vcl::ModalForm {
    Q_OBJECT
public:
    explicit Tterminal_window(QWidget* parent = nullptr);

    QFrame* Bevel1;
    QLineEdit* Edit1;
    QToolButton* SpeedButton1; // "发送"
    QPlainTextEdit* Memo1;
    QToolButton* SpeedButton2; // "取消"
    QToolButton* SpeedButton3; // "关闭"

    void SpeedButton1Click();
    // A character key in Edit1: CR sends the line as SpeedButton1 does.
    void Edit1KeyPress(char key);
    void SpeedButton2Click();
    void SpeedButton3Click();

protected:
    void FormShow() override;
};

extern Tterminal_window* terminal_window;
