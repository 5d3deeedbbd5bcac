#include "serial/ReceivePath.h"

#include <algorithm>
#include <utility>

namespace serial {

bool ApplyLineEndRule(std::string& chunk, bool addLf) {
    if (addLf && !chunk.empty() && chunk.back() == '\r') {
        chunk.push_back('\n');
        return true;
    }
    return false;
}

ReceivePath::ReceivePath(QObject* parent) : QObject(parent) {
    frame_.setSingleShot(true);
    frame_.setTimerType(Qt::PreciseTimer);
    connect(&frame_, &QTimer::timeout, this, [this] { Frame(); });
}

void ReceivePath::Receive(std::string chunk) {
    if (chunk.empty()) {
        return;
    }
    const bool added = ApplyLineEndRule(chunk, addLf_.load());
    // Lines are counted as the drive sent them: an added LF is none.
    const std::string_view drive(chunk.data(), chunk.size() - (added ? 1 : 0));
    std::vector<std::pair<std::size_t, std::size_t>> slices; // (bytes, lines)
    {
        std::lock_guard lock(mutex_);
        for (std::size_t from = 0; from < drive.size();) {
            std::size_t lines = 0;
            const std::size_t n =
                counter_.Take(drive.substr(from, kSliceBytes), kSliceLines, lines);
            slices.emplace_back(n, lines);
            from += n;
        }
    }
    if (slices.size() <= 1) {
        Queue(std::move(chunk), slices.empty() ? 0 : slices[0].second, added);
        return;
    }
    // A large read goes in slices, so that no view ever gets more at once.
    std::size_t from = 0;
    for (std::size_t i = 0; i < slices.size(); ++i) {
        const bool last = i + 1 == slices.size();
        const std::size_t n = slices[i].first + (last && added ? 1 : 0);
        Queue(chunk.substr(from, n), slices[i].second, last && added);
        from += n;
    }
}

void ReceivePath::Queue(std::string bytes, std::size_t lines, bool endsWithAddedLf) {
    Text text;
    text.lines = lines;
    if (endsWithAddedLf) {
        text.addedLf.push_back(bytes.size() - 1);
    }
    text.bytes = std::move(bytes);
    Push(std::move(text));
}

void ReceivePath::HandOver(std::function<void()> event) {
    Push(std::move(event));
}

void ReceivePath::Push(Item item) {
    bool schedule = false;
    {
        std::lock_guard lock(mutex_);
        auto* text = std::get_if<Text>(&item);
        auto* last = pending_.empty() ? nullptr : std::get_if<Text>(&pending_.back());
        if (text) {
            queuedLines_ += text->lines;
        }
        if (text && last && last->bytes.size() < kSliceBytes && last->lines < kSliceLines) {
            for (std::size_t lf : text->addedLf) {
                last->addedLf.push_back(last->bytes.size() + lf);
            }
            last->bytes += text->bytes;
            last->lines += text->lines;
        } else {
            pending_.push_back(std::move(item));
        }
        if (text) {
            SkipExcessLocked();
        }
        schedule = !scheduled_;
        scheduled_ = true;
    }
    if (schedule) {
        // The timer belongs to the UI thread: start it there.
        QMetaObject::invokeMethod(
            this, [this] { StartFrame(); }, Qt::QueuedConnection);
    }
}

void ReceivePath::SkipExcessLocked() {
    const std::size_t limit = lineLimit_.load();
    // Some slack, so that a steady flood skips in large steps, not per chunk.
    if (limit == 0 || queuedLines_ <= limit + limit / 4) {
        return;
    }
    const bool keep = keepSkipped_.load();
    SkippedText skipped;
    bool any = false;
    auto skip = [&](std::string_view bytes, std::size_t lines) {
        any = true;
        skipped.lines += lines;
        skipped.endedWithCr = !bytes.empty() && bytes.back() == '\r';
        if (keep) {
            skipped.bytes += bytes;
        }
    };
    std::deque<Item> rest;
    auto it = pending_.begin();
    for (; it != pending_.end(); ++it) {
        if (auto* earlier = std::get_if<SkippedText>(&*it)) {
            skip(earlier->bytes, earlier->lines);
            skipped.endedWithCr = earlier->endedWithCr;
        } else if (auto* text = std::get_if<Text>(&*it)) {
            if (queuedLines_ - text->lines < limit) {
                break;
            }
            skip(text->bytes, text->lines);
            queuedLines_ -= text->lines;
        } else {
            rest.push_back(std::move(*it)); // events are never skipped
        }
    }
    // Of the first text kept, the lines beyond the limit go too, up to and
    // including a line break, so that what is shown starts a line.
    if (it != pending_.end() && queuedLines_ > limit) {
        auto& text = std::get<Text>(*it);
        const std::size_t excess = queuedLines_ - limit;
        std::size_t lines = 0;
        const std::size_t cut = LineCounter(skipped.endedWithCr).Take(text.bytes, excess, lines);
        lines = std::min(lines, text.lines);
        skip(std::string_view(text.bytes).substr(0, cut), lines);
        text.bytes.erase(0, cut);
        std::vector<std::size_t> shifted;
        for (std::size_t lf : text.addedLf) {
            if (lf >= cut) {
                shifted.push_back(lf - cut);
            }
        }
        text.addedLf = std::move(shifted);
        text.lines -= lines;
        queuedLines_ -= lines;
    }
    if (any) {
        rest.push_front(std::move(skipped));
    }
    std::move(it, pending_.end(), std::back_inserter(rest));
    pending_ = std::move(rest);
}

void ReceivePath::StartFrame() {
    if (frame_.isActive()) {
        return;
    }
    const qint64 since = lastFrame_.isValid() ? lastFrame_.elapsed() : kFrameMs;
    frame_.start(int(std::clamp<qint64>(kFrameMs - since, 0, kFrameMs)));
}

bool ReceivePath::TakeFront(Item& item) {
    std::lock_guard lock(mutex_);
    if (pending_.empty()) {
        scheduled_ = false;
        return false;
    }
    item = std::move(pending_.front());
    pending_.pop_front();
    if (auto* text = std::get_if<Text>(&item)) {
        queuedLines_ -= text->lines;
    }
    return true;
}

void ReceivePath::Deliver(Item& item) {
    if (auto* text = std::get_if<Text>(&item)) {
        const QString shown = display_.Feed(text->bytes, text->addedLf);
        if (OnText) {
            OnText(HeldText{text->bytes, std::move(text->addedLf)}, shown);
        }
    } else if (auto* skipped = std::get_if<SkippedText>(&item)) {
        display_.Skip(skipped->endedWithCr);
        if (OnSkip) {
            OnSkip(*skipped);
        }
    } else {
        std::get<Event>(item)();
    }
}

void ReceivePath::Frame() {
    lastFrame_.start();
    Item item;
    bool more = false;
    while ((more = TakeFront(item))) {
        Deliver(item);
        if (lastFrame_.elapsed() >= kFrameBudgetMs) {
            break;
        }
    }
    if (more) {
        StartFrame();
    }
}

void ReceivePath::Flush() {
    Item item;
    while (TakeFront(item)) {
        Deliver(item);
    }
}

void ReceivePath::RunEventsNow() {
    std::vector<Event> events;
    {
        std::lock_guard lock(mutex_);
        std::deque<Item> rest;
        for (Item& item : pending_) {
            if (auto* event = std::get_if<Event>(&item)) {
                events.push_back(std::move(*event));
            } else {
                rest.push_back(std::move(item));
            }
        }
        pending_ = std::move(rest);
    }
    for (Event& event : events) {
        event();
    }
}

} // namespace serial
