// The notice shown before the first connect of a run: the program's picture
// with its disclaimer, no frame, closed only by its timer.
#pragma once

#include "windows/base/FormSlot.h"
#include "windows/base/ModalForm.h"

class QLabel;
class QTimer;

class TForm17 : public vcl::ModalForm {
    Q_OBJECT
public:
    explicit TForm17(QWidget* parent = nullptr);

    QLabel* Image1;
    // Runs from creation with a period of 5000 ms and is never restarted, so
    // a showing lasts until the next tick: at most one period.
    QTimer* Timer1;

    void Timer1Timer();
};

extern vcl::FormSlot<TForm17> Form17;
