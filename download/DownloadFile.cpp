/*
 * Opens the file to send after checking its type on the path, then again on the descriptor, and
 * serves reads at absolute offsets. Open first closes any earlier file and leaves fd_ at -1 on
 * every failure. Read fills the whole request or throws. Close resets fd_, so the destructor and
 * repeated calls close a descriptor at most once.
 */
#include "download/DownloadFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace download {

namespace {

// 64-bit sizes and pread offsets pass through off_t without being cut short.
static_assert(sizeof(off_t) == 8, "offsets past 2 GiB need a 64-bit off_t");

std::string OpenErrorText(const std::string& path, const char* reason) {
    return "Cannot open file \"" + path + "\". " + reason;
}

[[noreturn]] void ThrowOpenError(const std::string& path, int error) {
    throw DownloadError(OpenErrorText(path, std::strerror(error)));
}

// Why a file of this mode may not be sent; nullptr for a regular file.
const char* RefusalReason(mode_t mode) {
    if (S_ISREG(mode))
        return nullptr;
    if (S_ISDIR(mode))
        return std::strerror(EISDIR);
    return "Not a regular file";
}

// Reruns a system call that a signal interrupted. Any other result, success or a different errno,
// is returned as it is.
template <typename Call> auto RetryOnEintr(Call call) {
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR)
            return result;
    }
}

} // namespace

void DownloadFile::Open(const std::string& path) {
    Close();
    // Checked before opening: opening a FIFO or a tty has effects of its own.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        ThrowOpenError(path, errno);
    if (const char* reason = RefusalReason(st.st_mode))
        throw DownloadError(OpenErrorText(path, reason));

    const int fd =
        RetryOnEintr([&] { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); });
    if (fd < 0)
        ThrowOpenError(path, errno);
    // The path may have been replaced between stat and open.
    if (::fstat(fd, &st) != 0) {
        // errno is saved first because close may overwrite it.
        const int error = errno;
        ::close(fd);
        ThrowOpenError(path, error);
    }
    if (const char* reason = RefusalReason(st.st_mode)) {
        ::close(fd);
        throw DownloadError(OpenErrorText(path, reason));
    }
    fd_ = fd;
    size_ = st.st_size;
    path_ = path;
}

std::string DownloadFile::Read(std::int64_t offset, std::size_t length) {
    std::string bytes(length, '\0');
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = RetryOnEintr([&] {
            // pread leaves the descriptor's file position alone. A short read loops and resumes at
            // offset + done.
            return ::pread(fd_, bytes.data() + done, length - done,
                           offset + static_cast<std::int64_t>(done));
        });
        if (n < 0)
            throw DownloadError("Cannot read file \"" + path_ + "\". " + std::strerror(errno));
        if (n == 0)
            throw DownloadError("File \"" + path_ + "\" became shorter while it was being sent");
        done += static_cast<std::size_t>(n);
    }
    return bytes;
}

void DownloadFile::Close() noexcept {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

} // namespace download
