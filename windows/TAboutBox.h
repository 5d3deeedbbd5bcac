// The About box: the upper part of the program's picture with the version
// and platform lines. Closed by "确定", Enter or the close box; it has no
// cancel button, so Esc leaves it open.
#pragma once

#include "windows/base/FormSlot.h"
#include "windows/base/ModalForm.h"

class QLabel;
class QPushButton;

class TAboutBox : public vcl::ModalForm {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QLabel* Image1; // the picture's upper 89 rows, unscaled
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* OKButton;

    void OKButtonClick();
};

extern vcl::FormSlot<TAboutBox> AboutBox;
