// SIGTERM, SIGINT and SIGHUP as a request to quit. The handler only writes
// the signal's number into a pipe, which any thread may do, so it does not
// matter which thread of the process the kernel picks; the pipe wakes the
// event loop of the thread that made the object. A second quit signal, once
// the first has come, ends the process at once with status 128 + its number
// (_exit: nothing is flushed or removed), so that a quit that hangs can
// still be ended. A signal ignored when the object is made (nohup, a
// background job) stays ignored. Other signals are left alone: SIGXFSZ and
// the port's own real-time signal keep their handlers. Qt Core only.
#pragma once

#include <QObject>

#include <array>
#include <csignal>

class QSocketNotifier;

class QuitSignals : public QObject {
    Q_OBJECT
public:
    static constexpr std::array<int, 3> kSignals{SIGTERM, SIGINT, SIGHUP};

    // Installs the handlers (SA_RESTART, so that other threads' calls go on)
    // and unblocks the signals in the calling thread. From the UI thread; at
    // most one object at a time: a second one installs nothing and never
    // emits. Nothing happens either when the pipe cannot be made.
    explicit QuitSignals(QObject* parent = nullptr);
    // Puts the handlers that were there before back.
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    bool Installed() const { return installed_; }

    // The first quit signal that came, 0 while none has; also one that came
    // after the event loop had ended.
    static int First();

signals:
    // Emitted once, for the first quit signal, on the object's thread.
    void Received(int signo);

private:
    void TakeFromPipe();

    bool installed_ = false;
    bool emitted_ = false;
    std::array<struct sigaction, kSignals.size()> old_{};
    QSocketNotifier* notifier_ = nullptr;
};
