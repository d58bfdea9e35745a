/*
 * Opens addresses, draws random values, and keeps the quit request and the device id for game
 * code. An address must pass schemeOf() and acceptable() before it can reach the system's opener,
 * and openAddress() records the outcome of each call, refusals included. One PlatformState holds
 * what lasts between calls. Random numbers and hex strings both draw on randomBytes(), which asks
 * the system first.
 */
#include "engine/services/Platform.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/CallRecord.h"
#include "engine/services/PlatformSystem.h"

namespace engine::services {
namespace {

struct PlatformState {
    bool quit = false;
    bool launching = true;
    std::string opener = "xdg-open";
    // Empty until the first deviceId() call and again after forgetDeviceId().
    std::optional<std::string> deviceId;
};

PlatformState& state() {
    static PlatformState s;
    return s;
}

constexpr std::size_t kMaxAddressLength = 8192;

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Splits off the scheme ("https" of "https://..."); empty when the text has none.
std::string schemeOf(std::string_view address) {
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = address[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        // The first character must be a letter; digits, '+', '-' and '.' count only after it, so
        // "1a:b" has no scheme.
        if (!letter && !(i > 0 && other)) return {};
        scheme += lower(c);
    }
    return scheme;
}

// Only the schemes the game opens, in their usual shape; no control characters anywhere.
bool acceptable(std::string_view address, const std::string& scheme) {
    if (address.empty() || address.size() > kMaxAddressLength) return false;
    for (const char c : address)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    // The empty check above keeps this in range: without a scheme it skips one character,
    // otherwise the scheme and its colon.
    const std::string_view rest = address.substr(scheme.size() + 1);
    if (scheme == "http" || scheme == "https" || scheme == "market")
        return rest.size() > 2 && rest.substr(0, 2) == "//" && rest[2] != '/';
    if (scheme == "mailto") return !rest.empty();
    return false;
}

// Read afresh on each call; only the exact value "1" switches launching off.
bool launchingDisabledBySetting() {
    const char* v = std::getenv("LEXITORN_NO_OPEN");
    return v && std::strcmp(v, "1") == 0;
}

}  // namespace

bool openAddress(std::string_view address) {
    const std::string text(address);
    const std::string scheme = schemeOf(address);
    if (!acceptable(address, scheme)) {
        CallRecord::shared().add("platform", "openAddress", {text, "refused"});
        const bool known =
            scheme == "https" || scheme == "http" || scheme == "market" || scheme == "mailto";
        // The log line names the scheme at most; the full address is kept in the call record.
        log::error(known ? std::string("Refused to open a malformed ") + scheme + " address"
                         : std::string("Refused to open an address of an unsupported scheme"));
        return false;
    }
    if (!state().launching || launchingDisabledBySetting()) {
        CallRecord::shared().add("platform", "openAddress", {text, "not launched"});
        return true;
    }
    std::string why;
    if (!detail::launchOpener(state().opener, text, why)) {
        CallRecord::shared().add("platform", "openAddress", {text, "failed"});
        log::error("Cannot open the address: " + why);
        return false;
    }
    CallRecord::shared().add("platform", "openAddress", {text, "opened"});
    return true;
}

void quit() {
    CallRecord::shared().add("platform", "quit");
    state().quit = true;
}

bool quitRequested() {
    return state().quit;
}

void resetQuit() {
    state().quit = false;
}

void setAddressLaunching(bool on) {
    state().launching = on;
}

void setOpenerProgram(std::string program) {
    state().opener = std::move(program);
}

void forgetDeviceId() {
    state().deviceId.reset();
}

namespace {

// The fallback rewrites the whole buffer from the start, whatever the failed system call had
// filled, keeping the low eight bits of each draw.
void randomBytes(unsigned char* bytes, std::size_t count) {
    if (detail::systemRandom(bytes, count)) return;
    log::error("The system's random source failed; using the library's random device");
    std::random_device rd;
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<unsigned char>(rd());
}

}  // namespace

std::string randomHex(std::size_t byteCount) {
    std::vector<unsigned char> bytes(byteCount);
    randomBytes(bytes.data(), bytes.size());
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * byteCount);
    for (const unsigned char b : bytes) {
        // High half first, so the byte 0x3C becomes "3c".
        out += kHex[b >> 4];
        out += kHex[b & 0x0F];
    }
    return out;
}

std::uint32_t randomBelow(std::uint32_t bound) {
    // Also keeps a bound of 0 away from the remainder below, which would divide by zero.
    if (bound <= 1) return 0;
    // Draws above the largest multiple of `bound` are drawn again, so every result is
    // equally likely.
    const std::uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
    while (true) {
        unsigned char b[4];
        randomBytes(b, sizeof b);
        const std::uint32_t v = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) |
                                (std::uint32_t{b[2]} << 8) | b[3];
        // With bound 6 the limit is 4294967292, a multiple of 6, so the four draws from there up
        // are repeated.
        if (v < limit) return v % bound;
    }
}

std::string deviceId() {
    auto& cached = state().deviceId;
    // Keeping the answer holds the id steady for the run even when it could not be stored.
    if (!cached) cached = detail::storedDeviceId();
    return *cached;
}

}  // namespace engine::services
