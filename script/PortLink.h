// A script's link straight over the program's port, without the session:
// what the headless runner uses until the session offers a link of its own.
// Writes go to the port as they come (there is no other owner to refuse);
// the rate change and the RAM download follow the main window's rules.
//
// Thread contract: open, every ScriptLink call and the destructor run on
// the thread that opened it, whose event loop must run (the download is
// paced by events). received is called on the port's worker thread.
#pragma once

#include "script/ScriptLink.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace script {

class PortLink final : public ScriptLink {
public:
    // Opens port (a path, or a bare name under /dev) at 9600 bit/s, the
    // speed box's first choice. nullptr with error set (the port's own
    // message) when it cannot be opened.
    static std::unique_ptr<PortLink> open(const std::string& port,
                                          std::function<void(std::string_view)> received,
                                          std::string& error);
    // Stops a running download and closes the port.
    ~PortLink() override;

    LinkResult write(std::string_view bytes) override;
    LinkResult rate(unsigned bitsPerSecond) override;
    LinkResult dtr(bool on) override;
    LinkResult rts(bool on) override;
    void download(const std::string& path, commands::DownloadKind kind,
                  std::function<void(LinkResult)> done) override;
    void stopDownload() override;
    // Nothing: without a session there are no consoles or session log.
    void note(std::string_view) override {}

private:
    struct Impl;
    explicit PortLink(std::unique_ptr<Impl> d);
    std::unique_ptr<Impl> d_;
};

} // namespace script
