// The program's application object and its set of windows.
#pragma once

#include "app/StartupOptions.h"

#include <QApplication>

// Shows an exception that escaped an event handler in the error box, once,
// and goes on; handlers normally catch their own through vcl::Guard.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Creates the main window and the terminal window; every other window's
// global makes its window when first used (vcl::FormSlot).
void CreateForms(const StartupOptions& options);

// Destroys the windows made, in reverse order, the main window last (which
// closes an open port); every window's global reads null afterwards.
void DestroyForms();
