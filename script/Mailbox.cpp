/*
 * Keeps received text in one buffer capped at cap_ bytes and guarded by one mutex. Writers append
 * or post changes and wake waiters through changed_. Readers copy a View, then consume up to an
 * absolute offset, since start_ is the offset of text_'s first byte. generation_ counts appends,
 * and stopped_ ends every wait.
 */
#include "script/Mailbox.h"

#include <algorithm>

namespace script {

void Mailbox::append(std::string_view bytes) {
    if (bytes.empty()) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        text_.append(bytes);
        // Over the cap, the oldest bytes go and start_ advances, keeping offsets absolute: cap 4,
        // "abc" plus "de" erases one byte.
        if (text_.size() > cap_) {
            const std::size_t excess = text_.size() - cap_;
            text_.erase(0, excess);
            start_ += excess;
            dropped_ += excess;
        }
        ++generation_;
    }
    changed_.notify_all();
}

void Mailbox::view(View& into) const {
    std::lock_guard lock(mutex_);
    into.text = text_;
    into.start = start_;
    into.generation = generation_;
}

void Mailbox::consume(std::uint64_t end) {
    std::lock_guard lock(mutex_);
    if (end <= start_) {
        return;
    }
    // Clamped: with start_ 10, five bytes held and end 20, only those five go.
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(end - start_, text_.size()));
    text_.erase(0, n);
    start_ += n;
}

void Mailbox::clear() {
    std::lock_guard lock(mutex_);
    start_ += text_.size();
    text_.clear();
    dropped_ = 0;
}

void Mailbox::reset() {
    std::lock_guard lock(mutex_);
    start_ += text_.size();
    text_.clear();
    dropped_ = 0;
    // Unlike clear, this also lifts stop.
    stopped_ = false;
}

std::uint64_t Mailbox::dropped() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

void Mailbox::stop() {
    post([this] { stopped_ = true; });
}

bool Mailbox::stopped() const {
    std::lock_guard lock(mutex_);
    return stopped_;
}

void Mailbox::post(const std::function<void()>& change) {
    {
        std::lock_guard lock(mutex_);
        change();
    }
    changed_.notify_all();
}

bool Mailbox::waitForMore(std::uint64_t seen, Clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    // True when stopped or appended since seen, false at deadline.
    return changed_.wait_until(lock, deadline, [&] { return stopped_ || generation_ != seen; });
}

bool Mailbox::waitUntil(const std::function<bool()>& ready, Clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    return changed_.wait_until(lock, deadline, [&] { return stopped_ || ready(); });
}

} // namespace script
