/*
 * Cuts a file size into blocks of the port's output buffer size and gives each write a drain
 * limit. Length trims only the last block.
 */
#include "download/BlockPlan.h"

#include <algorithm>
#include <limits>

namespace download {

std::int64_t BlockPlan::Length(int index) const {
    return std::min(blockSize, fileSize - Offset(index));
}

std::optional<BlockPlan> PlanBlocks(std::int64_t fileSize, int outBufSize) {
    if (outBufSize <= 0 || fileSize < 0)
        return std::nullopt;
    BlockPlan plan;
    plan.fileSize = fileSize;
    if (fileSize <= outBufSize) {
        plan.blockSize = fileSize;
        plan.blockCount = 1;
        return plan;
    }
    plan.blockSize = outBufSize;
    // This is a ceiling division: 10 bytes in 4-byte blocks give 2 + 1 = 3 blocks, and the last is
    // Length(2) = min(4, 10 - 8) = 2.
    const std::int64_t count = fileSize / outBufSize + (fileSize % outBufSize > 0 ? 1 : 0);
    if (count > std::numeric_limits<int>::max())
        return std::nullopt;
    plan.blockCount = static_cast<int>(count);
    return plan;
}

std::chrono::milliseconds DrainLimit(std::size_t bytes) {
    // A 512-byte write is allowed 51200 + 1000 = 52200 ms.
    return std::chrono::milliseconds(100) * static_cast<std::int64_t>(bytes) +
           std::chrono::milliseconds(1000);
}

} // namespace download
