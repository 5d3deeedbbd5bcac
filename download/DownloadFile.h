// The file being sent: opened read-only, regular files only, read by 64-bit
// offset. Owns its descriptor; closing is idempotent and the destructor
// closes. One thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace download {

// A failure of the download itself (file, time limit); its text is meant
// for the operator.
class DownloadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DownloadFile {
public:
    DownloadFile() = default;
    ~DownloadFile() { Close(); }
    DownloadFile(const DownloadFile&) = delete;
    DownloadFile& operator=(const DownloadFile&) = delete;

    // Opens path for reading without blocking and takes its size. Anything
    // but a regular file (directory, FIFO, device, socket) is refused before
    // it is opened, and once more on the open descriptor. On failure throws
    // DownloadError "Cannot open file "<path>". <reason>" and stays closed.
    // An open file is closed first.
    void Open(const std::string& path);

    bool IsOpen() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }
    std::int64_t Size() const { return size_; }

    // Exactly length bytes from offset. Throws DownloadError when the read
    // fails or the file ends before them (it shrank while being sent); the
    // file stays open either way.
    std::string Read(std::int64_t offset, std::size_t length);

    void Close() noexcept;

private:
    int fd_ = -1;
    std::int64_t size_ = 0;
    std::string path_;
};

} // namespace download
