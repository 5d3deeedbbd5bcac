// The text cursor stops blinking after a while without input, as GTK's does:
// a blinking cursor wakes the program and the X server twice a second for as
// long as the program runs, connected and silent included. A key, a click or
// a focus change starts it blinking again. Install on the application; UI
// thread only.
#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

class CursorBlinkTimeout : public QObject {
public:
    static constexpr std::chrono::milliseconds kDefaultQuiet{5000};

    explicit CursorBlinkTimeout(QObject* parent, std::chrono::milliseconds quiet = kDefaultQuiet);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Resume();

    const int flashTime_; // the platform's, restored on input
    QTimer quiet_;
};
