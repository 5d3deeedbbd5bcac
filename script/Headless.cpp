#include "script/Headless.h"

#include "script/ScriptFile.h"
#include "script/ScriptRun.h"

#include <QEventLoop>
#include <QTimer>

#include <csignal>
#include <cstdlib>

namespace script {

namespace {

// SIGPIPE ignored for as long as this lives.
class IgnorePipe {
public:
    IgnorePipe() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGPIPE, &ignore, &old_);
    }
    ~IgnorePipe() { ::sigaction(SIGPIPE, &old_, nullptr); }
    IgnorePipe(const IgnorePipe&) = delete;
    IgnorePipe& operator=(const IgnorePipe&) = delete;

private:
    struct sigaction old_ {};
};

// Passes every call on to the link once it is open, and copies the notes
// to err.
class NotesToStream final : public ScriptLink {
public:
    explicit NotesToStream(std::FILE* err) : err_(err) {}
    void attach(ScriptLink& inner) { inner_ = &inner; }

    LinkResult write(std::string_view bytes) override { return inner_->write(bytes); }
    void whenWritten(std::function<void(LinkResult)> done) override {
        inner_->whenWritten(std::move(done));
    }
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

void Say(std::FILE* err, const std::string& line) {
    std::fprintf(err, "%s\n", line.c_str());
    std::fflush(err);
}

} // namespace

HeadlessRun::HeadlessRun(LinkOpener open, ScriptLimits limits, std::FILE* out, std::FILE* err)
    : open_(std::move(open)), limits_(limits), out_(out), err_(err) {}

void HeadlessRun::Stop(const std::string& cause) {
    if (ended_ || !cause_.empty()) {
        return;
    }
    cause_ = cause;
    if (onStop_) {
        onStop_();
    }
}

int HeadlessRun::Run(const std::string& port, const std::string& scriptPath) {
    ScriptSource source;
    std::string error;
    if (!ReadScriptFile(scriptPath, source, error)) {
        Say(err_, error);
        ended_ = true;
        return kHeadlessUsage;
    }
    IgnorePipe ignorePipe;

    // The run exists before the link so that no received byte finds it
    // missing; the link goes first at the end, so none arrives after it.
    NotesToStream notes(err_);
    ScriptRun run(notes, limits_);
    LinkEvents events;
    events.received = [&run, out = out_](std::string_view bytes) {
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fflush(out);
        run.received(bytes);
    };
    events.broken = [&run](const std::string& why) { run.fail(why); };
    std::unique_ptr<ScriptLink> link = open_(port, std::move(events), error);
    if (!link) {
        Say(err_, error);
        ended_ = true;
        return kHeadlessPortFailed;
    }
    notes.attach(*link);
    if (!cause_.empty()) {
        // Stopped while the port was being opened: nothing of it runs.
        link.reset();
        ended_ = true;
        Say(err_, source.name + ": stopped by " + cause_);
        return kHeadlessFailed;
    }

    QEventLoop loop;
    ScriptOutcome outcome;
    QObject::connect(&run, &ScriptRun::finished, &loop, [&](const ScriptOutcome& o) {
        outcome = o;
        loop.quit();
    });
    bool abandoned = false;
    QTimer grace;
    grace.setSingleShot(true);
    QObject::connect(&grace, &QTimer::timeout, &loop, [&] {
        abandoned = true;
        loop.quit();
    });
    onStop_ = [&] {
        run.stop();
        grace.start(kStopGraceMs);
    };
    const std::string name = source.name;
    run.start(std::move(source));
    loop.exec();
    onStop_ = nullptr;
    ended_ = true;
    link.reset(); // closes the port
    if (abandoned) {
        // The script's thread is inside one library call that does not end;
        // joining it would hang, so the process ends here.
        Say(err_, name + ": stopped by " + cause_ + " inside a library call that would not end");
        std::fflush(out_);
        std::_Exit(kHeadlessFailed);
    }
    return Finish(outcome);
}

int HeadlessRun::Finish(const ScriptOutcome& outcome) {
    switch (outcome.kind) {
    case ScriptOutcome::Kind::Ended:
        return kHeadlessOk;
    case ScriptOutcome::Kind::Stopped:
        Say(err_, outcome.message + " by " + cause_);
        return kHeadlessFailed;
    case ScriptOutcome::Kind::Failed:
        break;
    }
    Say(err_, outcome.message);
    return kHeadlessFailed;
}

} // namespace script
