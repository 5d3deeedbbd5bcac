/*
 * Holds one client's unconsumed input and writes its output through the QIODevice it was given;
 * lines are split at CR only.
 */
#include "remote/RemoteClient.h"

#include <QIODevice>

#include <utility>

namespace remote {

RemoteClient::RemoteClient(int id, QString peer, QIODevice* io, std::function<void()> abort)
    : id_(id), peer_(std::move(peer)), io_(io), abort_(std::move(abort)) {}

QByteArray RemoteClient::FrontLine() const {
    const qsizetype cr = held_.indexOf('\r');
    // Everything up to the first CR, so held "a\rb\r" yields "a\r" first.
    return cr < 0 ? QByteArray() : held_.left(cr + 1);
}

qsizetype RemoteClient::ReadMore(qsizetype max) {
    if (!io_->isReadable())
        return 0;
    const QByteArray more = io_->read(max);
    held_ += more;
    return more.size();
}

qint64 RemoteClient::Waiting() const {
    return io_->isReadable() ? io_->bytesAvailable() : 0;
}

qsizetype RemoteClient::DropHeld() {
    const qsizetype n = held_.size();
    held_.clear();
    return n;
}

bool RemoteClient::Send(const QByteArray& bytes, qint64 bound) {
    if (!io_->isWritable())
        return true;
    // The bound counts what Qt still holds unsent plus these bytes; over it nothing is written, so
    // a client never gets part of one message.
    if (io_->bytesToWrite() + bytes.size() > bound)
        return false;
    io_->write(bytes);
    return true;
}

} // namespace remote
