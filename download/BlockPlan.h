// How a file of a given size is cut into port-sized blocks, and how long a
// written block may take to drain. Pure; any thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace download {

struct BlockPlan {
    std::int64_t fileSize = 0;
    // Bytes of every block but the last; the file size when the file fits
    // in one block (0 for an empty file).
    std::int64_t blockSize = 0;
    // At least 1: an empty file is sent as one empty block.
    int blockCount = 1;

    std::int64_t Offset(int index) const { return std::int64_t{index} * blockSize; }
    std::int64_t Length(int index) const;
};

// Blocks of outBufSize bytes covering fileSize. None when outBufSize is not
// positive, fileSize is negative, or the block count would not fit an int
// (a progress bar counts in int).
std::optional<BlockPlan> PlanBlocks(std::int64_t fileSize, int outBufSize);

// How long the port may take to report a write of `bytes` drained:
// 100 ms per byte plus 1000 ms, the port's own write limit.
std::chrono::milliseconds DrainLimit(std::size_t bytes);

} // namespace download
