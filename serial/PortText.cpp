/*
 * Both public functions decode UTF-8 by hand through Next and re-encode with Append, so their
 * output is always valid UTF-8 whatever bytes come in. CleanDescription drops C0, DEL, C1 and bidi
 * controls, keeps at most maxChars characters and trims trailing spaces. ShownName keeps every
 * character but makes C0 and DEL visible as control pictures and turns other hidden controls into
 * U+FFFD.
 */
#include "serial/PortText.h"

namespace serial {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// Worked example: a newline (0x0A) is shown as U+240A; DEL would give U+247F by the plain sum, so
// it is mapped to U+2421.
constexpr char32_t kControlPictures = 0x2400; // U+2400 + c for C0; U+2421 for DEL

// The character at text[at], advancing at past it; a byte that starts no
// valid UTF-8 sequence (overlong, surrogate, beyond U+10FFFF, cut short) is
// one U+FFFD.
char32_t Next(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t value = 0;
    // low and high bound only the second byte; E0 and F0 raise low to reject overlong forms, ED
    // lowers high to reject surrogates, and F4 lowers high to stop above U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    // Lead bytes 0x80–0xC1 and 0xF5–0xFF leave length at 0, as does a sequence cut off by the end
    // of text.
    if (length == 0 || at + length > text.size()) {
        ++at;
        return kReplacement;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) {
            // Only the lead byte is consumed, so "E2 41" gives U+FFFD and then 'A'.
            ++at;
            return kReplacement;
        }
        // Worked example: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    at += length;
    return value;
}

void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool IsBidiControl(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

} // namespace

std::string CleanDescription(std::string_view text, std::size_t maxChars) {
    std::string clean;
    // maxChars counts kept characters, not bytes; dropped controls do not count toward it.
    for (std::size_t at = 0, kept = 0; at < text.size() && kept < maxChars;) {
        const char32_t c = Next(text, at);
        if (!IsControl(c) && !IsBidiControl(c)) {
            Append(clean, c);
            ++kept;
        }
    }
    // Trimming runs after the cap, so a cut that ends on spaces loses them too.
    while (!clean.empty() && clean.back() == ' ') {
        clean.pop_back();
    }
    return clean;
}

std::string ShownName(std::string_view name) {
    std::string shown;
    for (std::size_t at = 0; at < name.size();) {
        const char32_t c = Next(name, at);
        if (c < 0x20) {
            Append(shown, kControlPictures + c);
        } else if (c == 0x7F) {
            Append(shown, kControlPictures + 0x21);
        } else if (IsControl(c) || IsBidiControl(c)) {
            Append(shown, kReplacement);
        } else {
            Append(shown, c);
        }
    }
    return shown;
}

} // namespace serial
