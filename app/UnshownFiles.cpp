/*
 * Finds the regular files in a directory whose raw byte names do not come back unchanged from
 * QFile's decode and encode, and turns any name into readable text. Decodes is the shared
 * round-trip test: UnshownFileNames keeps the names that fail it, and ShowableName switches to
 * escapes when a name fails it or holds a control byte.
 */
#include "app/UnshownFiles.h"

#include <QFile>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

bool Decodes(const QByteArray& name) {
    return QFile::encodeName(QFile::decodeName(name)) == name;
}

} // namespace

std::vector<QByteArray> UnshownFileNames(const QByteArray& dir) {
    std::vector<QByteArray> names;
    DIR* stream = ::opendir(dir.constData());
    if (!stream)
        return names;
    const int dirFd = ::dirfd(stream);
    while (const dirent* entry = ::readdir(stream)) {
        const QByteArray name(entry->d_name);
        struct stat st {};
        // With flag 0, fstatat follows symlinks, so a link to a regular file is kept; an entry
        // whose stat fails is skipped.
        if (!Decodes(name) && ::fstatat(dirFd, entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode))
            names.push_back(name);
    }
    ::closedir(stream);
    std::sort(names.begin(), names.end());
    return names;
}

QString ShowableName(const QByteArray& name) {
    const bool controls = std::any_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 32 || c == 127;
    });
    if (Decodes(name) && !controls) {
        return QFile::decodeName(name);
    }
    QString text;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte < 127) {
            text += QLatin1Char(c);
        } else {
            text += QStringLiteral("\\x") +
                    QString::number(byte, 16).rightJustified(2, QLatin1Char('0')).toUpper();
        }
    }
    return text;
}
