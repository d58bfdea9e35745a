#pragma once
// The reference game server on 127.0.0.1 for the game's integration tests: a free port, its
// data in `dataDir`, a fixed seed, quiet logs.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "server/http/GameServer.h"

namespace test {

// The running server, or null with the reason in `error`.
inline std::unique_ptr<server::http::GameServer> startReferenceServer(
    const std::filesystem::path& dataDir, std::uint64_t seed, std::string& error) {
    server::http::ServerOptions options;
    options.host = "127.0.0.1";
    options.port = 0;
    options.dataDir = dataDir;
    options.seed = seed;
    options.logRequests = false;
    options.threads = 4;
    auto server = server::http::GameServer::create(options, &error);
    if (!server || !server->bind(&error)) return nullptr;
    if (!server->start()) {
        error = "the reference server did not start";
        return nullptr;
    }
    return server;
}

// Its base address.
inline std::string baseOf(const server::http::GameServer& server) {
    return "http://127.0.0.1:" + std::to_string(server.port());
}

}  // namespace test
