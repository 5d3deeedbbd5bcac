// The main window's status line in simple-text mode: one text that each
// handler replaces whole, and at its right the modem line lamps and the
// download's progress bar. A text too long for the line shows cut in the
// middle, whole in its tool tip; control characters (a BEL) draw as
// nothing. SimpleText is always the whole text, byte for byte as set.
#pragma once

#include <QStatusBar>

class QLabel;

class TStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit TStatusBar(QWidget* parent = nullptr);

    QString SimpleText() const;
    void SetSimpleText(const QString& text);

private:
    QLabel* text_;
};
