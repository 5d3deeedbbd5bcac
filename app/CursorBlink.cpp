/*
 * A single-shot quiet timer, started at construction and restarted by each key press, click,
 * focus-in or input-method event, sets the application-wide cursor flash time to zero when it
 * fires; the next such event puts back the flash time read at construction.
 */
#include "app/CursorBlink.h"

#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>

CursorBlinkTimeout::CursorBlinkTimeout(QObject* parent, std::chrono::milliseconds quiet)
    : QObject(parent), flashTime_(QGuiApplication::styleHints()->cursorFlashTime()) {
    quiet_.setSingleShot(true);
    quiet_.setInterval(quiet);
    // A flash time of 0 leaves the cursor shown and still.
    connect(&quiet_, &QTimer::timeout, this,
            [] { QGuiApplication::styleHints()->setCursorFlashTime(0); });
    quiet_.start();
}

bool CursorBlinkTimeout::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::FocusIn:
    case QEvent::InputMethod:
        Resume();
        break;
    default:
        break;
    }
    return false;
}

void CursorBlinkTimeout::Resume() {
    if (QGuiApplication::styleHints()->cursorFlashTime() != flashTime_) {
        QGuiApplication::styleHints()->setCursorFlashTime(flashTime_);
    }
    quiet_.start();
}
