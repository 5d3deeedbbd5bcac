// The terminal window: the console the operator reads, with its own input
// line. Created once at start-up and never destroyed, so its memo keeps the
// text received since start-up (or its last clearing, up to its line limit)
// while it is hidden.
//
// It opens at its form's size; the operator may resize or maximise it (the
// memo grows with it), and its size and place are kept in the program's
// settings for the next run. Ctrl+F finds text in the memo. None of this
// writes to the port.
#pragma once

#include "windows/base/LinkedForm.h"

class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

class Tterminal_window : public vcl::LinkedForm {
    Q_OBJECT
public:
    explicit Tterminal_window(QWidget* parent = nullptr);

    // The memo keeps at most this many lines (the main console's scrollback).
    void SetScrollbackLines(int lines);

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

    // Find in the memo: the line Ctrl+F opens at the bottom left; Enter
    // finds the next match (Shift+Enter the one before), from the memo's
    // cursor, round the end; Esc closes it.
    QLineEdit* FindEdit;
    void ShowFind();
    // Selects and shows the next match; false when there is none.
    bool FindNext(bool backwards = false);

protected:
    void FormShow() override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void PlaceControls();
};

extern Tterminal_window* terminal_window;
