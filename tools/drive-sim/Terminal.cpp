/*
 * Turns bytes from the host into the drive's replies with a state machine keyed on mode_.
 * receive() hands each byte to the current mode. commandByte() builds a line until CR, runLine()
 * splits it at '/' into level changes and commands, and runCommand() looks each one up with
 * answer() and may switch to listing or loading. Timed work lives in tick(): it emits a listing in
 * bursts while little output is unsent, ends a discard after a quiet spell and times out an idle
 * load. Replies pile up in out_ for the caller to drain, and load reports and rate changes wait
 * until taken.
 */
#include "tools/drive-sim/Terminal.h"

#include "tools/drive-sim/Answers.h"

#include <cstdio>

namespace drivesim {
namespace {

constexpr char kCtrlC = 3;
constexpr char kCtrlZ = 26;
// Printable bytes past this length are dropped without echo; backspace still works.
constexpr std::size_t kLineMax = 255;
// A listing stops adding lines while this much output is still unsent, so a
// host that does not read cannot make us grow without bound.
constexpr std::size_t kListingBacklog = 2048;
// At most eight list lines per tick, with the next burst due kListingStep later, so a 3000-line
// list needs at least 375 bursts.
constexpr std::size_t kListingBurst = 8;
constexpr auto kListingStep = std::chrono::milliseconds(1);
// Discarding ends after this long without a received byte.
constexpr auto kDiscardQuiet = std::chrono::milliseconds(250);

} // namespace

Terminal::Terminal(TerminalSettings settings)
    : settings_(settings), mode_(settings.startAwake ? Mode::Command : Mode::Asleep) {}

void Terminal::receive(std::string_view bytes, Clock::time_point now) {
    // Stamped before any byte is handled, so every chunk, even one that is wholly dropped,
    // restarts the discard wait and the load's idle limit.
    lastByte_ = now;
    std::size_t i = 0;
    // The mode can change partway through a chunk, so each pass checks mode_ again: "\x1aT\r"
    // received while asleep wakes the drive and then runs "T".
    while (i < bytes.size()) {
        switch (mode_) {
        case Mode::Asleep:
            if (bytes[i++] == kCtrlZ) {
                mode_ = Mode::Command;
                out_ += "\r\n";
                prompt();
            }
            break;
        case Mode::Listing:
            // Only Ctrl+C is heard while the list runs.
            if (bytes[i++] == kCtrlC) {
                mode_ = Mode::Command;
                say("Stopped by operator");
                prompt();
            }
            break;
        case Mode::Discarding:
            if (bytes[i++] == kCtrlZ) {
                mode_ = Mode::Command;
                out_ += "\r\n";
                prompt();
            }
            break;
        case Mode::Loading:
            // feed() returns how many bytes the load took; whatever is left of the chunk is
            // handled in the mode endLoad() leaves.
            i += load_->feed(bytes.substr(i), now);
            if (load_->done())
                endLoad();
            break;
        case Mode::Command:
            commandByte(bytes[i++]);
            // A listing that this byte started is due at once, so the next tick() emits its first
            // burst.
            if (mode_ == Mode::Listing)
                listingDue_ = now;
            break;
        }
    }
}

void Terminal::commandByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Either key drops the typed line and shows a fresh prompt.
    if (c == kCtrlZ || c == kCtrlC) {
        line_.clear();
        out_ += "\r\n";
        prompt();
    } else if (c == '\r') {
        out_ += "\r\n";
        // A moved-from string is left unspecified, hence the clear before the next byte is typed.
        const std::string line = std::move(line_);
        line_.clear();
        runLine(line);
    } else if (c == 8 || c == 127) {
        if (!line_.empty()) {
            line_.pop_back();
            out_ += "\b \b";
        }
    } else if (u >= 0x20 && line_.size() < kLineMax) {
        line_ += c;
        out_ += c;
    }
    // LF and other control bytes are not part of a command.
}

// For "/2H2/T": the part before the first '/' is empty, so nothing runs; "2H2" sets level '2' and
// runs "H2"; "T" sets level 'T' with nothing to run; then the prompt.
void Terminal::runLine(std::string_view line) {
    auto cut = line.find('/');
    const std::string_view first = line.substr(0, cut);
    // Only a line with no '/' passes wholeLine as true, so a load can open only from a bare
    // command line.
    if (!first.empty() && !runCommand(first, cut == std::string_view::npos))
        return;
    while (cut != std::string_view::npos) {
        const auto next = line.find('/', cut + 1);
        const std::string_view piece =
            line.substr(cut + 1, next == std::string_view::npos ? next : next - cut - 1);
        // An empty piece, as in "//", or an unknown level stops the rest of the line, but the
        // prompt still follows.
        if (piece.empty() || !isLevel(piece[0])) {
            say("Unknown level: /" + std::string(piece.substr(0, 1)));
            break;
        }
        level_ = piece[0];
        // A false return means a listing, a load or a refusal now owns the terminal and prints its
        // own prompt later, so none is printed here.
        if (piece.size() > 1 && !runCommand(piece.substr(1), false))
            return;
        cut = next;
    }
    prompt();
}

