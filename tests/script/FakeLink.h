// A link that records what a script asks of it and answers writes with
// scripted replies, delivered in pieces over time as a port delivers them.
#pragma once

#include "script/ScriptLink.h"
#include "script/ScriptRun.h"

#include <map>
#include <string>
#include <vector>

class FakeLink final : public script::ScriptLink {
public:
    // Replies to a write whose bytes equal the key: each piece reaches the
    // run 20 ms after the one before (the first at once).
    std::map<std::string, std::vector<std::string>> replies;
    // When not empty, every write is refused with this reason.
    std::string refuseWrites;
    // Answer to download: empty means true; otherwise refused with it.
    // holdDownload keeps a download running until stopDownload.
    std::string downloadFails;
    bool holdDownload = false;

    std::vector<std::string> writes;
    std::vector<std::string> calls; // "rate 9600", "dtr 1", "download fw.bin overlay", "stop"
    std::vector<std::string> notes;

    void attach(script::ScriptRun& run) { run_ = &run; }

    script::LinkResult write(std::string_view bytes) override;
    // Its writes are done when write returns.
    void whenWritten(std::function<void(script::LinkResult)> done) override {
        done(script::LinkResult::Done());
    }
    script::LinkResult rate(unsigned bitsPerSecond) override;
    script::LinkResult dtr(bool on) override;
    script::LinkResult rts(bool on) override;
    void download(const std::string& path, commands::DownloadKind kind,
                  std::function<void(script::LinkResult)> done) override;
    void stopDownload() override;
    void note(std::string_view text) override { notes.emplace_back(text); }

private:
    script::ScriptRun* run_ = nullptr;
    std::function<void(script::LinkResult)> pending_;
};
