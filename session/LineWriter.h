// The thread every write to the line goes out from, so that no write blocks
// the UI thread however slowly the far end takes the bytes. Jobs run one at
// a time in the order they were posted; the queue is bounded.
//
// Thread contract
// - Post: any thread (the download driver posts its own polls from the
//   writer thread).
// - Drop: any thread (a job that fails drops the jobs behind it).
// - Quiesce: the UI thread. Quiesce waits for the job that runs, if
//   any (a write is bounded by the port's own limit); the lock it returns
//   keeps every job off the port while the caller opens or closes it.
// - Context: an object living on the writer thread, for timers made there.
#pragma once

#include <QObject>
#include <QThread>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>

namespace session {

class LineWriter {
public:
    explicit LineWriter(std::size_t capacity);
    // Drops what is queued, waits for the job that runs and ends the thread.
    ~LineWriter();
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    // Queues job behind everything posted before; false, queueing nothing,
    // when capacity jobs (or bound, when smaller) are already waiting.
    bool Post(std::function<void()> job, std::size_t bound = SIZE_MAX);
    // Jobs queued and not yet started are dropped (never run).
    void Drop();
    // Drop, then holds the writer between jobs until the lock goes.
    [[nodiscard]] std::unique_lock<std::mutex> Quiesce();

    std::size_t Pending() const { return pending_.load(); }
    QObject* Context() const { return context_; }
    bool OnWriterThread() const { return QThread::currentThread() == &thread_; }

private:
    const std::size_t capacity_;
    QThread thread_;
    QObject* context_;
    std::mutex running_; // held while a job runs
    std::atomic<std::size_t> pending_{0};
    std::atomic<std::uint64_t> generation_{0};
};

} // namespace session
