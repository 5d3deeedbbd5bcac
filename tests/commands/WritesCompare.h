// Expected writes are spelled in the tests themselves, as text with the CR
// written out or as hex, never taken from the code under test.
#pragma once

#include "commands/Writes.h"

#include <QByteArray>
#include <QByteArrayList>

#include <initializer_list>

inline QByteArrayList toList(const commands::Writes& writes) {
    QByteArrayList out;
    for (const std::string& w : writes) {
        out.append(QByteArray(w.data(), qsizetype(w.size())));
    }
    return out;
}

inline QByteArrayList text(std::initializer_list<const char*> writes) {
    QByteArrayList out;
    for (const char* w : writes) {
        out.append(QByteArray(w));
    }
    return out;
}

// Each element is one write given as hex digits; spaces are ignored.
inline QByteArrayList hex(std::initializer_list<const char*> writes) {
    QByteArrayList out;
    for (const char* w : writes) {
        out.append(QByteArray::fromHex(w));
    }
    return out;
}

inline std::string bytes(const QByteArray& a) {
    return a.toStdString();
}
