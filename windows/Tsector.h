// Defect sectors at level 9: add a sector to the lists or remove it, or work
// on the whole list. Stays open for any number of commands; only its close
// button or close box closes it (Esc does not).
#pragma once

#include "windows/base/FormSlot.h"
#include "windows/base/LinkedForm.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class Tsector : public vcl::LinkedForm {
    Q_OBJECT
public:
    explicit Tsector(QWidget* parent = nullptr);

    // The form's hint; hints are off for this window, so it is never shown.
    const QString Hint;

    QGroupBox* GroupBox2;
    QLabel* Label2;
    QLineEdit* Edit1; // sector
    QGroupBox* GroupBox1;
    QRadioButton* RadioButton1; // ",A"
    QRadioButton* RadioButton2; // ",B"
    QRadioButton* RadioButton3; // ",F"
    QPushButton* Button1;       // "应用"
    QPushButton* Button3;       // "关闭"
    QGroupBox* GroupBox3;
    QPushButton* Button4; // "重新初始化"
    QPushButton* Button2; // "消除所有缺陷"

    // Each stops at a failed write, leaving the controls as they were.
    void Button1Click();
    void Button4Click();
    void Button2Click();
    void Button3Click();

protected:
    // Every opening: level 9, an empty entry with the focus, first choice.
    void FormActivate() override;
};

extern vcl::FormSlot<Tsector> sector;
