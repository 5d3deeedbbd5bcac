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

// Creates every window once, in the program's fixed order, the main window
// first; each window's global pointer is set as it is created.
void CreateForms(const StartupOptions& options);

// Destroys the windows in reverse order, the main window last (which closes
// an open port), and clears the pointers.
void DestroyForms();
