/*
 * Creates each control as a child of parent, names it from the Latin-1 name and places it. Every
 * maker except the label's goes through Placed, which sets the full geometry. A label is only
 * moved to its point and then sized to its caption by adjustSize, so its width follows its text.
 */
#include "windows/base/PlacedControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace vcl {

namespace {

// Returns the same widget, so each maker can create, name and place it in one expression; the
// parent given at creation owns it.
template <class W> W* Placed(W* widget, const char* name, QRect geometry) {
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

} // namespace

QGroupBox* NewGroupBox(QWidget* parent, const char* name, const QString& title, QRect geometry) {
    return Placed(new QGroupBox(title, parent), name, geometry);
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption, QPoint at) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->move(at);
    label->adjustSize();
    return label;
}

QLineEdit* NewEdit(QWidget* parent, const char* name, const QString& text, QRect geometry) {
    return Placed(new QLineEdit(text, parent), name, geometry);
}

QComboBox* NewComboBox(QWidget* parent, const char* name, QRect geometry) {
    return Placed(new QComboBox(parent), name, geometry);
}

QRadioButton* NewRadioButton(QWidget* parent, const char* name, const QString& caption,
                             QRect geometry) {
    return Placed(new QRadioButton(caption, parent), name, geometry);
}

QCheckBox* NewCheckBox(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
    return Placed(new QCheckBox(caption, parent), name, geometry);
}

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
    return Placed(new QPushButton(caption, parent), name, geometry);
}

QToolButton* NewSpeedButton(QWidget* parent, const char* name, const QString& caption,
                            QRect geometry) {
    // QToolButton takes no caption in its constructor, so the text is set after placing.
    auto* button = Placed(new QToolButton(parent), name, geometry);
    button->setText(caption);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace vcl
