#include "script/ScriptRun.h"

#include "script/ScriptFunctions.h"

#include <QPointer>

#include <chrono>

namespace script {

namespace {

// One call carried to the link's thread; guarded by the mailbox's lock.
struct Slot {
    bool done = false;
    std::optional<LinkResult> result;
};

void Settle(Mailbox& mailbox, Slot& slot, std::optional<LinkResult> result) {
    mailbox.post([&] {
        slot.result = std::move(result);
        slot.done = true;
    });
}

// Waits for the slot or a stop; nullopt for a stop that came first.
std::optional<LinkResult> Await(Mailbox& mailbox, Slot& slot) {
    while (!mailbox.waitUntil([&] { return slot.done; },
                              Mailbox::Clock::now() + std::chrono::hours(1))) {
    }
    std::optional<LinkResult> out;
    mailbox.post([&] {
        if (slot.done) {
            out = slot.result;
        }
    });
    return out;
}

} // namespace

class ScriptRun::Host final : public ScriptHost {
public:
    explicit Host(ScriptRun& run) : run_(run) {}

    Mailbox& mailbox() override { return *run_.mailbox_; }

    std::optional<LinkResult> onLink(std::function<LinkResult(ScriptLink&)> call) override {
        auto slot = std::make_shared<Slot>();
        auto mailbox = run_.mailbox_;
        QMetaObject::invokeMethod(
            &run_,
            [this, slot, mailbox, call = std::move(call)] {
                std::optional<LinkResult> result;
                if (!run_.stopping_) { // a stop on this thread came first: never run it
                    result = Guarded([&] { return call(run_.link_); });
                }
                Settle(*mailbox, *slot, std::move(result));
            },
            Qt::QueuedConnection);
        return Await(*mailbox, *slot);
    }

    std::optional<LinkResult> writeOnLink(std::string bytes) override {
        auto slot = std::make_shared<Slot>();
        auto mailbox = run_.mailbox_;
        QMetaObject::invokeMethod(
            &run_,
            [this, slot, mailbox, bytes = std::move(bytes)] {
                if (run_.stopping_) {
                    Settle(*mailbox, *slot, std::nullopt);
                    return;
                }
                const LinkResult written = Guarded([&] { return run_.link_.write(bytes); });
                if (!written.ok) {
                    Settle(*mailbox, *slot, written);
                    return;
                }
                run_.link_.whenWritten([slot, mailbox](LinkResult result) {
                    Settle(*mailbox, *slot, std::move(result));
                });
            },
            Qt::QueuedConnection);
        return Await(*mailbox, *slot);
    }

    std::optional<LinkResult> downloadOnLink(const std::string& path,
                                             commands::DownloadKind kind) override {
        auto slot = std::make_shared<Slot>();
        auto mailbox = run_.mailbox_;
        QMetaObject::invokeMethod(
            &run_,
            [this, slot, mailbox, path, kind] {
                if (run_.stopping_) {
                    Settle(*mailbox, *slot, std::nullopt);
                    return;
                }
                run_.downloadRunning_ = true;
                QPointer<ScriptRun> run(&run_);
                run_.link_.download(path, kind, [run, slot, mailbox](LinkResult result) {
                    if (run) {
                        run->downloadRunning_ = false;
                    }
                    Settle(*mailbox, *slot, std::move(result));
                });
            },
            Qt::QueuedConnection);
        return Await(*mailbox, *slot);
    }

private:
    template <class F> static LinkResult Guarded(F f) {
        try {
            return f();
        } catch (const std::exception& e) {
            return LinkResult::Refused(e.what());
        }
    }

    ScriptRun& run_;
};

ScriptRun::ScriptRun(ScriptLink& link, ScriptLimits limits, QObject* parent)
    : QObject(parent), link_(link), limits_(limits),
      mailbox_(std::make_shared<Mailbox>(limits.keptBytes)), host_(std::make_unique<Host>(*this)) {}

ScriptRun::~ScriptRun() {
    stop();
    join();
}

bool ScriptRun::start(ScriptSource source) {
    if (running_) {
        return false;
    }
    join();
    mailbox_->reset();
    running_ = true;
    stopping_ = false;
    failure_.clear();
    thread_ = std::thread([this, source = std::move(source)] {
        ScriptOutcome outcome = RunScript(source, *host_, limits_);
        QMetaObject::invokeMethod(
            this,
            [this, outcome, name = source.name]() mutable {
                join();
                running_ = false;
                if (!failure_.empty() && outcome.kind != ScriptOutcome::Kind::Failed) {
                    outcome = {ScriptOutcome::Kind::Failed, name + ": " + failure_};
                }
                emit finished(outcome);
            },
            Qt::QueuedConnection);
    });
    return true;
}

void ScriptRun::stop() {
    if (!running_ || stopping_) {
        return;
    }
    stopping_ = true;
    mailbox_->stop();
    if (downloadRunning_) {
        link_.stopDownload();
    }
}

void ScriptRun::fail(const std::string& why) {
    if (!running_ || stopping_) {
        return;
    }
    failure_ = why;
    stop();
}

void ScriptRun::received(std::string_view bytes) {
    mailbox_->append(bytes);
}

void ScriptRun::join() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

} // namespace script
