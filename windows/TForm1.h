// The factory test dialog: sends "/T" and the test number typed by the
// operator. No title-bar buttons and no default or cancel button, so Enter
// and Esc do nothing; only its two buttons leave it.
#pragma once

#include "windows/base/FormSlot.h"
#include "windows/base/LinkedForm.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TForm1 : public vcl::LinkedForm {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    QLabel* Label1;
    // Selects its whole text when it gets the focus other than by a mouse
    // click, so that typing replaces the space a previous send left there.
    QLineEdit* Edit1;
    QPushButton* Button1; // "确定"
    QPushButton* Button2; // "取消"

    // While connected: "/T" CR, then "T" + Edit1 + CR, then Edit1 becomes
    // one space. Closes the window; a failed write leaves it open.
    void Button1Click();
    void Button2Click();
};

extern vcl::FormSlot<TForm1> Form1;
