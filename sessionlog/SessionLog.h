// The session log of one connection: every byte the port reads or writes,
// kept in two files beside each other in one folder:
//   STEM.raw  the raw form (RawRecords.h): every byte exact, with direction
//             and time; the record of what happened
//   STEM.log  the readable form (ReadableForm.h), made from the same records
// STEM comes from the start time and the port (LogFolder.h); a taken name
// gets "-2", "-3"... Nothing is ever overwritten or removed. The files are
// the user's alone (0600), in a folder only the user may write.
//
// How it works: the port calls the LineTap functions, which copy the bytes
// into a buffer under a short lock. A thread of the log's own writes the
// buffer out: a second after the first byte that is not yet written, at
// once when the buffer passes 64 KiB, and at a gap and at Close; written
// data is synced to the disk at most once a second. A silent line costs
// no wake-ups.
//
// Bounded: the buffer holds at most bufferLimit bytes. A tap that finds it
// full waits for the writer (back-pressure) up to roomWait; if the disk
// still has not taken the data, the bytes are counted, not kept, and so are
// all bytes until the writer gets something onto the disk again (each chunk
// must not wait anew); a note in the log says how many are missing.
//
// Failure: when the folder or a file cannot be created, or the folder is
// another user's or writable by others (LogFolder.h), Start says why. When
// a write fails later (disk full, file too large, I/O error), the failure
// handler is called once, on the writer thread, and the log stops: taps
// return at once from then on. The port never sees a failure of the log.
//
// Notes: the program says what it did to the line (a file transfer, new
// line settings, a stop of its own). Each lands among the bytes in the order
// the calls take the log's lock, so only the thread that writes to the port
// can place one between the right writes. Like the bytes, they wait for
// Start and are ignored after a failure or Close.
//
// Thread contract: Start, Close, MarkGap, Resume and SetFailureHandler from
// one thread (the UI thread); the note calls from any thread; the LineTap
// calls from the port's threads.
#pragma once

#include "serial/LineTap.h"
#include "sessionlog/RawRecords.h"
#include "sessionlog/ReadableForm.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace sessionlog {

// How a file transfer ended.
enum class TransferEnd { Done, Cancelled, Stopped, Failed, LineLost };

struct SessionLogOptions {
    std::string folder; // created, with its parents, when missing; see MakeFolder
    std::string port;   // the port as the operator named it
    std::string rate;   // the line rate's text, for the first note
    std::chrono::system_clock::time_point start = std::chrono::system_clock::now();

    std::chrono::milliseconds flushInterval{1000};
    std::size_t bufferLimit = std::size_t(1) << 20;
    std::chrono::milliseconds roomWait{1000};
    // Opens one new file for writing; returns a descriptor, or -1 with errno
    // (EEXIST: the name is taken). Empty: open(2) with O_CREAT | O_EXCL.
    std::function<int(const std::string& path)> openFile;
};

class SessionLog final : public serial::LineTap {
public:
    // Bytes may be tapped from here on; they wait in the buffer for Start.
    explicit SessionLog(SessionLogOptions options);
    // Close.
    ~SessionLog() override;
    SessionLog(const SessionLog&) = delete;
    SessionLog& operator=(const SessionLog&) = delete;

    // Once: creates the folder and both files and starts the writer. On
    // failure returns false with error naming the path and the reason; the
    // log is off then, and nothing it was given is kept.
    bool Start(std::string& error);

    // Empty before a successful Start.
    const std::string& RawPath() const { return rawPath_; }
    const std::string& TextPath() const { return textPath_; }

    // Called at most once, on the writer thread, with a text naming the file
    // and the reason; it must not call back into the log. May be replaced at
    // any time: the old handler is not called after this returns.
    void SetFailureHandler(std::function<void(const std::string& message)> handler);

    // The line broke (device lost): marks the gap with reason and writes out
    // what came before it at once. Resume marks where the same log goes on.
    void MarkGap(std::string_view reason);
    void Resume(std::string_view note);

