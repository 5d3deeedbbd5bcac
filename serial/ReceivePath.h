// The way received text and line events travel from the port's worker
// thread to the windows. The worker reads each chunk, takes the CR+LF
// decision at once and queues the chunk; lamp changes queue behind it. The UI
// thread takes everything queued in one go, at most about once a frame, so a
// flood of small chunks costs a few appends a second, not one per chunk,
// and never reorders text and events.
//
// Thread contract
// - Any thread: SetAddLf, Receive, HandOver.
// - UI thread (the thread that created the object): Flush, OnText, the
//   handed-over events; assign OnText before the port opens.
#pragma once

#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace serial {

// When addLf is set and the chunk's last byte is CR, LF is appended. A CR
// anywhere else, and a chunk already ending CR LF, are left alone.
void ApplyLineEndRule(std::string& chunk, bool addLf);

class ReceivePath : public QObject {
public:
    // Longest a queued chunk waits before the UI takes it.
    static constexpr int kFrameMs = 16;

    explicit ReceivePath(QObject* parent = nullptr);

    // The CR+LF check box as the worker should see it.
    void SetAddLf(bool on) { addLf_.store(on); }

    // Worker: applies the line-end rule to chunk and queues it. An empty
    // chunk is dropped.
    void Receive(std::string chunk);

    // Worker: queues event to run on the UI thread after all text queued so
    // far and before any text queued later.
    void HandOver(std::function<void()> event);

    // UI thread: delivers everything queued, in order: adjacent chunks as one
    // text to OnText, events by running them. Also runs by itself within
    // kFrameMs of the first item queued after the previous flush.
    void Flush();

    std::function<void(const std::string& text)> OnText;

private:
    using Item = std::variant<std::string, std::function<void()>>;

    // Queues and, when nothing was waiting, asks the UI thread for a flush.
    void Push(Item item);
    void StartFrame();

    std::atomic<bool> addLf_{true};
    std::mutex mutex_;
    std::vector<Item> pending_;
    bool scheduled_ = false; // guarded by mutex_
    QTimer frame_;
};

} // namespace serial
