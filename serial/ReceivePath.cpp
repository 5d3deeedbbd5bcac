#include "serial/ReceivePath.h"

#include <utility>

namespace serial {

void ApplyLineEndRule(std::string& chunk, bool addLf) {
    if (addLf && !chunk.empty() && chunk.back() == '\r') {
        chunk.push_back('\n');
    }
}

ReceivePath::ReceivePath(QObject* parent) : QObject(parent) {
    frame_.setSingleShot(true);
    frame_.setInterval(kFrameMs);
    connect(&frame_, &QTimer::timeout, this, [this] { Flush(); });
}

void ReceivePath::Receive(std::string chunk) {
    if (chunk.empty()) {
        return;
    }
    ApplyLineEndRule(chunk, addLf_.load());
    Push(std::move(chunk));
}

void ReceivePath::HandOver(std::function<void()> event) {
    Push(std::move(event));
}

void ReceivePath::Push(Item item) {
    bool schedule = false;
    {
        std::lock_guard lock(mutex_);
        auto* text = std::get_if<std::string>(&item);
        auto* last = pending_.empty() ? nullptr : std::get_if<std::string>(&pending_.back());
        if (text && last) {
            last->append(*text);
        } else {
            pending_.push_back(std::move(item));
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

void ReceivePath::StartFrame() {
    if (!frame_.isActive()) {
        frame_.start();
    }
}

void ReceivePath::Flush() {
    std::vector<Item> items;
    {
        std::lock_guard lock(mutex_);
        items.swap(pending_);
        scheduled_ = false;
    }
    for (Item& item : items) {
        if (auto* text = std::get_if<std::string>(&item)) {
            if (OnText) {
                OnText(*text);
            }
        } else {
            std::get<std::function<void()>>(item)();
        }
    }
}

} // namespace serial