    // A file transfer, shown in the readable form as one note with the bytes
    // of the file left out (ReadableForm.h). TransferBegan once what goes
    // before the file (the opening command, the header) has been sent and
    // before its first byte is: the next size bytes sent are the file's.
    // TransferEnded after its last write, also when it ended before a file
    // was sent (cancelled, or failed before the header); reason says why for
    // Failed and is ignored otherwise. A transfer still open at Close ends
    // there: as line lost after a gap, otherwise as failed.
    void TransferBegan(std::string_view name, std::uint64_t size);
    void TransferEnded(TransferEnd how, std::string_view reason = {});
    // The line's settings after a change (the rate's text as in the options,
    // the levels of DTR and RTS): the first note's rate no longer holds.
    void LineSettingsChanged(std::string_view rate, bool dtr, bool rts);
    // A note in the program's own words, such as why it stopped.
    void Note(std::string_view text);
    // A note a command script made (its note()), marked as the script's.
    void ScriptNote(std::string_view text);
    // Another program at the drive (a client of the socket server), by its
    // number in this run: its arrival (peer: how the server names it), its
    // departure, a line of its that went out (call it just after those
    // bytes were sent, from the thread that sent them), and what became of
    // its input otherwise (a dropped unfinished line, say). A departure
    // without why follows a note that gave it.
    void RemoteArrived(int client, std::string_view peer);
    void RemoteLeft(int client, std::string_view why);
    void RemoteWrote(int client, std::size_t bytes);
    void RemoteNote(int client, std::string_view text);

    // Writes everything taken so far with a closing note, syncs, closes the
    // files and joins the writer. Later taps are ignored. Idempotent.
    void Close();

    // Whether bytes are being logged: started and neither failed nor closed.
    bool Logging() const;
    // The largest the buffer has been, in bytes (for tests and benchmarks).
    std::size_t PeakBuffered() const;

    void Received(std::string_view bytes) noexcept override;
    void Sending(std::string_view bytes) noexcept override;
    void SendFailed(std::size_t written) noexcept override;

private:
    void Take(Kind kind, std::string_view bytes);
    void PutNote(Kind kind, std::string_view text, bool urgent);
    // Under lock_.
    void PutNoteLocked(Kind kind, std::string_view text, bool urgent);
    // Under lock_: waits until n bytes fit; false when they must be dropped.
    bool WaitForRoom(std::unique_lock<std::mutex>& lock, std::size_t n);
    // Under lock_.
    void Put(Kind kind, std::int64_t timeMs, std::string_view bytes);
    void PutDroppedNote(std::int64_t timeMs);

    void Run();
    bool WriteBlock(std::string_view block, std::string& error);
    bool Sync(std::string& error);
    void Fail(const std::string& message);
    void CloseFiles();

    const SessionLogOptions options_;
    const std::size_t highWater_;
    std::string rawPath_;
    std::string textPath_;
    int rawFd_ = -1;
    int textFd_ = -1;
    std::thread writer_;

    mutable std::mutex lock_;
    std::condition_variable wake_; // the writer: data, urgency or stop
    std::condition_variable room_; // taps waiting for room
    std::string pending_;
    std::size_t lastRecord_ = std::string::npos; // offset in pending_
    Kind lastKind_ = Kind::Note;
    std::int64_t lastMs_ = 0;
    std::chrono::steady_clock::time_point firstPending_;
    bool urgent_ = false;
    bool stalled_ = false; // a wait for room ran out; none until the writer moves
    bool stop_ = false;
    bool started_ = false;
    bool transferOpen_ = false;
    bool gapInTransfer_ = false;
    std::size_t lastSending_ = 0; // SendText's thread only
    std::uint64_t droppedReceived_ = 0;
    std::uint64_t droppedSent_ = 0;
    std::size_t peak_ = 0;
    std::atomic<bool> off_{false}; // failed, closed, or never started

    std::mutex handlerLock_;
    std::function<void(const std::string&)> failureHandler_;

    // Writer thread only.
    std::string block_;
    std::string text_;
    ReadableForm readable_;
    bool magicWritten_ = false;
    std::chrono::steady_clock::time_point lastSync_;
    bool unsynced_ = false;
};

} // namespace sessionlog
