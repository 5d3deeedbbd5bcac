// Session log files read back the way a reader of the files would: by
// their documented layout, independently of the log's own code.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct RawRecord {
    char kind; // 'R', 'S', 'G', 'N', 'T', 'E'
    qint64 timeMs;
    QByteArray bytes;
};

QByteArray ReadAll(const QString& path);

// The records of a raw log file. False, with why, when the layout is broken;
// with cutEndAllowed a last record cut short (a full disk) keeps what it has.
bool ReadRaw(const QString& path, QList<RawRecord>& records, QString& why,
             bool cutEndAllowed = false);

// The payloads of one kind, joined in order.
QByteArray Payloads(const QList<RawRecord>& records, char kind);

// The names of the files in folder, sorted.
QStringList FilesIn(const QString& folder);

// A file system that fills up, for the files this process writes: the
// soft RLIMIT_FSIZE set to bytes until Lift or the end of the object. The
// process must ignore SIGXFSZ, so that a write past it fails with EFBIG.
class FileSizeLimit {
public:
    explicit FileSizeLimit(quint64 bytes);
    ~FileSizeLimit() { Lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool Set() const { return set_; }
    void Lift();

private:
    quint64 old_ = 0;
    bool set_ = false;
};

// True when an editor shows text as it is: valid UTF-8 and no control
// character but LF. Otherwise why says where.
bool SafeText(const QByteArray& text, QString& why);
