/*
 * Turns the command line into an Options value or a single error message, and holds the help text.
 * parseOptions walks the arguments once, hands sizes, seeds, seconds and server addresses to
 * strict parsers that must use up the whole text, and stops at the first fault. Rules that involve
 * two options are checked after the walk, so the order in which options are given does not matter
 * to them.
 */
#include "apps/lexitorn/Options.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

namespace lexitorn {
namespace {

// Kept by hand apart from the parsing: a new option needs a branch in parseOptions as well as its
// lines here, and the defaults and limits quoted here do not follow the code by themselves.
constexpr const char* kUsage =
    "Usage: lexitorn [options]\n"
    "\n"
    "Plays Lexitorn in a window. The game talks to the game server named in the settings\n"
    "(by default the reference server on http://127.0.0.1:8787).\n"
    "\n"
    "Options:\n"
    "  --data DIR          the data folder: saved state (key-value store), device id,\n"
    "                      screenshots, settings.ini (default $XDG_DATA_HOME/lexitorn)\n"
    "  --settings FILE     read the settings from FILE (default <data folder>/settings.ini\n"
    "                      when it exists); an unreadable file is an error\n"
    "  --server URL        the game server for all three server addresses, e.g.\n"
    "                      http://127.0.0.1:8787\n"
    "  --test-mode         test mode: the test server address and the test ad units\n"
    "  --seed N            seed of the game's random generator (repeatable games)\n"
    "  --headless          no window: offscreen drawing and a silent audio device; reads\n"
    "                      script commands from standard input unless --script or\n"
    "                      --screenshot is given\n"
    "  --script FILE|-     scripted play: one command per line from FILE (- for standard\n"
    "                      input), one JSON answer per line on standard output, the log on\n"
    "                      standard error; the game runs on virtual time (docs/scripting.md)\n"
    "  --scene NAME        the scene to start with (default StartNew)\n"
    "  --demo              with --scene ClassicGame or ClassicGameUntimed: play the built-in\n"
    "                      demo game from its first level\n"
    "  --screenshot PATH   draw the first scene into a PNG file without a window, then quit\n"
    "  --size WxH          picture size for --screenshot and the screen of --headless\n"
    "                      (default 632x1366)\n"
    "  --seconds S         game time to run before the --screenshot picture (default 1)\n"
    "  --software          use SDL's software renderer for the window\n"
    "  --verbose           write the game's debug lines to standard error too (requests,\n"
    "                      answers, scene events); error lines are always written\n"
    "  --help              this text\n"
    "\n"
    "Keys in the window: in a classic level a letter presses the first rack key showing\n"
    "it, Backspace clears, Enter submits, Space mixes; on a board typed letters trace the\n"
    "word and Enter ends it; Escape is the back key; F12 saves a screenshot into the data\n"
    "folder.\n"
    "\n"
    "Exit status: 0 when the game ends normally, 1 when it cannot start, 2 for a bad\n"
    "command line, an unreadable settings file or a bad server address.\n"
    "Environment: LEXITORN_DATA_DIR and LEXITORN_SETTINGS stand in for --data and\n"
    "--settings; LEXITORN_FONT_DIR names the fonts folder.\n";

// For "632x1366" the first number must stop exactly at the x and the second at the end of the
// text, so "10x20x30" and "10x20px" fail. A minus sign is read by from_chars and then refused by
// the test for more than 0. The outputs may already be changed when this returns false.
bool parseSize(std::string_view text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    const auto a = std::from_chars(text.data(), text.data() + x, w);
    const auto b = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
    return a.ec == std::errc{} && a.ptr == text.data() + x && b.ec == std::errc{} &&
           b.ptr == text.data() + text.size() && w > 0 && h > 0 && w <= 8192 && h <= 8192;
}

// Decimal digits only: from_chars takes no sign for an unsigned type and no leading space, and it
// reports a number beyond 64 bits as an error instead of wrapping it.
bool parseSeed(std::string_view text, std::uint64_t& seed) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), seed);
    return !text.empty() && r.ec == std::errc{} && r.ptr == text.data() + text.size();
}

bool parseSeconds(std::string_view text, double& seconds) {
    // strtod needs a terminating zero, which a string_view does not promise, hence the copy.
    const std::string s(text);
    char* end = nullptr;
    seconds = std::strtod(s.c_str(), &end);
    // Empty text needs its own test, since strtod then stops at the start, which is also the end.
    // The two range tests also turn away "nan" and "inf", which strtod accepts; "1e3" passes as
    // 1000.
    return !s.empty() && end == s.c_str() + s.size() && seconds >= 0 && seconds <= 3600;
}

