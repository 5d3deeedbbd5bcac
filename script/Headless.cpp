#include "script/Headless.h"

#include "script/ScriptFile.h"
#include "script/ScriptRun.h"

#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace script {

namespace {

int gSignalPipe[2] = {-1, -1};

void OnSignal(int signo) {
    const int saved = errno;
    const char byte = static_cast<char>(signo);
    [[maybe_unused]] const ssize_t n = ::write(gSignalPipe[1], &byte, 1);
    errno = saved;
}

// SIGINT and SIGTERM come to the event loop through a pipe for as long as
// this lives; SIGPIPE is ignored so that a closed stdout does not end the run
// in the middle of a write.
class SignalsToPipe {
public:
    SignalsToPipe() {
        if (::pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
            gSignalPipe[0] = gSignalPipe[1] = -1;
            return;
        }
        struct sigaction sa {};
        sa.sa_handler = OnSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        ::sigaction(SIGINT, &sa, &oldInt_);
        ::sigaction(SIGTERM, &sa, &oldTerm_);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGPIPE, &ignore, &oldPipe_);
    }
    ~SignalsToPipe() {
        if (gSignalPipe[0] < 0) {
            return;
        }
        ::sigaction(SIGINT, &oldInt_, nullptr);
        ::sigaction(SIGTERM, &oldTerm_, nullptr);
        ::sigaction(SIGPIPE, &oldPipe_, nullptr);
        ::close(gSignalPipe[0]);
        ::close(gSignalPipe[1]);
        gSignalPipe[0] = gSignalPipe[1] = -1;
    }
    SignalsToPipe(const SignalsToPipe&) = delete;
    SignalsToPipe& operator=(const SignalsToPipe&) = delete;

    int readEnd() const { return gSignalPipe[0]; }

    // The last signal that came, 0 for none; empties the pipe.
    int take() {
        char byte = 0;
        int last = 0;
        while (::read(gSignalPipe[0], &byte, 1) == 1) {
            last = byte;
        }
        return last;
    }

private:
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
    struct sigaction oldPipe_ {};
};

// Passes every call on to the link once it is open, and copies the notes
// to err.
class NotesToStream final : public ScriptLink {
public:
    explicit NotesToStream(std::FILE* err) : err_(err) {}
    void attach(ScriptLink& inner) { inner_ = &inner; }

    LinkResult write(std::string_view bytes) override { return inner_->write(bytes); }
    LinkResult rate(unsigned bitsPerSecond) override { return inner_->rate(bitsPerSecond); }
    LinkResult dtr(bool on) override { return inner_->dtr(on); }
    LinkResult rts(bool on) override { return inner_->rts(on); }
    void download(const std::string& path, commands::DownloadKind kind,
                  std::function<void(LinkResult)> done) override {
        inner_->download(path, kind, std::move(done));
    }
    void stopDownload() override { inner_->stopDownload(); }
    void note(std::string_view text) override {
        std::fwrite(text.data(), 1, text.size(), err_);
        std::fputc('\n', err_);
        std::fflush(err_);
        inner_->note(text);
    }

private:
    ScriptLink* inner_ = nullptr;
    std::FILE* err_;
};

std::string SignalName(int signal) {
    return signal == SIGINT ? "SIGINT" : "SIGTERM";
}

void Say(std::FILE* err, const std::string& line) {
    std::fprintf(err, "%s\n", line.c_str());
    std::fflush(err);
}

} // namespace

int RunHeadless(const std::string& port, const std::string& scriptPath, const LinkOpener& open,
                ScriptLimits limits, std::FILE* out, std::FILE* err) {
    ScriptSource source;
    std::string error;
    if (!ReadScriptFile(scriptPath, source, error)) {
        Say(err, error);
        return kHeadlessUsage;
    }
    SignalsToPipe traps;

    // The run exists before the link so that no received byte finds it
    // missing; the link goes first at the end, so none arrives after it.
    NotesToStream notes(err);
    ScriptRun run(notes, limits);
    std::unique_ptr<ScriptLink> link = open(
        port,
        [&run, out](std::string_view bytes) {
            std::fwrite(bytes.data(), 1, bytes.size(), out);
            std::fflush(out);
            run.received(bytes);
        },
        error);
    if (!link) {
        Say(err, error);
        return kHeadlessPortFailed;
    }
    notes.attach(*link);

    QEventLoop loop;
    ScriptOutcome outcome;
    QObject::connect(&run, &ScriptRun::finished, &loop, [&](const ScriptOutcome& o) {
        outcome = o;
        loop.quit();
    });
    int signal = 0;
    bool abandoned = false;
    QTimer grace;
    grace.setSingleShot(true);
    QObject::connect(&grace, &QTimer::timeout, &loop, [&] {
        abandoned = true;
        loop.quit();
    });
    std::unique_ptr<QSocketNotifier> notifier;
    if (traps.readEnd() >= 0) {
        notifier = std::make_unique<QSocketNotifier>(traps.readEnd(), QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, &loop, [&] {
            if (const int s = traps.take()) {
                signal = s;
                run.stop();
                if (!grace.isActive()) {
                    grace.start(kStopGraceMs);
                }
            }
        });
    }
    const std::string name = source.name;
    if (!run.start(std::move(source))) {
        return kHeadlessFailed;
    }
    loop.exec();
    link.reset(); // closes the port
    if (abandoned) {
        // The script's thread is inside one library call that does not end;
        // joining it would hang, so the process ends here.
        Say(err, name + ": stopped by " + SignalName(signal) +
                     " inside a library call that would not end");
        std::fflush(out);
        std::_Exit(kHeadlessFailed);
    }

    switch (outcome.kind) {
    case ScriptOutcome::Kind::Ended:
        return kHeadlessOk;
    case ScriptOutcome::Kind::Stopped:
        Say(err, outcome.message + " by " + SignalName(signal));
        return kHeadlessFailed;
    case ScriptOutcome::Kind::Failed:
        break;
    }
    Say(err, outcome.message);
    return kHeadlessFailed;
}

} // namespace script
