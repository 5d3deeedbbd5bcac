// The main window's port as the link the other windows are handed.
#pragma once

#include "serial/TBComPort.h"
#include "session/LineLink.h"

class PortLink final : public session::LineLink {
public:
    // port must outlive the link.
    explicit PortLink(serial::TBComPort& port) : port_(port) {}

    bool IsOpen() const override { return port_.IsOpen(); }

    // One SendText per text; the first that raises ends the loop.
    void Send(const commands::Writes& writes) override {
        for (const std::string& text : writes) {
            port_.SendText(text);
        }
    }

private:
    serial::TBComPort& port_;
};