bool Terminal::runCommand(std::string_view command, bool wholeLine) {
    Answer a = answer(level_, command, loadedCrc_);
    // Checked before any answer line is said, so a refused load prints only its failure.
    if (!wholeLine && (a.follow == Follow::LoadOverlay || a.follow == Follow::LoadCert)) {
        refuseLoad(a.follow == Follow::LoadOverlay ? "overlay" : "CERT table",
                   "opening command " + std::string(command) +
                       " is not alone on its line (level prefix or more commands)");
        return false;
    }
    for (const std::string& l : a.lines)
        say(l);
    if (a.rate)
        rateChange_ = a.rate;
    switch (a.follow) {
    case Follow::None:
        return true;
    case Follow::Listing:
        mode_ = Mode::Listing;
        listed_ = 0;
        say(listingHead(settings_.listingLines));
        // Returning false drops whatever followed the listing command on its line.
        return false;
    case Follow::LoadOverlay:
        load_.emplace("overlay", settings_.minBlockGap);
        mode_ = Mode::Loading;
        return false;
    case Follow::LoadCert:
        load_.emplace("CERT table", settings_.minBlockGap);
        mode_ = Mode::Loading;
        return false;
    }
    return true;
}

// What follows a refused opening command is most likely a header and data:
// dropped, never run as commands.
void Terminal::refuseLoad(const char* kind, std::string why) {
    LoadReport r;
    r.kind = kind;
    r.error = std::move(why);
    say("RAM load failed: " + r.error);
    // Like a failed load, a refusal clears the CRC that later answer() calls receive.
    loadedCrc_.reset();
    reports_.push_back(std::move(r));
    mode_ = Mode::Discarding;
}

void Terminal::endLoad() {
    LoadReport r = load_->report();
    if (r.ok) {
        char crc[9];
        // Nine bytes hold eight hex digits and the terminator; 3054 prints as "00000BEE".
        std::snprintf(crc, sizeof crc, "%08X", static_cast<unsigned>(r.crc32));
        say("RAM load ok: " + r.kind + " \"" + r.name + "\", " + std::to_string(r.received) +
            " bytes, CRC32 " + crc);
        loadedCrc_ = r.crc32;
    } else {
        say("RAM load failed: " + r.error);
        loadedCrc_.reset();
    }
    reports_.push_back(std::move(r));
    // Bytes of the load that still follow are dropped in Discarding mode so they never run as
    // commands.
    if (load_->restFollows()) {
        mode_ = Mode::Discarding;
    } else {
        mode_ = Mode::Command;
        prompt();
    }
    // Reset only after report() and restFollows() have been read from it.
    load_.reset();
}

void Terminal::tick(Clock::time_point now) {
    // Nothing is added while 2048 or more bytes are unsent, so a host that stops reading stalls
    // the list. One burst can still pass that mark by up to eight lines.
    if (mode_ == Mode::Listing && out_.size() < kListingBacklog && now >= listingDue_) {
        for (std::size_t n = 0; n < kListingBurst && listed_ < settings_.listingLines; ++n)
            say(listingLine(listed_++));
        listingDue_ = now + kListingStep;
        // Checked right after the burst, so the tail follows the last line in the same tick.
        if (listed_ == settings_.listingLines) {
            say(listingTail(listed_));
            mode_ = Mode::Command;
            prompt();
        }
    }
    if (mode_ == Mode::Discarding && now - lastByte_ >= kDiscardQuiet) {
        mode_ = Mode::Command;
        prompt();
    }
    const auto limit = settings_.loadIdleLimit;
    // The idle limit counts only once the load's data has begun and the limit is nonzero;
    // timeOut() is called before endLoad() reads the report.
    if (mode_ == Mode::Loading && limit.count() > 0 && load_->inData() &&
        now - lastByte_ >= limit) {
        load_->timeOut();
        endLoad();
    }
}

std::optional<Terminal::Clock::time_point> Terminal::nextWake() const {
    // Mirrors tick(). A listing with a full backlog yields nullopt, so the caller must drain
    // output and then ask again.
    if (mode_ == Mode::Listing && out_.size() < kListingBacklog)
        return listingDue_;
    if (mode_ == Mode::Discarding)
        return lastByte_ + kDiscardQuiet;
    if (mode_ == Mode::Loading && settings_.loadIdleLimit.count() > 0 && load_->inData())
        return lastByte_ + settings_.loadIdleLimit;
    return std::nullopt;
}

std::optional<unsigned> Terminal::takeRateChange() {
    // Read and clear, so each rate change is handed out once.
    auto r = rateChange_;
    rateChange_.reset();
    return r;
}

std::vector<LoadReport> Terminal::takeReports() {
    std::vector<LoadReport> r;
    r.swap(reports_);
    return r;
}

// The prompt is the current level followed by '>', such as "T>".
void Terminal::prompt() {
    out_ += level_;
    out_ += '>';
}

void Terminal::say(std::string_view line) {
    out_ += line;
    out_ += "\r\n";
}

} // namespace drivesim
