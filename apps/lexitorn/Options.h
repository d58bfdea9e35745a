#pragma once
// The command line of the game program.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexitorn {

struct Options {
    std::string dataDir;    // --data: the data folder (empty: the default one)
    std::string settings;   // --settings: the settings file (empty: the usual search)
    std::string server;     // --server: base address for all three servers (empty: settings)
    bool testMode = false;  // --test-mode
    std::optional<std::uint64_t> seed;  // --seed
    bool headless = false;              // --headless
    std::string script;                 // --script: a file, "-" for stdin, empty for none
    std::string screenshot;             // --screenshot
    std::string scene = "StartNew";
    bool sizeGiven = false;
    int width = 632, height = 1366;
    double seconds = 1.0;
    bool software = false;
    bool demo = false;
    bool verbose = false;  // --verbose: the debug lines on standard error too
    bool help = false;
};

struct ParsedOptions {
    Options options;
    std::string error;  // empty when the command line is good
};

// Reads the arguments after the program name. Nothing is read or opened here.
ParsedOptions parseOptions(const std::vector<std::string_view>& args);

// The --help text.
const char* usageText();

// A game server base address in the form the settings hold ("http://host[:port]", a
// trailing slash dropped), or none when `url` is not an http or https address of a host
// with an optional port.
std::optional<std::string> serverBaseAddress(std::string_view url);

}  // namespace lexitorn
