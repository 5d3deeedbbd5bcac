// The whole command list in a grid, with a navigator and three buttons. No
// list is stored anywhere: the grid shows its column titles and no rows, the
// navigator's buttons stay disabled, and the window sends nothing.
#pragma once

#include "windows/base/FormSlot.h"
#include "windows/base/ModalForm.h"

#include <array>

class QFrame;
class QPushButton;
class QTableWidget;
class QToolBar;
class QToolButton;
class QWidget;

class Tcommand2 : public vcl::ModalForm {
    Q_OBJECT
public:
    explicit Tcommand2(QWidget* parent = nullptr);

    QToolBar* ToolBar1;
    // Insert, delete, edit, post and cancel, in this order; with no records
    // behind them they are never enabled (and delete would not ask first).
    QWidget* DBNavigator1;
    std::array<QToolButton*, 5> NavigatorButtons;
    QTableWidget* DBGrid1;
    QFrame* Panel1;
    QPushButton* OKBtn;     // "增加": default, closes with Accepted
    QPushButton* CancelBtn; // "保存": cancel, closes with Rejected
    QPushButton* Button1;   // "关闭": closes with Rejected

    // OKBtn and CancelBtn do nothing themselves; their results close the
    // window after them.
    void OKBtnClick() {}
    void CancelBtnClick() {}
    void Button1Click();
};

extern vcl::FormSlot<Tcommand2> command2;
