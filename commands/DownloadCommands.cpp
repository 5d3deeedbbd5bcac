#include "commands/DownloadCommands.h"

namespace commands {

namespace {
constexpr char CR = '\r';
}

std::string DownloadOpening(DownloadKind kind) {
    std::string text = kind == DownloadKind::Overlay ? "e0,0" : "h0,0";
    text += CR;
    return text;
}

std::string DownloadBaseName(std::string_view path) {
    const auto cut = path.find_last_of("/\\:");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string DownloadHeader(std::string_view path, std::uint64_t size) {
    return DownloadBaseName(path) + ":" + std::to_string(size) + "[BEGIN]";
}

std::string DownloadEnd() {
    return "[END]";
}

std::array<std::string, 2> DownloadClosing() {
    return {std::string("b,,22") + CR, std::string("c") + CR};
}

} // namespace commands
