// The way received text and line events travel from the port's worker
// thread to the windows. The worker reads each chunk, takes the CR+LF
// decision at once and queues the chunk; lamp changes queue behind it.
//
// The UI thread takes the queue in frames: a frame starts at most kFrameMs
// after the first item queued since the last one, hands text over in slices
// of about kSliceBytes and stops after kFrameBudgetMs of work, so the window
// answers between frames whatever arrives; while text keeps coming, frames
// (and so repaints) start at most every kFrameMs. Text and events keep their
// order.
//
// Bounded backlog: when the queue holds more lines than a view keeps (the
// line limit), the oldest queued text would scroll out of the views anyway;
// it is taken off the queue whole lines at a time and handed over as one
// skip instead (OnSkip, with at least its line count), so a drive sending faster than
// the views take it costs bounded memory. Events are never dropped. With
// KeepSkipped on, a skip also carries the bytes it stands for, for byte
// records that must miss nothing.
//
// Thread contract
// - Any thread: SetAddLf, Receive, HandOver, SetLineLimit, SetKeepSkipped.
// - UI thread (the thread that created the object): Flush, RunEventsNow,
//   the callbacks and the handed-over events; assign the callbacks before
//   the port opens.
#pragma once

#include "serial/ConsoleText.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace serial {

// When addLf is set and the chunk's last byte is CR, LF is appended. A CR
// anywhere else, and a chunk already ending CR LF, are left alone. Returns
// whether it added one.
bool ApplyLineEndRule(std::string& chunk, bool addLf);

// Text as the memos hold it: the drive's bytes with the LFs the CR+LF rule
// added, and where those are (ascending offsets in bytes).
struct HeldText {
    std::string_view bytes;
    std::vector<std::size_t> addedLf;
};

// Text that was not handed over: how many lines it held at least, whether
// its last byte was CR, and (only with KeepSkipped) its bytes as held.
struct SkippedText {
    std::size_t lines = 0;
    bool endedWithCr = false;
    std::string bytes;
};

class ReceivePath : public QObject {
public:
    // Longest a queued item waits, and shortest time between frame starts:
    // while text streams in, the views repaint at most 20 times a second.
    static constexpr int kFrameMs = 50;
    // Work a frame does before it lets the window answer.
    static constexpr int kFrameBudgetMs = 25;
    // Text is queued and handed over in pieces of about this size, in bytes
    // and in lines (a line costs a view more than its bytes).
    static constexpr std::size_t kSliceBytes = 32 * 1024;
    static constexpr std::size_t kSliceLines = 512;

    explicit ReceivePath(QObject* parent = nullptr);

    // The CR+LF check box as the worker should see it.
    void SetAddLf(bool on) { addLf_.store(on); }
    // Lines a view keeps; queued text beyond that many lines is skipped.
    // 0: nothing is skipped.
    void SetLineLimit(std::size_t lines) { lineLimit_.store(lines); }
    void SetKeepSkipped(bool on) { keepSkipped_.store(on); }

    // Worker: applies the line-end rule to chunk and queues it. An empty
    // chunk is dropped.
    void Receive(std::string chunk);

    // Worker: queues event to run on the UI thread after all text queued so
    // far and before any text queued later.
    void HandOver(std::function<void()> event);

    // UI thread: delivers everything queued now, in order, in one go.
    void Flush();

    // UI thread: runs every queued event now, ahead of the text still
    // queued, which frames deliver as usual.
    void RunEventsNow();

    // Text as held, and as the display shows it (one reading serves every
    // view: they all get the same stream).
    std::function<void(const HeldText& held, const QString& shown)> OnText;
    std::function<void(const SkippedText& skipped)> OnSkip;

private:
    struct Text {
        std::string bytes;
        std::vector<std::size_t> addedLf;
        std::size_t lines = 0;
    };
    using Event = std::function<void()>;
    using Item = std::variant<Text, SkippedText, Event>;

    // Queues text of at most one slice.
    void Queue(std::string bytes, std::size_t lines, bool endsWithAddedLf);
    // Queues and, when nothing was waiting, asks the UI thread for a frame.
    void Push(Item item);
    void SkipExcessLocked();
    void StartFrame();
    void Frame();
    // Takes the front item; false when the queue is empty.
    bool TakeFront(Item& item);
    void Deliver(Item& item);

    std::atomic<bool> addLf_{true};
    std::atomic<std::size_t> lineLimit_{0};
    std::atomic<bool> keepSkipped_{false};
    LineCounter counter_; // guarded by mutex_
    ConsoleText display_; // UI thread

    std::mutex mutex_;
    std::deque<Item> pending_;    // guarded by mutex_
    std::size_t queuedLines_ = 0; // guarded: lines of the Text items queued
    bool scheduled_ = false;      // guarded: a frame is due
    QTimer frame_;
    QElapsedTimer lastFrame_;
};

} // namespace serial
