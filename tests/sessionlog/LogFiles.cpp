/*
 * Reads session log files back the way an outside reader would, by their layout alone. A raw file
 * is checked for its magic line and split into records, each with a 13-byte header whose integers
 * are read little-endian, and the records' bytes can then be joined by kind. Readable text is
 * checked by decoding it and rejecting any character that would hide or move text in an editor. A
 * scoped file-size limit lets a test make this process's own writes fail as if the disk were full.
 */
#include "tests/sessionlog/LogFiles.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <sys/resource.h>

namespace {

// Reads bytes bytes at at as an unsigned little-endian number, from the last byte down: for bytes
// 34 12 with a width of 2, it gives 0x1234. The caller must make sure that at + bytes is within
// data.
quint64 LittleEndian(const QByteArray& data, qsizetype at, int bytes) {
    quint64 value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(data[at + i]);
    }
    return value;
}

} // namespace

// When getrlimit fails, nothing is changed and set_ stays false, so Set() tells whether the limit
// took effect.
FileSizeLimit::FileSizeLimit(quint64 bytes) {
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0) {
        old_ = limit.rlim_cur;
        limit.rlim_cur = bytes;
        set_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
}

// Reads the limits again so that only the soft limit is put back and the hard limit stays as it is
// now; set_ makes a second call, and the destructor after Lift, do nothing.
void FileSizeLimit::Lift() {
    if (set_) {
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = old_;
        setrlimit(RLIMIT_FSIZE, &limit);
        set_ = false;
    }
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Record layout: one kind byte, an 8-byte time at offset 1, a 4-byte payload length at offset 9,
// then the payload from offset 13.
bool ReadRaw(const QString& path, QList<RawRecord>& records, QString& why, bool cutEndAllowed) {
    const QByteArray data = ReadAll(path);
    const QByteArray magic("VORNIK-RAW-2\n");
    if (!data.startsWith(magic)) {
        why = QStringLiteral("%1 does not start with the magic line").arg(path);
        return false;
    }
    records.clear();
    // Records are cleared only after the magic check, so a file with the wrong start leaves the
    // caller's list as it was.
    for (qsizetype at = magic.size(); at < data.size();) {
        const char kind = data[at];
        // The kind is checked before the header length, so an unknown byte fails even when
        // cutEndAllowed is set.
        if (!QByteArray("RSGNTE").contains(kind)) {
            why = QStringLiteral("no record kind at %1").arg(at);
            return false;
        }
        // A header cut short returns at once, keeping the records read so far, and yields true
        // only when a cut end is allowed.
        if (data.size() - at < 13) {
            why = QStringLiteral("a record header is cut short at %1").arg(at);
            return cutEndAllowed;
        }
        // A length whose four bytes are 10 00 00 00 reads as 16, so the next record starts 29
        // bytes later.
        auto length = static_cast<qsizetype>(LittleEndian(data, at + 9, 4));
        if (data.size() - at - 13 < length) {
            why = QStringLiteral("a record is cut short at %1").arg(at);
            if (!cutEndAllowed) {
                return false;
            }
            // The payload is shortened to what is left, so the record is kept and the loop ends at
            // the end of the data.
            length = data.size() - at - 13;
        }
        records.append(
            {kind, static_cast<qint64>(LittleEndian(data, at + 1, 8)), data.mid(at + 13, length)});
        at += 13 + length;
    }
    return true;
}

QByteArray Payloads(const QList<RawRecord>& records, char kind) {
    QByteArray joined;
    for (const RawRecord& r : records) {
        if (r.kind == kind) {
            joined += r.bytes;
        }
    }
    return joined;
}

QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Returns false with the first problem found: either a decoding error or the first control, format
// or line/paragraph separator character other than LF.
bool SafeText(const QByteArray& text, QString& why) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder.decode(text);
    if (decoder.hasError()) {
        why = QStringLiteral("not valid UTF-8");
        return false;
    }
    qsizetype at = 0;
    // at counts code points, not bytes: for the text "é\x01" the report is "U+0001 at 1".
    for (const char32_t c : decoded.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (c != U'\n' &&
            (category == QChar::Other_Control || category == QChar::Other_Format ||
             category == QChar::Separator_Line || category == QChar::Separator_Paragraph)) {
            why = QStringLiteral("U+%1 at %2").arg(uint(c), 4, 16, QLatin1Char('0')).arg(at);
            return false;
        }
        ++at;
    }
    return true;
}
