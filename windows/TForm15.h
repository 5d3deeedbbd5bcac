// Reads or writes a run of sectors at level 9. Each opening enters the level
// and resets the entries and the choice twice (show, then activation); the
// check box keeps its state. Stays open for any number of commands; only its
// close button or close box closes it (Esc does not).
#pragma once

#include "windows/base/FormSlot.h"
#include "windows/base/LinkedForm.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

class TForm15 : public vcl::LinkedForm {
    Q_OBJECT
public:
    explicit TForm15(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* Edit1; // first sector
    QLabel* Label2;
    QLineEdit* Edit2; // number of sectors
    QGroupBox* GroupBox2;
    QRadioButton* RadioButton1; // "读"
    QRadioButton* RadioButton2; // "记录"
    QGroupBox* GroupBox3;
    QCheckBox* CheckBox2;      // adds the field "1"
    QToolButton* SpeedButton1; // "执行"
    QToolButton* SpeedButton3; // "终端"
    QToolButton* SpeedButton2; // "关闭"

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

extern vcl::FormSlot<TForm15> Form15;
