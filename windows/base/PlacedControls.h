// Controls placed at fixed positions, as the dialogs' forms lay them out, and
// the wiring of their click handlers through the error guard. UI thread only.
#pragma once

#include "windows/base/Vcl.h"

#include <QAbstractButton>
#include <QRadioButton>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace vcl {

QGroupBox* NewGroupBox(QWidget* parent, const char* name, const QString& title, QRect geometry);
QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption, QPoint at);
QLineEdit* NewEdit(QWidget* parent, const char* name, const QString& text, QRect geometry);
QComboBox* NewComboBox(QWidget* parent, const char* name, QRect geometry);
QRadioButton* NewRadioButton(QWidget* parent, const char* name, const QString& caption,
                             QRect geometry);
QCheckBox* NewCheckBox(QWidget* parent, const char* name, const QString& caption, QRect geometry);
QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption, QRect geometry);
// A flat speed button: raised only under the mouse, never takes the focus.
QToolButton* NewSpeedButton(QWidget* parent, const char* name, const QString& caption,
                            QRect geometry);

// Runs handler, guarded, on every click of button.
template <class Handler> void OnClick(QAbstractButton* button, Handler handler) {
    QObject::connect(button, &QAbstractButton::clicked, button, [handler] { Guard(handler); });
}

// Runs handler, guarded, whenever button becomes the checked one of its
// group, by the mouse, the keyboard or the program.
template <class Handler> void OnChosen(QRadioButton* button, Handler handler) {
    QObject::connect(button, &QRadioButton::toggled, button, [handler](bool checked) {
        if (checked) {
            Guard(handler);
        }
    });
}

} // namespace vcl
