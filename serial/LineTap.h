// An observer of the bytes on the line, as the port component sees them:
// what ReceiveText read and what SendText writes, in the order of the calls.
// The session log is one; the port holds it through SetLineTap.
//
// Thread contract
// - Received runs on the thread that calls ReceiveText (the port's worker),
//   Sending and SendFailed on the thread that calls SendText (the UI thread);
//   they may overlap, so an implementation takes its own (short) lock.
// - Each call must return quickly and must not throw: it runs inside a read
//   or a write of the port.
#pragma once

#include <cstddef>
#include <string_view>

namespace serial {

class LineTap {
public:
    virtual ~LineTap() = default;

    // Bytes ReceiveText has just read from the device (never empty).
    virtual void Received(std::string_view bytes) noexcept = 0;

    // Bytes SendText is about to write (never empty). Announced before the
    // write, so that an answer to them can never be seen first.
    virtual void Sending(std::string_view bytes) noexcept = 0;

    // The write announced last stopped after `written` bytes: the rest never
    // reached the device.
    virtual void SendFailed(std::size_t written) noexcept = 0;
};

} // namespace serial
