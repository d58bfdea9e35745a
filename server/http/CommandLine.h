#pragma once
// The command line of lexitorn-server.
#include <string>
#include <vector>

#include "server/http/GameServer.h"

namespace server::http {

struct CommandLine {
    ServerOptions options;
    bool help = false;
    std::string error;  // empty when the line was understood
};

// Reads the arguments (without the program name). Options take their value as the next
// argument or after "=" ("--seed 7", "--seed=7").
CommandLine parseCommandLine(const std::vector<std::string>& args);

// The text printed by --help.
std::string helpText();

// True for an address that only this machine can reach (127.0.0.0/8, ::1, localhost).
bool isLoopback(const std::string& host);

}  // namespace server::http
