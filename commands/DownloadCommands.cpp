/*
 * Produces the framing texts of a RAM download and checks whether a file's base name can be
 * announced in the header; the functions only build strings and never touch the port.
 */
#include "commands/DownloadCommands.h"

#include <cstdio>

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
    // Example: "C:\fw\ovl.bin" is cut after its last backslash to "ovl.bin"; "dir/" leaves nothing
    // after the cut, so the name is empty.
    const auto cut = path.find_last_of("/\\:");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string DownloadHeader(std::string_view path, std::uint64_t size) {
    // Example: path "a/ovl.bin" with size 1024 gives "ovl.bin:1024[BEGIN]".
    return DownloadBaseName(path) + ":" + std::to_string(size) + "[BEGIN]";
}

std::string DownloadNameFault(std::string_view path) {
    const std::string name = DownloadBaseName(path);
    if (name.empty())
        return "the name is empty";
    // Control bytes are checked before markers, so a name holding both reports the byte.
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsControlByte(byte)) {
            char text[48];
            std::snprintf(text, sizeof text, "it holds the control byte 0x%02X", byte);
            return text;
        }
    }
    for (const char* marker : {"[BEGIN]", "[END]"})
        if (name.find(marker) != std::string::npos)
            return std::string("it holds the marker ") + marker;
    return {};
}

std::string DownloadEnd() {
    return "[END]";
}

std::array<std::string, 2> DownloadClosing() {
    return {std::string("b,,22") + CR, std::string("c") + CR};
}

} // namespace commands
