/*
 * Each tap call becomes a time-stamped event that goes to every registered observer under one
 * mutex. Adding, removing and delivering therefore never overlap. TapObserver turns events back
 * into calls on a tap.
 */
#include "session/LineFanout.h"

#include <algorithm>

namespace session {

void TapObserver::Seen(const LineEvent& event) noexcept {
    switch (event.kind) {
    case LineEvent::Kind::Received:
        tap_->Received(event.bytes);
        break;
    case LineEvent::Kind::Sending:
        tap_->Sending(event.bytes);
        break;
    case LineEvent::Kind::SendFailed:
        tap_->SendFailed(event.written);
        break;
    }
}

void LineFanout::Add(std::shared_ptr<LineObserver> observer) {
    if (!observer) {
        return;
    }
    std::lock_guard lock(mutex_);
    observers_.push_back(std::move(observer));
}

void LineFanout::Remove(const LineObserver* observer) {
    std::lock_guard lock(mutex_);
    // This removes every entry holding that pointer, so an observer added twice goes in one call.
    // Tell holds the same lock, so the observer is not called once this returns.
    std::erase_if(observers_, [observer](const auto& o) { return o.get() == observer; });
}

void LineFanout::Received(std::string_view bytes) noexcept {
    // The time stamp is left empty here; Tell fills it in only when someone is listening.
    Tell({LineEvent::Kind::Received, {}, bytes});
}

void LineFanout::Sending(std::string_view bytes) noexcept {
    Tell({LineEvent::Kind::Sending, {}, bytes});
}

void LineFanout::SendFailed(std::size_t written) noexcept {
    // A failed send carries no bytes, only the count already written, in the fourth field.
    Tell({LineEvent::Kind::SendFailed, {}, {}, written});
}

void LineFanout::Tell(const LineEvent& event) noexcept {
    std::lock_guard lock(mutex_);
    if (observers_.empty()) {
        return;
    }
    // Stamped under the lock, so the stamps follow the order of the events.
    LineEvent stamped = event;
    stamped.at = std::chrono::system_clock::now();
    for (const auto& observer : observers_) {
        observer->Seen(stamped);
    }
}

} // namespace session
