// What the simulated drive says to one command line at one level. Pure
// functions: no I/O, no clock, no state beyond the arguments, so every answer
// can be checked without a terminal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drivesim {

// Levels the terminal knows; a prompt is the level character and '>'.
bool isLevel(char c);

enum class Follow {
    None,        // the answer is complete
    Listing,     // stream the long factory defect list afterwards
    LoadOverlay, // the next bytes are an overlay's load header
    LoadCert,    // the next bytes are a CERT table's load header
};

struct Answer {
    std::vector<std::string> lines; // without line ends
    Follow follow = Follow::None;
    std::optional<unsigned> rate; // set by a rate command, in bit/s
};

// command: the text of one command, without level prefix and CR.
// loadedCrc: CRC-32 of the last complete RAM load, if there was one.
Answer answer(char level, std::string_view command, std::optional<std::uint32_t> loadedCrc);

// The long listing: its first line, entry i (from 0) and its closing line.
std::string listingHead(std::size_t total);
std::string listingLine(std::size_t i);
std::string listingTail(std::size_t total);

} // namespace drivesim
