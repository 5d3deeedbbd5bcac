// What the socket server needs of the drive session: the write gate, seen
// from one owner ("remote"). The session's side implements it; the server
// calls it on the thread it lives on (the UI thread) and never keeps a line
// the sink took.
#pragma once

#include <QByteArray>
#include <QString>

namespace remote {

class LineSink {
public:
    enum class Verdict {
        Accepted, // on its way to the drive, whole
        Wait,     // another owner holds the line or the queue is full: the
                  // server keeps the line and offers it again after
                  // RemoteServer::ResumeInput()
        Refused,  // never sent (no port open, say): the server drops it with a note
    };
    struct Result {
        Verdict verdict = Verdict::Accepted;
        QString reason; // for Wait and Refused: "a download owns the line"
    };

    virtual ~LineSink() = default;

    // Whether an owner other than "remote" holds the line now (a download,
    // a script). While it does, clients' input is not even read.
    virtual bool LineOwned() const = 0;
    // One whole line, up to and including its CR, as the owner "remote".
    virtual Result Submit(const QByteArray& line) = 0;
};

} // namespace remote
