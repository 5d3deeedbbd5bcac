/*
 * Posted jobs run one at a time on a dedicated Qt thread through queued calls. A pending count
 * bounds the queue, and a generation number lets Drop skip queued jobs. A mutex held for each job
 * lets Quiesce hold the thread between jobs.
 */
#include "session/LineWriter.h"

#include <algorithm>

namespace session {

LineWriter::LineWriter(std::size_t capacity) : capacity_(capacity), context_(new QObject) {
    thread_.setObjectName(QStringLiteral("line writer"));
    context_->moveToThread(&thread_);
    thread_.start();
}

LineWriter::~LineWriter() {
    Drop();
    thread_.quit();
    thread_.wait();
    delete context_; // its thread has ended
}

bool LineWriter::Post(std::function<void()> job, std::size_t bound) {
    // A slot is reserved before the check and given back on refusal: with bound 2 and two waiting,
    // fetch_add returns 2, and 2 >= 2 is refused.
    if (pending_.fetch_add(1) >= std::min(bound, capacity_)) {
        pending_.fetch_sub(1);
        return false;
    }
    const std::uint64_t generation = generation_.load();
    QMetaObject::invokeMethod(
        context_,
        [this, generation, job = std::move(job)] {
            std::lock_guard lock(running_);
            pending_.fetch_sub(1);
            if (generation == generation_.load()) {
                job();
            }
        },
        Qt::QueuedConnection);
    return true;
}

void LineWriter::Drop() {
    generation_.fetch_add(1);
}

std::unique_lock<std::mutex> LineWriter::Quiesce() {
    Drop();
    return std::unique_lock(running_);
}

} // namespace session