bool hostChar(char c) {
    // The cast matters where char is signed: isalnum is undefined for negative values other than
    // EOF.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
}

}  // namespace

const char* usageText() {
    return kUsage;
}

std::optional<std::string> serverBaseAddress(std::string_view url) {
    std::string_view rest;
    if (url.starts_with("http://")) {
        rest = url.substr(7);
    } else if (url.starts_with("https://")) {
        rest = url.substr(8);
    } else {
        return std::nullopt;
    }
    if (rest.ends_with('/')) rest.remove_suffix(1);
    std::size_t i = 0;
    if (!rest.empty() && rest[0] == '[') {  // an IPv6 address
        const auto close = rest.find(']');
        // The brackets must hold at least two characters, the length of the shortest address,
        // "::", whose closing bracket is at index 3. Only the characters are checked after this,
        // not how they are grouped.
        if (close == std::string_view::npos || close < 3) return std::nullopt;
        for (char c : rest.substr(1, close - 1))
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.')
                return std::nullopt;
        i = close + 1;
    } else {
        while (i < rest.size() && hostChar(rest[i])) ++i;
        if (i == 0) return std::nullopt;
    }
    if (i < rest.size()) {
        if (rest[i] != ':') return std::nullopt;
        const auto port = rest.substr(i + 1);
        unsigned value = 0;
        const auto r = std::from_chars(port.data(), port.data() + port.size(), value);
        if (port.empty() || r.ec != std::errc{} || r.ptr != port.data() + port.size() ||
            value == 0 || value > 65535)
            return std::nullopt;
    }
    return std::string(url.substr(0, url.size() - (url.ends_with('/') ? 1 : 0)));
}

// Expects the arguments without the program's name, since the first one is already read as an
// option. When an option is repeated, the last value stays. After an error the options read before
// it are still filled in, so the caller has to look at the error first.
ParsedOptions parseOptions(const std::vector<std::string_view>& args) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    auto fail = [&](std::string message) {
        parsed.error = std::move(message);
        return parsed;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        // The value of an option that takes one; false when it is missing.
        std::string_view v;
        auto value = [&] {
            if (i + 1 >= args.size()) return false;
            // Moving i on keeps the value from being read as an option in the next round. Whatever
            // comes next is taken, even text that begins with dashes.
            v = args[++i];
            return true;
        };
        const auto noValue = [&] { return fail("option " + std::string(a) + " needs a value"); };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--software") {
            o.software = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--test-mode") {
            o.testMode = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--data" || a == "--settings" || a == "--script" || a == "--screenshot" ||
                   a == "--scene") {
            if (!value() || v.empty()) return noValue();
            // The last choice has no test of its own: a name added to the condition above without
            // a line here would be stored as the screenshot path.
            std::string& field = a == "--data"       ? o.dataDir
                                 : a == "--settings" ? o.settings
                                 : a == "--script"   ? o.script
                                 : a == "--scene"    ? o.scene
                                                     : o.screenshot;
            field = v;
        } else if (a == "--server") {
            if (!value()) return noValue();
            const auto base = serverBaseAddress(v);
            if (!base)
                return fail("bad server address: " + std::string(v) +
                            " (expected http://HOST[:PORT] or https://HOST[:PORT])");
            o.server = *base;
        } else if (a == "--seed") {
            std::uint64_t seed = 0;
            if (!value()) return noValue();
            if (!parseSeed(v, seed)) return fail("bad value for --seed: " + std::string(v));
            o.seed = seed;
        } else if (a == "--size") {
            if (!value()) return noValue();
            if (!parseSize(v, o.width, o.height))
                return fail("bad value for --size: " + std::string(v) + " (expected WxH)");
            // Tells a size that was asked for from the default, even when the numbers are the
            // same.
            o.sizeGiven = true;
        } else if (a == "--seconds") {
            if (!value()) return noValue();
            if (!parseSeconds(v, o.seconds))
                return fail("bad value for --seconds: " + std::string(v));
        } else {
            return fail("unknown option: " + std::string(a));
        }
    }
    // Checked after the loop, so --demo may come before or after --scene.
    if (o.demo && o.scene != "ClassicGame" && o.scene != "ClassicGameUntimed")
        return fail("--demo goes with --scene ClassicGame or ClassicGameUntimed");
    if (!o.screenshot.empty() && !o.script.empty())
        return fail("--screenshot goes without --script");
    // Headless play has no window to take input from: the commands come from stdin.
    if (o.headless && o.script.empty() && o.screenshot.empty()) o.script = "-";
    return parsed;
}

}  // namespace lexitorn
