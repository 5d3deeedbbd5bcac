// Files that the file dialog cannot show. Qt turns file names into text in
// the locale's encoding (UTF-8) and leaves out every name that does not
// decode, such as a GB-coded name unpacked from a Windows archive; such a
// file can be neither seen nor typed in the dialog. UI thread or any other.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// The names (raw bytes, sorted) of the regular files in dir, itself raw
// bytes, whose names do not survive decoding and encoding again. Empty when
// there are none or dir cannot be read.
std::vector<QByteArray> UnshownFileNames(const QByteArray& dir);

// name as text the operator can read: as it decodes when it does and holds
// no control byte; otherwise printable ASCII as is and every other byte as
// \xNN, so that no byte hides in a character it happens to form.
QString ShowableName(const QByteArray& name);
