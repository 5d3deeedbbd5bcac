/*
 * Reads a script file into a ScriptSource after checks in order. The file is opened without
 * blocking, anything but a regular file is refused, at most one buffer past kMaxScriptBytes is
 * read, an oversized text is refused, and TextFault refuses binary content. Each failure sets
 * error as "path: reason" and returns false, leaving source untouched.
 */
#include "script/ScriptFile.h"

#include "serial/PosixTty.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace script {

namespace {

// Reads at most limit + 1 bytes so that an oversized file is seen without
// reading all of it. Returns errno, 0 on success.
int ReadAll(int fd, std::size_t limit, std::string& out) {
    char buf[65536];
    for (;;) {
        const ssize_t n = serial::tty::RetryEintr([&] { return ::read(fd, buf, sizeof buf); });
        if (n < 0) {
            return errno;
        }
        // The size is checked before the append, so out may exceed limit by up to one 64 KiB
        // buffer; the caller only tests size > limit.
        if (n == 0 || out.size() > limit) {
            return 0;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
}

} // namespace

std::string TextFault(const std::string& text) {
    // An ESC first byte marks a precompiled Lua chunk.
    if (!text.empty() && text[0] == '\x1b') {
        return "precompiled Lua is not accepted, only source text";
    }
    int line = 1;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\n') {
            ++line;
        } else if ((byte < 32 && byte != '\t' && byte != '\r' && byte != '\f' && byte != '\v') ||
                   byte == 127) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "not a text file: byte 0x%02X on line %d", byte, line);
            return buf;
        }
    }
    return {};
}

bool ReadScriptFile(const std::string& path, ScriptSource& source, std::string& error) {
    // Non-blocking: a FIFO under the name must not hang the open.
    const int fd = serial::tty::RetryEintr(
        [&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); });
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    std::string text;
    // A failed fstat's errno is reported like a read error.
    int err = ::fstat(fd, &st) == 0 ? 0 : errno;
    if (err == 0 && !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = path + ": not a regular file";
        return false;
    }
    if (err == 0) {
        err = ReadAll(fd, kMaxScriptBytes, text);
    }
    ::close(fd);
    if (err != 0) {
        error = path + ": " + std::strerror(err);
        return false;
    }
    if (text.size() > kMaxScriptBytes) {
        error = path + ": too large for a script (more than 1 MiB)";
        return false;
    }
    if (const std::string fault = TextFault(text); !fault.empty()) {
        error = path + ": " + fault;
        return false;
    }
    source.name = path;
    source.text = std::move(text);
    return true;
}

} // namespace script
