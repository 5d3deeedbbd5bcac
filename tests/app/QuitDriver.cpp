// Loaded into the real program with LD_PRELOAD, this plays the operator
// the signal tests need: it connects, starts a download when asked, and
// says on stderr how far it got, so that the test can send its signal at
// the right moment, and what the status line shows when the event loop has
// ended. It reaches the windows only through Qt's object tree.
//   VORNIK_DRIVER_FILE   a file to send with "下载 ATA Overlay" once connected
//   VORNIK_DRIVER_OPEN   the name of a menu item whose dialog is opened once
//                        connected and left open
//   VORNIK_DRIVER_STUCK  set: the program hangs once its event loop has ended,
//                        as a close that never finishes would
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

void Say(const char* what) {
    std::fprintf(stderr, "driver: %s\n", what);
    std::fflush(stderr);
}

QWidget* MainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("MainForm")) {
            return w;
        }
    }
    return nullptr;
}

struct Progress {
    bool clicked = false;
    bool connected = false;
    bool triggered = false;
    bool sending = false;
    bool opened = false;
    bool open = false;
};

void Step(Progress& p) {
    const QString file = qEnvironmentVariable("VORNIK_DRIVER_FILE");
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        if (p.opened) {
            if (!p.open) {
                p.open = true;
                Say("dialog open");
            }
            return;
        }
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            // As typed: a selection may be lost while the dialog is still
            // reading a folder.
            files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(file);
        }
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            Say(qPrintable(QStringLiteral("box: ") + box->text()));
        }
        dialog->accept(); // the notice before the first connect, the file
        return;
    }
    QWidget* main = MainWindow();
    if (!main) {
        return;
    }
    auto* connect = main->findChild<QPushButton*>(QStringLiteral("btnConnect"));
    if (!p.clicked && connect && connect->isEnabled()) {
        p.clicked = true;
        // Queued: a dialog it opens runs its own loop, in which this
        // timer must go on.
        QMetaObject::invokeMethod(connect, &QPushButton::click, Qt::QueuedConnection);
        return;
    }
    auto* disconnect = main->findChild<QPushButton*>(QStringLiteral("btnDisconnect"));
    if (!p.connected && disconnect && disconnect->isEnabled()) {
        p.connected = true;
        Say("connected");
    }
    const QString open = qEnvironmentVariable("VORNIK_DRIVER_OPEN");
    if (p.connected && !p.opened && !open.isEmpty()) {
        p.opened = true;
        QMetaObject::invokeMethod(main->findChild<QAction*>(open), &QAction::trigger,
                                  Qt::QueuedConnection);
        return;
    }
    if (p.connected && !p.triggered && !file.isEmpty()) {
        p.triggered = true;
        QMetaObject::invokeMethod(main->findChild<QAction*>(QStringLiteral("overley1")),
                                  &QAction::trigger, Qt::QueuedConnection);
        return;
    }
    auto* bar = main->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
    if (p.triggered && !p.sending && bar && bar->value() >= 2) {
        p.sending = true;
        Say("sending");
    }
}

void Start() {
    auto* timer = new QTimer(QCoreApplication::instance());
    auto* progress = new Progress;
    QObject::connect(timer, &QTimer::timeout, [progress] { Step(*progress); });
    timer->start(20);
    // What the status line said when the loop ended.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] {
        QWidget* main = MainWindow();
        auto* line = main ? main->findChild<QStatusBar*>(QStringLiteral("StatusBar1")) : nullptr;
        auto* text = line ? line->findChild<QLabel*>() : nullptr;
        if (text) {
            // The label may show the text cut short; its tool tip is whole.
            const QString whole = text->toolTip().isEmpty() ? text->text() : text->toolTip();
            Say(qPrintable(QStringLiteral("status at quit: ") + whole));
        }
    });
    if (qEnvironmentVariableIsSet("VORNIK_DRIVER_STUCK")) {
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] {
            Say("stuck");
            ::sleep(60);
        });
    }
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(Start)
