// Long read or write of one sector at level 2. Each opening enters the level
// and resets the choice and the entry twice (show, then activation). Stays
// open for any number of commands; only its close button or close box
// closes it (Esc does not).
#pragma once

#include "windows/base/FormSlot.h"
#include "windows/base/LinkedForm.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

class TForm16 : public vcl::LinkedForm {
    Q_OBJECT
public:
    explicit TForm16(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* Edit1;           // sector
    QRadioButton* RadioButton1; // "读"
    QRadioButton* RadioButton2; // "记录"
    QToolButton* SpeedButton1;  // "执行"
    QToolButton* SpeedButton3;  // "终端"
    QToolButton* SpeedButton2;  // "关闭"

    void SpeedButton1Click();
    // The terminal window over this one; coming back resets nothing.
    void SpeedButton3Click();
    void SpeedButton2Click();

protected:
    void FormShow() override;
    void FormActivate() override;

private:
    // Stops at a failed write, leaving the controls as they were.
    void EnterLevelAndReset();
};

extern vcl::FormSlot<TForm16> Form16;
