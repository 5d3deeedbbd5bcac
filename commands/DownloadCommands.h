// The texts that frame a RAM download on the line, in the order they are
// written: opening command, header, the file's blocks, end marker, the two
// closing commands. Pure functions; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace commands {

// What the drive is told to expect.
enum class DownloadKind {
    Overlay,
    CertTable,
};

// "e0,0" (overlay) or "h0,0" (CERT table), then CR; one write.
std::string DownloadOpening(DownloadKind kind);

// The part of path after its last '/', '\\' or ':'; all of path when it has
// none, empty when it ends with one of them.
std::string DownloadBaseName(std::string_view path);

// Base name, ":", size in plain decimal, "[BEGIN]"; no CR.
std::string DownloadHeader(std::string_view path, std::uint64_t size);

// A byte the header cannot carry in a name: any below 32 (CR, LF, Ctrl+Z
// among them) and DEL.
constexpr bool IsControlByte(unsigned char byte) {
    return byte < 32 || byte == 127;
}

// Why the base name of path cannot go into the header, in a few words for
// the operator; empty when it can. A control byte (CR, LF, Ctrl+Z, any byte
// below 32, DEL) or a marker ("[BEGIN]", "[END]") inside the name would end
// or cut the header early, and an empty name announces nothing. "/", "\\"
// and ":" never reach it: they are cut as directory separators.
std::string DownloadNameFault(std::string_view path);

// "[END]", no CR; written directly after the last block.
std::string DownloadEnd();

// "b,,22" CR and "c" CR, in write order; each is one write.
std::array<std::string, 2> DownloadClosing();

} // namespace commands
