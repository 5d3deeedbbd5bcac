// The wiring schematic of the level adapter. The window has no border icons
// at all: only its "关闭" button closes it.
#pragma once

#include "windows/base/FormSlot.h"
#include "windows/base/ModalForm.h"

class QLabel;
class QToolButton;

class TForm7 : public vcl::ModalForm {
    Q_OBJECT
public:
    explicit TForm7(QWidget* parent = nullptr);

    QLabel* Image1;            // the schematic, at its own size
    QToolButton* SpeedButton1; // "关闭"

    void SpeedButton1Click();
};

extern vcl::FormSlot<TForm7> Form7;
